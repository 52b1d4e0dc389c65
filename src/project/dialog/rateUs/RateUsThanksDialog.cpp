/*
 * Lays out a small dialog of title, text and one button, and closes it when the button is tapped.
 * The layout sits in buildWith, so a subclass can pass its own background, text keys and button
 * width, and override onButton for another action.
 */
#include "project/dialog/rateUs/RateUsThanksDialog.h"

#include "platform/display/Sprite.h"
#include "platform/display/TextField.h"
#include "project/buttons/LargeButton.h"
#include "project/util/TextUtil.h"

namespace project::dialog::rateUs {

namespace {
constexpr int TITLE_Y = 50;
constexpr int TITLE_MAX_WIDTH = 520;
constexpr double TEXT_CENTRE_Y = 308;
constexpr int TEXT_MAX_WIDTH = 914;
constexpr double TEXT_SIZE = 72;
constexpr double BUTTON_TOP = 450;
}  // namespace

RateUsThanksDialog::RateUsThanksDialog() {
    _dWidth = static_cast<int>(adapt(WIDTH));
    _dHeight = static_cast<int>(adapt(HEIGHT));
}

void RateUsThanksDialog::build() {
    buildWith("bg_dialog_rate_us_mc4", "rate_thx_title", "rate_thx_descr", "ok_txt", 514);
}

void RateUsThanksDialog::buildWith(const char* back, const char* title, const char* text,
                                   const char* label, int buttonWidth) {
    createBlackBack();
    createZentropeDialog(back);
    createTitle(getText(title), TITLE_Y, TITLE_MAX_WIDTH);
    using util::TextUtil;
    if (auto field = TextUtil::createTxt(static_cast<int>(WIDTH / 2), 0, getText(text),
                                         TextUtil::ZA_DOD_MAIN, TEXT_SIZE, "center",
                                         TextUtil::WHITE, TEXT_MAX_WIDTH)) {
        // Centres the text on its line whatever its wrapped height: 120 high around 308 starts at
        // 248, before scaling.
        field->setY(adapt(TEXT_CENTRE_Y) - field->height() / 2);
        _panel->addChild(field);
    }
    createCloseButton();
    // The dialog owns the button, so its action holds the dialog weakly to avoid a cycle.
    const std::weak_ptr<RateUsThanksDialog> weak = weakSelf<RateUsThanksDialog>();
    _button = buttons::LargeButton::create(
        true, buttonWidth, platform::display::Point{0, 0}, getText(label),
        [weak] {
            if (auto self = weak.lock(); self && !self->isDisposed)
                self->onButton();
        },
        true);
    // Half the height is added because the position is taken as the button's centre; a button 100
    // high with its top at 450 goes to 500, before scaling.
    _button->setPosition(_dWidth / 2.0, adapt(BUTTON_TOP) + _button->height() / 2);
    _panel->addChild(_button);
    tweenLive(std::static_pointer_cast<platform::display::DisplayObject>(_button));
    tweenDialog();
}

// Goes through the dialog's usual close, so the button and the close button end it the same way.
void RateUsThanksDialog::onButton() {
    onClose();
}

void RateUsThanksDialog::destroy() {
    if (isDisposed)
        return;
    if (_button)
        _button->destroy();
    _button.reset();
    ZentropeDialog::destroy();
}

}  // namespace project::dialog::rateUs
