/*
 * Offers two sign-in buttons and a close button, and records which way the player left. The three
 * ways out meet in leave, which accepts the first one, stores its state in _lastState and removes
 * the dialog. The sign-in itself is not started here; the stored state tells the choice.
 */
#include "project/dialog/settings/SaveProgressDialog.h"

#include "orrinFramework/display/SmartTextField.h"
#include "platform/display/Sprite.h"
#include "project/buttons/AppleTextButton.h"
#include "project/buttons/FacebookButton.h"
#include "project/sound/SoundAssets.h"
#include "project/util/TextUtil.h"

namespace project::dialog::settings {

namespace {
constexpr int TEXT_WIDTH = 790;
constexpr int TEXT_HEIGHT = 300;
constexpr double TEXT_SIZE = 60;
constexpr double TEXT_TOP = 90;
constexpr double FB_Y = 480;
constexpr double APPLE_Y = 660;
}  // namespace

SaveProgressDialog::SaveProgressDialog() {
    _dWidth = static_cast<int>(adapt(WIDTH));
    _dHeight = static_cast<int>(adapt(HEIGHT));
}

void SaveProgressDialog::build() {
    createBlackBack();
    createZentropeDialog("bg_dialog_mc3");
    using util::TextUtil;
    if (auto text = TextUtil::newTextWithWordWrap(getText("sign_in_info"), TEXT_SIZE, TEXT_WIDTH,
                                                  TEXT_HEIGHT, TextUtil::WHITE, "center")) {
        text->setTouchable(false);
        // Centres the text's box by its fixed width, not by the text inside: on a panel 1000 wide,
        // a box of 790 starts at 105, before scaling.
        text->setPosition((_dWidth - adapt(TEXT_WIDTH)) / 2, adapt(TEXT_TOP));
        _panel->addChild(text);
    }
    const std::weak_ptr<SaveProgressDialog> weak = weakSelf<SaveProgressDialog>();
    _fbBtn = buttons::FacebookButton::create(platform::display::Point{_dWidth / 2.0, adapt(FB_Y)},
                                             getText("connect"), [weak] {
                                                 // No check for a disposed dialog is needed here, as
                                                 // leave makes it.
                                                 if (auto self = weak.lock())
                                                     self->leave(FACEBOOK);
                                             });
    _panel->addChild(_fbBtn);
    _appleBtn =
        buttons::AppleTextButton::create(platform::display::Point{_dWidth / 2.0, adapt(APPLE_Y)},
                                         getText("apple_sign_in_login_button"), [weak] {
                                             if (auto self = weak.lock())
                                                 self->leave(APPLE);
                                         });
    _panel->addChild(_appleBtn);
    // Both buttons centred on their points, whatever their own pivots.
    for (const auto& [button, y] : {std::pair{_fbBtn, FB_Y}, std::pair{_appleBtn, APPLE_Y}}) {
        // The shift is the target centre minus the measured one: bounds from 480 with a width of
        // 100 have their centre at 530, so for a middle of 500 the button moves by -30. This
        // corrects the first placement above.
        const auto b = button->getBounds(_panel.get());
        button->setPosition(button->x() + (_dWidth / 2.0 - (b.x + b.width / 2)),
                            button->y() + (adapt(y) - (b.y + b.height / 2)));
    }
    createCloseButton();
    // Set by hand, as no slide-in is started here; while it is false, leave ignores every button,
    // the close included.
    _isResponsive = true;
}

void SaveProgressDialog::onClose() {
    leave(CLOSE);
}

void SaveProgressDialog::leave(const char* state) {
    if (!_isResponsive || isDisposed)
        return;
    // Cleared first, so a second tap or close cannot overwrite the state already chosen.
    _isResponsive = false;
    // Stored before onRemove, so whatever runs during the removal can already read the choice.
    _lastState = state;
    playSound(sound::assets::ClickS);
    for (auto* button : {&_fbBtn, &_appleBtn, &_closeBtn})
        if (*button)
            (*button)->removeListener();
    onRemove();
}

void SaveProgressDialog::destroy() {
    if (isDisposed)
        return;
    // The loop walks over the members' addresses, so reset clears the members themselves and not
    // copies. The close button is left out here and stays with the base.
    for (auto* button : {&_fbBtn, &_appleBtn})
        if (*button) {
            (*button)->destroy();
            button->reset();
        }
    ZentropeDialog::destroy();
}

}  // namespace project::dialog::settings
