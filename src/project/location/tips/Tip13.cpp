/*
 * Wraps the base tip's life in a pause of the level: the engine stops before the tip is built and
 * starts again as soon as closing begins, ahead of the exit animation. The countdown waits longer,
 * until the base has finished the slide-out.
 */
#include "project/location/tips/Tip13.h"

#include "project/data/AppData.h"
#include "project/location/Engine.h"
#include "project/location/GameLocation.h"
#include "project/location/LevelLayers.h"
#include "project/location/menu/BonusIcon.h"
#include "project/location/tips/TipManager.h"

namespace project::location::tips {

Tip13::Tip13() : Tip(std::string(TipManager::TIP_TEXT13)) {}

void Tip13::createBlackContainer() {
    auto l = layers();
    createBlackContainerOn(l ? l->gameMenu : nullptr);
}

platform::display::Rectangle Tip13::windowBox() const {
    const auto* level = loc();
    return iconBox(level ? level->timeIcon : nullptr);
}

void Tip13::showTip() {
    Tip::showTip();
    createRectsAround(windowBox());
    createOkButton();
    if (const auto& data = appData())
        setFlag(data->wasTip13);
}

void Tip13::beforeShow() {
    if (auto* level = loc()) {
        // The pause button and the pause on return are refused, the board and countdown stand.
        level->isPaused = true;
        if (level->engine)
            level->engine->stop();
    }
}

void Tip13::afterShow() {
    if (auto* level = loc())
        level->isTip13Displaying = true;
}

void Tip13::destroyTip() {
    // Repeats the base's test because the level is changed before the base is called; without it a
    // second call would clear a later pause and start the engine again.
    if (isClosing() || isDisposed)
        return;
    if (auto* level = loc()) {
        level->isTip13Displaying = false;
        level->isPaused = false;
        if (level->engine)
            level->engine->start();
    }
    Tip::destroyTip();
}

}  // namespace project::location::tips
