/*
 * Lays out a message panel with an OK button through overridable steps: build() fixes the size,
 * asks getDialogBackName() for the back movie, then runs the fill, text and icon hooks before
 * adding the button. A subclass can change one step and keep the rest. Both OK and outside callers
 * close through onClose(), which holds the check for whether closing is allowed.
 */
#include "project/dialog/InfoWithIconDialog.h"

#include "Main.h"
#include "orrinFramework/display/Free.h"
#include "platform/display/Sprite.h"
#include "platform/display/TextField.h"
#include "project/app/Application.h"
#include "project/buttons/LargeButton.h"
#include "project/util/TextUtil.h"
#include "zentrope/display/LibraryZentrope.h"

namespace project::dialog {

void InfoWithIconDialog::build() {
    _dWidth = static_cast<int>(adapt(1042));
    _dHeight = static_cast<int>(adapt(648));
    createBlackBack();
    createZentropeDialog(getDialogBackName());
    // Later children are drawn over earlier ones, so the fill must come before the text and the
    // icon.
    createBackFill();
    createText();
    createIcon();
    const std::weak_ptr<InfoWithIconDialog> weak = weakSelf<InfoWithIconDialog>();
    _okBtn = buttons::LargeButton::create(
        true, 390, platform::display::Point{(_dWidth - adapt(390)) / 2, adapt(480)},
        getText("ok_txt"), [weak] {
            if (auto self = weak.lock(); self && !self->isDisposed)
                self->onClose();
        });
    _okBtn->setX(_dWidth / 2.0);
    _panel->addChild(_okBtn);
    tweenLive(std::static_pointer_cast<platform::display::DisplayObject>(_okBtn));
    _panel->setX((Main::stageWidth - _dWidth) / 2);
    tweenDialog();
}

// Without the library or the movie _backFill stays null and the dialog is shown without a fill.
void InfoWithIconDialog::createBackFill() {
    const auto& library = app().gameLib;
    if (!library || !library->containsStaticMovie("santaEventPopUpBack"))
        return;
    _backFill = library->createDisplayObject("santaEventPopUpBack");
    // Decoration only, so it takes no touches.
    _backFill->setTouchable(false);
    _backFill->setPosition(adapt(54), adapt(136));
    _panel->addChild(_backFill);
}

void InfoWithIconDialog::createText() {
    using util::TextUtil;
    if (auto text = TextUtil::createTxt(520, 0, _text, TextUtil::ZA_DOD_MAIN, 52, "center")) {
        // 296 is the middle of the text, not its top.
        text->setY(adapt(296) - text->height() / 2);
        _panel->addChild(text);
    }
}

// The check sits here and not in the button's callback, so it holds for every caller. The listener
// goes before the base starts closing, which keeps further taps out.
void InfoWithIconDialog::onClose() {
    if (!isResponsive() || isDisposed)
        return;
    if (_okBtn)
        _okBtn->removeListener();
    ZentropeDialog::onClose();
}

void InfoWithIconDialog::destroy() {
    if (isDisposed)
        return;
    if (_okBtn)
        _okBtn->destroy();
    _okBtn.reset();
    _backFill = orrinFramework::display::free(_backFill);
    ZentropeDialog::destroy();
}

}  // namespace project::dialog
