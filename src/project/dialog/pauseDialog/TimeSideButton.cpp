/*
 * Shows and flips the side on which the countdown stands. The side lives only in the save data: a
 * tap flips it there, defineSide reads it back to build a fresh button, and then the store is
 * written and the running level laid out again. The order matters, since a button built before the
 * flip would carry the old caption.
 */
#include "project/dialog/pauseDialog/TimeSideButton.h"

#include "platform/display/DisplayObjectContainer.h"
#include "project/buttons/LargeButton.h"
#include "project/data/AppData.h"
#include "project/location/GameLocation.h"
#include "project/location/menu/GameMenu.h"

namespace project::dialog::pauseDialog {

std::shared_ptr<TimeSideButton> TimeSideButton::create(
    const std::shared_ptr<platform::display::DisplayObjectContainer>& parent,
    platform::display::Point point) {
    auto b = std::make_shared<TimeSideButton>(parent, point);
    // Left out of the constructor because defineSide calls shared_from_this(), which needs the
    // owner that make_shared returns.
    b->defineSide();
    return b;
}

void TimeSideButton::defineSide() {
    const auto parent = _parent.lock();
    if (isDisposed || !parent)
        return;
    if (btn) {
        btn->removeFromParent();
        btn->destroy();
    }
    const auto& data = appData();
    // Without save data the countdown counts as standing on the right, so the caption offers the
    // left.
    const bool isRight = !data || data->isTimeRight;
    const std::weak_ptr<TimeSideButton> weak =
        std::static_pointer_cast<TimeSideButton>(shared_from_this());
    btn = buttons::LargeButton::create(false, WIDTH, platform::display::Point{0, 0},
                                       getText(isRight ? "left_side" : "right_side"), [weak] {
                                           if (auto self = weak.lock(); self && !self->isDisposed)
                                               self->onHintTouched();
                                       });
    btn->setScale(SCALE);
    btn->setPosition(adaptSize(_point.x), adaptSize(_point.y));
    parent->addChild(btn);
    sideChangedEvent->dispatch();
}

void TimeSideButton::onHintTouched() {
    const auto& data = appData();
    // With nowhere to keep the side, a tap changes nothing and the button stays.
    if (!data)
        return;
    data->isTimeRight = !data->isTimeRight;
    defineSide();
    data->write();
    // The menu's countdown, pause button, booster column and level number and the board follow
    // at once.
    if (auto* level = loc()) {
        if (level->gameMenu)
            level->gameMenu->refresh();
        level->alignLayers();
    }
}

void TimeSideButton::destroy() {
    if (isDisposed)
        return;
    // Destroyed before the button, so no listener hears of this teardown.
    sideChangedEvent->destroy();
    if (btn) {
        btn->removeFromParent();
        btn->destroy();
    }
    btn.reset();
    Controller::destroy();
}

}  // namespace project::dialog::pauseDialog
