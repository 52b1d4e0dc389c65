/*
 * Lays out a one-button question and turns a touch of its button into a dispatch of
 * ExitLevelConfirm, without closing the dialog itself.
 */
#include "project/dialog/ExitEventLevelDialog.h"

#include "platform/display/Sprite.h"
#include "platform/display/TextField.h"
#include "project/buttons/LargeButton.h"
#include "project/util/TextUtil.h"

namespace project::dialog {

void ExitEventLevelDialog::build() {
    _dWidth = static_cast<int>(adapt(WIDTH));
    _dHeight = static_cast<int>(adapt(HEIGHT));
    createPanel();
    createDialogNew();
    if (auto text = util::TextUtil::createTxt(WIDTH / 2, 170, getText("exit_event_level"),
                                              util::TextUtil::ZA_DOD_MAIN, 60, "center",
                                              util::TextUtil::WHITE, 900))
        _panel->addChild(text);
    const std::weak_ptr<ExitEventLevelDialog> weak = weakSelf<ExitEventLevelDialog>();
    // The point is in adapted units: _dWidth is adapted already, while y is 650 - 170 = 480 design
    // units before adapt.
    auto button = buttons::LargeButton::create(
        true, 460, platform::display::Point{_dWidth / 2.0, adapt(HEIGHT - 170)},
        getText("exit_level_button"), [weak] {
            // The dialog owns the button, so a strong pointer in its callback would make a cycle
            // that keeps both alive.
            if (auto self = weak.lock(); self && !self->isDisposed)
                self->ExitLevelConfirm->dispatch();
        });
    _exitBtn = button;
    _panel->addChild(button);
}

void ExitEventLevelDialog::destroy() {
    if (isDisposed)
        return;
    if (_exitBtn)
        _exitBtn->destroy();
    _exitBtn.reset();
    ExitLevelConfirm->destroy();
    Dialog::destroy();
}

}  // namespace project::dialog
