#pragma once
// Replaces the current screen by another, reached as app.screenManager.
//
// This is the change without the gate: the old screen is destroyed at once, onChangeEvent
// lets the application start the incoming screen's asset load, and onResourceLoaded adds the
// screen and has the looper step it. The gate transition (and the refusal of requests while a
// gate exists) arrives with the screen framework; until then a request for a gated change runs
// as an ungated one.
#include <memory>

#include "orrinFramework/util/EventSender.h"
#include "project/abstract/Controller.h"

namespace project::screen {

class Screen;

class ScreenManager : public abstract::Controller {
public:
    ScreenManager();

    // The screen last added; it still names the old, destroyed screen between the change and
    // the adding of the next one.
    std::shared_ptr<Screen> currentScreen;
    // Raised with the incoming screen (std::shared_ptr<Screen>) once the old screen is gone.
    const std::shared_ptr<orrinFramework::util::EventSender> onChangeEvent;

    void changeScreen(std::shared_ptr<Screen> screen, bool withGate = true);
    // The incoming screen's assets are loaded: it becomes current, is added and stepped.
    void onResourceLoaded();
    // Stops the looper stepping the current screen and destroys it, when there is one.
    void destroyCurrentScreen();

    const std::shared_ptr<Screen>& incomeScreen() const { return _incomeScreen; }

private:
    std::shared_ptr<Screen> _incomeScreen;
};

}  // namespace project::screen
