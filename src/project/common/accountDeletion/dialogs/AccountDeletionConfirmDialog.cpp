/*
 * Lays out the confirmation window and closes it once, whichever button is tapped. build() adds
 * background, title, text and buttons in that order, then sets _isResponsive as its last step;
 * onClose() clears that flag, silences both buttons and starts the removal. destroy() releases the
 * OK button before the base class tears down the rest.
 */
#include "project/common/accountDeletion/dialogs/AccountDeletionConfirmDialog.h"

#include "orrinFramework/display/SmartTextField.h"
#include "platform/display/Sprite.h"
#include "project/buttons/LargeButton.h"
#include "project/sound/SoundAssets.h"
#include "project/util/TextUtil.h"

namespace project::common::accountDeletion::dialogs {

namespace {
constexpr double BUTTON_Y = 930;
}

AccountDeletionConfirmDialog::AccountDeletionConfirmDialog() {
    // The size has to be set before build(), which centres the text and the button by _dWidth.
    _dWidth = static_cast<int>(adapt(WIDTH));
    _dHeight = static_cast<int>(adapt(HEIGHT));
}

void AccountDeletionConfirmDialog::build() {
    createBlackBack();
    createZentropeDialog("notification_account_d_bg2");
    createTitle(getText("account_deletion_title"), static_cast<int>(TITLE_Y));

    using util::TextUtil;
    // If no text field comes back, the window is still built with its buttons. With adapt()
    // leaving values unchanged, the left edge is (1238 - 940) / 2 = 149, and the box ends at 490 +
    // 348 = 838, above the button's 930.
    if (auto text = TextUtil::newTextWithWordWrap(getText("account_deletion_desc7"), TEXT_SIZE,
                                                  TEXT_BOX_WIDTH, TEXT_BOX_HEIGHT, TextUtil::WHITE,
                                                  "center")) {
        text->setTouchable(false);
        text->setPosition((_dWidth - adapt(TEXT_BOX_WIDTH)) / 2, adapt(TEXT_TOP));
        _panel->addChild(text);
    }

    // The dialog owns the button and the button owns this callback, so a strong pointer here would
    // keep the dialog alive through a cycle.
    const std::weak_ptr<AccountDeletionConfirmDialog> weak =
        weakSelf<AccountDeletionConfirmDialog>();
    _okBtn = buttons::LargeButton::create(
        false, BUTTON_WIDTH, platform::display::Point{0, 0}, getText("ok_txt"),
        [weak] {
            if (auto self = weak.lock())
                self->onClose();
        },
        true);
    _okBtn->setPosition(_dWidth / 2.0, adapt(BUTTON_Y));
    _panel->addChild(_okBtn);
    tweenLive(std::static_pointer_cast<platform::display::DisplayObject>(_okBtn));
    createCloseButton();
    _isResponsive = true;
}

void AccountDeletionConfirmDialog::onClose() {
    // A second tap, or a tap on the other button while the window is leaving, stops here, so the
    // sound and onRemove() run once.
    if (!_isResponsive || isDisposed)
        return;
    _isResponsive = false;
    playSound(sound::assets::ClickS);
    // Either button may be null, hence the test; both lose their listeners whichever was tapped.
    for (auto* button : {&_okBtn, &_closeBtn})
        if (*button)
            (*button)->removeListener();
    onRemove();
}

void AccountDeletionConfirmDialog::destroy() {
    // Repeated calls return here, so the button and the base are torn down once.
    if (isDisposed)
        return;
    if (_okBtn)
        _okBtn->destroy();
    _okBtn.reset();
    ZentropeDialog::destroy();
}

}  // namespace project::common::accountDeletion::dialogs
