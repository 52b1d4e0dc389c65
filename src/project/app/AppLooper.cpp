/*
 * Keeps one enter-frame listener on a stage and passes its frames to the held screen. _running
 * turns a repeated start() or stop() into a no-op, while the screen can be swapped or dropped
 * without touching the listener.
 */
#include "project/app/AppLooper.h"

#include "platform/app/Runtime.h"
#include "platform/display/Event.h"
#include "platform/display/EventDispatcher.h"
#include "platform/display/Stage.h"
#include "project/app/Application.h"
#include "project/screen/Screen.h"
#include "project/screen/ScreenManager.h"

namespace project::app {

using platform::display::Event;

AppLooper::AppLooper(std::weak_ptr<platform::display::EventDispatcher> stage)
    : _stage(std::move(stage)) {}

AppLooper::~AppLooper() {
    stop();
}

std::shared_ptr<platform::display::EventDispatcher> AppLooper::stage() const {
    if (auto s = _stage.lock())
        return s;
    // Reached also when the given stage has expired, not only when none was given.
    if (auto* runtime = platform::app::Runtime::current())
        return runtime->stage();
    return nullptr;
}

void AppLooper::start() {
    if (_running || isDisposed)
        return;
    // With no stage, _running stays false, so a later start() can try again.
    auto s = stage();
    if (!s)
        return;
    s->addEventListener(Event::ENTER_FRAME, this, &AppLooper::onEnterFrame);
    // stage() may give another object later, so stop() needs the one that took the handler.
    _listeningOn = s;
    _running = true;
}

void AppLooper::stop() {
    if (!_running)
        return;
    if (auto s = _listeningOn.lock())
        s->removeEventListener(Event::ENTER_FRAME, this, &AppLooper::onEnterFrame);
    _listeningOn.reset();
    _running = false;
}

void AppLooper::onNewScreenAdded() {
    const auto& manager = app().screenManager;
    _currentScreen = manager ? manager->currentScreen : nullptr;
}

void AppLooper::onEnterFrame(Event&) {
    if (_currentScreen)
        _currentScreen->step();
}

void AppLooper::destroy() {
    stop();
    _currentScreen.reset();
    Controller::destroy();
}

}  // namespace project::app
