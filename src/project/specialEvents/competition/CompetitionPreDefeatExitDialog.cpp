/*
 * Builds an exit warning with a single button and passes the first tap on as an event. The
 * constructor sets the size that create() uses to place the button, and destroy() releases the
 * button and the event sender before the base class cleans up.
 */
#include "project/specialEvents/competition/CompetitionPreDefeatExitDialog.h"

#include "platform/display/Sprite.h"
#include "project/buttons/LargeButton.h"

namespace project::specialEvents::competition {

namespace {
constexpr int TEXT_HEIGHT = 300;
constexpr int BUTTON_WIDTH = 400;
constexpr int BUTTON_Y = 540;
}  // namespace

CompetitionPreDefeatExitDialog::CompetitionPreDefeatExitDialog() {
    _dWidth = static_cast<int>(adapt(WIDTH));
    _dHeight = static_cast<int>(adapt(HEIGHT));
}

void CompetitionPreDefeatExitDialog::create() {
    createExitWarning(TEXT_HEIGHT);
    const std::weak_ptr<CompetitionPreDefeatExitDialog> weak =
        weakSelf<CompetitionPreDefeatExitDialog>();
    // The dialog owns the button, so the callback holds the dialog weakly to avoid a cycle of
    // ownership.
    _exitBtn = buttons::LargeButton::create(
        false, BUTTON_WIDTH, platform::display::Point{_dWidth / 2.0, adapt(BUTTON_Y)},
        getText("exit_level_button"), [weak] {
            if (auto self = weak.lock(); self && !self->isDisposed)
                self->onExitTouched();
        });
    centreOn(*_exitBtn, _dWidth / 2.0);
    _panel->addChild(_exitBtn);
    tweenLive(std::static_pointer_cast<platform::display::DisplayObject>(_exitBtn));
    // At once, a little above the centred place.
    _panel->setY(_panel->y() - adapt(ABOVE_CENTRE));
}

void CompetitionPreDefeatExitDialog::onExitTouched() {
    if (_confirmed)
        return;
    // Set before the dispatch, so a second tap, even one arriving while listeners run, raises
    // nothing.
    _confirmed = true;
    if (ExitLevelConfirm)
        ExitLevelConfirm->dispatch();
}

void CompetitionPreDefeatExitDialog::destroy() {
    if (isDisposed)
        return;
    if (_exitBtn) {
        _exitBtn->destroy();
        _exitBtn.reset();
    }
    ExitLevelConfirm = freeEventSender(ExitLevelConfirm);
    CompetitionDialogCommonsBase::destroy();
}

}  // namespace project::specialEvents::competition
