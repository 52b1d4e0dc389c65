/*
 * Shows one message with an OK button on a movie-backed panel, all made in a single pass of
 * build(). The text is settled in the constructor, so build() takes _description as it stands and
 * does no lookup. The slide is started last, once the content and the panel's x are in place, and
 * OK ends in the inherited onClose().
 */
#include "project/dialog/InfoDialogWithoutTitle.h"

#include "Main.h"
#include "platform/display/Sprite.h"
#include "platform/display/TextField.h"
#include "project/buttons/LargeButton.h"
#include "project/util/TextUtil.h"

namespace project::dialog {

InfoDialogWithoutTitle::InfoDialogWithoutTitle(const std::string& description, bool localize)
    : _description(localize ? getText(description) : description) {}

void InfoDialogWithoutTitle::build() {
    _dWidth = static_cast<int>(adapt(1042));
    _dHeight = static_cast<int>(adapt(550));
    createBlackBack();
    createZentropeDialog("BgIventPopUp2MC");
    using util::TextUtil;
    if (auto text =
            TextUtil::createTxt(520, 0, _description, TextUtil::ZA_DOD_MAIN, 52, "center")) {
        // Centres the text vertically on 212, whatever number of lines it takes.
        text->setY(adapt(212) - text->height() / 2);
        _panel->addChild(text);
    }
    // The dialog owns the button, so a strong pointer in the button's callback would tie the two
    // in a cycle.
    const std::weak_ptr<InfoDialogWithoutTitle> weak = weakSelf<InfoDialogWithoutTitle>();
    _okBtn = buttons::LargeButton::create(
        true, 390, platform::display::Point{(_dWidth - adapt(390)) / 2, adapt(394)},
        getText("ok_txt"), [weak] {
            if (auto self = weak.lock(); self && !self->isDisposed)
                self->onClose();
        });
    // Replaces the x passed to create(): taken 1:1, (1042 - 390) / 2 = 326 becomes 521, the middle
    // of the panel.
    _okBtn->setX(_dWidth / 2.0);
    _panel->addChild(_okBtn);
    tweenLive(std::static_pointer_cast<platform::display::DisplayObject>(_okBtn));
    // The unscaled width: on phones the enlarged panel sits a little right of the centre.
    _panel->setX((Main::stageWidth - _dWidth) / 2);
    tweenDialog();
}

void InfoDialogWithoutTitle::destroy() {
    if (isDisposed)
        return;
    if (_okBtn)
        _okBtn->destroy();
    _okBtn.reset();
    ZentropeDialog::destroy();
}

}  // namespace project::dialog
