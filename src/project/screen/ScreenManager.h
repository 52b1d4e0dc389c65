#pragma once
// Replaces the current screen by another, reached as app.screenManager.
//
// With the gate: the gate closes over the old screen (which keeps running), the old screen and
// its dialogs are destroyed, onChangeEvent lets the application start the incoming screen's
// asset load, onResourceLoaded adds the screen and has the looper step it, and the gate opens.
// While a gate exists every further request is dropped. Without the gate the old screen is
// destroyed within the changeScreen call.
#include <memory>

#include "orrinFramework/util/EventSender.h"
#include "project/abstract/Controller.h"

namespace project::screen {

class Gate;
class Screen;

class ScreenManager : public abstract::Controller {
public:
    ScreenManager();
    ~ScreenManager() override;

    // The screen last added; it still names the old, destroyed screen between the closing of
    // the gate and the adding of the next one.
    std::shared_ptr<Screen> currentScreen;
    // The gate in progress (none when no transition runs).
    std::shared_ptr<Gate> gate;
    // Raised with the incoming screen (std::shared_ptr<Screen>) once the old screen is gone.
    const std::shared_ptr<orrinFramework::util::EventSender> onChangeEvent;
    // Raised once a gate has opened and been dropped (the gate's own event dies with it).
    const std::shared_ptr<orrinFramework::util::EventSender> gateGoneEvent;
    // Raised with no argument each time a screen has become current and been added.
    const std::shared_ptr<orrinFramework::util::EventSender> screenAddedEvent;

    // A request while a gate exists is dropped: the screen is never added or destroyed.
    void changeScreen(std::shared_ptr<Screen> screen, bool withGate = true);
    // The incoming screen's assets are loaded: it becomes current, is added and stepped, and
    // the gate opens.
    void onResourceLoaded();
    // Stops the looper stepping the current screen and destroys it, when there is one.
    void destroyCurrentScreen();

    const std::shared_ptr<Screen>& incomeScreen() const { return _incomeScreen; }
    void destroy() override;

private:
    void onGateClosed();
    void onGateOpened();
    void resendLocalErrors();

    std::shared_ptr<Screen> _incomeScreen;
};

}  // namespace project::screen
