#include "project/screen/ScreenManager.h"

#include "project/app/AppLooper.h"
#include "project/app/Application.h"
#include "project/screen/Screen.h"

namespace project::screen {

ScreenManager::ScreenManager() : onChangeEvent(orrinFramework::util::EventSender::create(this)) {}

void ScreenManager::changeScreen(std::shared_ptr<Screen> screen, bool /*withGate*/) {
    if (!screen || isDisposed)
        return;
    _incomeScreen = std::move(screen);
    destroyCurrentScreen();
    onChangeEvent->dispatch(_incomeScreen);
}

void ScreenManager::onResourceLoaded() {
    if (!_incomeScreen)
        return;
    currentScreen = _incomeScreen;
    currentScreen->add();
    if (const auto& looper = app().looper)
        looper->onNewScreenAdded();
}

void ScreenManager::destroyCurrentScreen() {
    if (!currentScreen)
        return;
    if (const auto& looper = app().looper)
        looper->destroyCurrentScreen();
    currentScreen->destroy();
}

}  // namespace project::screen
