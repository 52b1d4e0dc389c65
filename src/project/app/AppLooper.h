#pragma once
// The game's heartbeat: once per displayed frame it calls step() of the current screen, which
// steps everything below it. The per-frame handler does one test and one call; all per-frame
// work belongs to the screens.
//
// Between the closing of a gate (destroyCurrentScreen) and the adding of the next screen
// (onNewScreenAdded) frames pass without any step.
#include <memory>

#include "project/abstract/Controller.h"

namespace platform::display {
class EventDispatcher;
class Event;
}  // namespace platform::display
namespace project::screen {
class Screen;
}

namespace project::app {

class AppLooper : public abstract::Controller {
public:
    // Listens on `stage` for its enter-frame event; without one, on the stage of the process's
    // runtime when start() is called.
    explicit AppLooper(std::weak_ptr<platform::display::EventDispatcher> stage = {});
    ~AppLooper() override;

    // Starts the loop; called once at the end of the application's initialization.
    void init() { start(); }
    // Registers the per-frame handler unless it is registered already.
    void start();
    // Removes the handler when it is registered.
    void stop();
    bool isRunning() const { return _running; }

    // The screen manager has added its new screen: step that one from now on.
    void onNewScreenAdded();
    // Forget the screen (the gate has closed, or the old screen is about to go).
    void destroyCurrentScreen() { _currentScreen.reset(); }
    // Steps this screen from now on (the screen manager's current screen, usually).
    void setCurrentScreen(std::shared_ptr<screen::Screen> screen) {
        _currentScreen = std::move(screen);
    }
    const std::shared_ptr<screen::Screen>& currentScreen() const { return _currentScreen; }

    void destroy() override;

private:
    void onEnterFrame(platform::display::Event& event);
    std::shared_ptr<platform::display::EventDispatcher> stage() const;

    std::weak_ptr<platform::display::EventDispatcher> _stage;
    std::weak_ptr<platform::display::EventDispatcher> _listeningOn;
    std::shared_ptr<screen::Screen> _currentScreen;
    bool _running = false;
};

}  // namespace project::app
