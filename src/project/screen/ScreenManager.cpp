/*
 * Drives a change of screen as a chain of callbacks. changeScreen stores the incoming screen, and
 * onGateClosed destroys the current one and announces the new one; the chain then rests until
 * onResourceLoaded is called. That call adds the screen and lets a waiting gate go on, and
 * onGateOpened finally drops the gate, which frees the manager for the next request.
 */
#include "project/screen/ScreenManager.h"

#include "DIZeroroRezor.h"
#include "project/app/AppLooper.h"
#include "project/app/Application.h"
#include "project/cloud/CloudManager.h"
#include "project/data/AppData.h"
#include "project/screen/Gate.h"
#include "project/screen/Screen.h"

namespace project::screen {

ScreenManager::ScreenManager()
    : onChangeEvent(orrinFramework::util::EventSender::create(this)),
      gateGoneEvent(orrinFramework::util::EventSender::create(this)),
      screenAddedEvent(orrinFramework::util::EventSender::create(this)) {}

ScreenManager::~ScreenManager() = default;

void ScreenManager::changeScreen(std::shared_ptr<Screen> screen, bool withGate) {
    if (gate || !screen || isDisposed)
        return;
    _incomeScreen = std::move(screen);
    if (withGate) {
        gate = Gate::create();
        gate->changeEvent->addListener(this, &ScreenManager::onGateClosed);
        gate->destroyEvent->addListener(this, &ScreenManager::onGateOpened);
    } else {
        onGateClosed();
    }
    resendLocalErrors();
}

void ScreenManager::resendLocalErrors() {
    const auto& data = appData();
    if (!data || !data->isPlayerAllowingErrorDataCollecting ||
        !DIZeroroRezor::hasInternetConnection() || !data->localErrorsVector ||
        data->localErrorsVector->empty())
        return;
    if (const auto& cloud = app().cloudManager)
        cloud->sendLocalErrorsToParseServer();
}

void ScreenManager::onGateClosed() {
    destroyCurrentScreen();
    onChangeEvent->dispatch(_incomeScreen);
}

void ScreenManager::onResourceLoaded() {
    if (!_incomeScreen || isDisposed)
        return;
    // Set before add, so that code run from add already finds the new screen as the current one.
    currentScreen = _incomeScreen;
    currentScreen->add();
    if (const auto& looper = app().looper)
        looper->onNewScreenAdded();
    if (gate)
        gate->resume();
    screenAddedEvent->dispatch();
}

void ScreenManager::onGateOpened() {
    if (!gate)
        return;
    // The member is emptied before the event goes out, so a listener of gateGoneEvent can already
    // start another change.
    const auto done = std::move(gate);
    gate.reset();
    done->destroy();
    gateGoneEvent->dispatch();
}

void ScreenManager::destroyCurrentScreen() {
    // The looper lets go first, so that it does not step a screen already torn down.
    if (const auto& looper = app().looper)
        looper->destroyCurrentScreen();
    if (currentScreen)
        currentScreen->destroy();
}

void ScreenManager::destroy() {
    if (isDisposed)
        return;
    if (gate)
        gate->destroy();
    gate.reset();
    onChangeEvent->destroy();
    gateGoneEvent->destroy();
    screenAddedEvent->destroy();
    Controller::destroy();
}

}  // namespace project::screen
