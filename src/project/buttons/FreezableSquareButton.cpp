/*
 * Hands this button to the current level map so that its tween is stopped or started again. The
 * map is looked up afresh on each call and no pointer to it is kept, so a screen change cannot
 * leave a stale one; without a live map, both calls do nothing.
 */
#include "project/buttons/FreezableSquareButton.h"

#include "project/app/Application.h"
#include "project/screen/ScreenManager.h"
#include "project/screen/levelPack/LevelPack.h"

namespace project::buttons {

namespace {
std::shared_ptr<screen::levelPack::LevelPack> currentMap() {
    const auto& screens = app::Application::instance().screenManager;
    auto map = screens
                   ? std::dynamic_pointer_cast<screen::levelPack::LevelPack>(screens->currentScreen)
                   : nullptr;
    return map && !map->isDisposed ? map : nullptr;
}
}  // namespace

bool FreezableSquareButton::isAlive() const {
    return currentMap() != nullptr;
}

void FreezableSquareButton::freeze() {
    if (auto map = currentMap())
        map->untweenLive(this);
}

void FreezableSquareButton::unfreeze() {
    // shared_from_this() needs a shared_ptr that already owns the button.
    if (auto map = currentMap())
        map->tweenLive(shared_from_this());
}

}  // namespace project::buttons
