/*
 * Builds a small notice with one wrapped text and an "ok" button that closes it the way any other
 * close request does, through onClose. The button belongs to the dialog and is destroyed before
 * the base class tears down the rest.
 */
#include "project/specialEvents/xmasGift/NotEnoughKeysDialog.h"

#include "platform/display/Sprite.h"
#include "project/buttons/LargeButton.h"

namespace project::specialEvents::xmasGift {

namespace {
constexpr int TEXT_Y = 130;
constexpr int TEXT_HEIGHT = 240;
constexpr int TEXT_WIDTH = 900;
constexpr int BUTTON_WIDTH = 390;
constexpr int BUTTON_Y = 500;
}  // namespace

void NotEnoughKeysDialog::build() {
    _dWidth = static_cast<int>(adapt(WIDTH));
    _dHeight = static_cast<int>(adapt(HEIGHT));
    createBlackBack();
    createZentropeDialog("BgIventPopUpMC");
    addWrappedText("not_enogh_key", TEXT_Y, TEXT_WIDTH, TEXT_HEIGHT);
    // The dialog owns the button and the button keeps this callback, so a strong pointer here
    // would form a cycle and keep both alive.
    const std::weak_ptr<NotEnoughKeysDialog> weak = weakSelf<NotEnoughKeysDialog>();
    _okBtn = buttons::LargeButton::create(
        true, BUTTON_WIDTH, platform::display::Point{_dWidth / 2.0, adapt(BUTTON_Y)},
        getText("ok_txt"), [weak] {
            if (auto self = weak.lock(); self && !self->isDisposed)
                self->onClose();
        });
    _okBtn->setX(_dWidth / 2.0);
    _panel->addChild(_okBtn);
    tweenLive(std::static_pointer_cast<platform::display::DisplayObject>(_okBtn));
    tweenDialog();
}

void NotEnoughKeysDialog::destroy() {
    if (isDisposed)
        return;
    if (_okBtn)
        _okBtn->destroy();
    _okBtn.reset();
    BaseSantaEventDialog::destroy();
}

}  // namespace project::specialEvents::xmasGift
