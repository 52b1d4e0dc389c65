/*
 * Lays out a wrapped question and one button on a panel and turns the button's touch into a
 * dispatch. The touch callback holds the dialog weakly and checks isDisposed, so a late touch does
 * nothing. onExitTouched() sets _confirmed before it dispatches, so a listener that leads back
 * here cannot raise the event twice. Closing is left to whoever listens: the touch itself does not
 * start the dialog's destruction.
 */
#include "project/specialEvents/xmasGift/SantaQuestPreDefeatExitDialog.h"

#include "platform/display/Sprite.h"
#include "project/buttons/LargeButton.h"

namespace project::specialEvents::xmasGift {

namespace {
constexpr int TEXT_Y = 130;
constexpr int TEXT_HEIGHT = 240;
constexpr int TEXT_WIDTH = 768;
constexpr int BUTTON_WIDTH = 400;
constexpr int BUTTON_Y = 500;
}  // namespace

void SantaQuestPreDefeatExitDialog::build() {
    _dWidth = static_cast<int>(adapt(WIDTH));
    _dHeight = static_cast<int>(adapt(HEIGHT));
    createBlackBack();
    createZentropeDialog("BgIventPopUpMC");
    addWrappedText("exit_event_level", TEXT_Y, TEXT_WIDTH, TEXT_HEIGHT);
    const std::weak_ptr<SantaQuestPreDefeatExitDialog> weak =
        weakSelf<SantaQuestPreDefeatExitDialog>();
    _exitBtn = buttons::LargeButton::create(
        false, BUTTON_WIDTH, platform::display::Point{_dWidth / 2.0, adapt(BUTTON_Y)},
        getText("exit_level_button"), [weak] {
            if (auto self = weak.lock(); self && !self->isDisposed)
                self->onExitTouched();
        });
    _exitBtn->setX(_dWidth / 2.0);
    _panel->addChild(_exitBtn);
    tweenLive(std::static_pointer_cast<platform::display::DisplayObject>(_exitBtn));
    // No slide-in: it stands where it was placed.
}

void SantaQuestPreDefeatExitDialog::updateDialogPositionAfterCreation() {
    BaseSantaEventDialog::updateDialogPositionAfterCreation();
    // The base must place the panel first, because the shift starts from that position. Stage y
    // grows downwards, so subtracting lifts the panel by 100 design units.
    _panel->setY(_panel->y() - adapt(ABOVE_CENTRE));
}

void SantaQuestPreDefeatExitDialog::onExitTouched() {
    if (_confirmed || isDisposed)
        return;
    _confirmed = true;
    ExitLevelConfirm->dispatch();
}

void SantaQuestPreDefeatExitDialog::destroy() {
    if (isDisposed)
        return;
    ExitLevelConfirm->removeAllListeners();
    ExitLevelConfirm->destroy();
    if (_exitBtn)
        _exitBtn->destroy();
    _exitBtn.reset();
    BaseSantaEventDialog::destroy();
}

}  // namespace project::specialEvents::xmasGift
