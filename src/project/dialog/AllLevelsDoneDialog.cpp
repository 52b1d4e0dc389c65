/*
 * Lays out a framed congratulation from top to bottom: a title, a text, a picture, a second text
 * and an OK button that closes the dialog. The constants are layout units, and adapt() turns them
 * into the units the dialog's size and the icon's position use. Closing first silences the button
 * and frees the icon, and destroy() then drops the button, once.
 */
#include "project/dialog/AllLevelsDoneDialog.h"

#include "platform/display/Sprite.h"
#include "project/buttons/LargeButton.h"

namespace project::dialog {

namespace {
constexpr double TEXT_BG_MARGIN = 50;
constexpr double TEXT_BG_TOP = 190;
constexpr double TEXT_BG_HEIGHT = 620;
constexpr double FIRST_TEXT_Y = 250;
constexpr double ICON_Y = 490;
constexpr double SECOND_TEXT_Y = 730;
constexpr double TEXT_SIZE = 48;
constexpr int BUTTON_WIDTH = 390;
constexpr double BUTTON_CENTRE_Y = 902;
}  // namespace

AllLevelsDoneDialog::AllLevelsDoneDialog() {
    _dWidth = static_cast<int>(adapt(WIDTH));
    _dHeight = static_cast<int>(adapt(HEIGHT));
}

void AllLevelsDoneDialog::build() {
    createFrame({TEXT_BG_MARGIN, TEXT_BG_TOP}, {WIDTH - 2 * TEXT_BG_MARGIN, TEXT_BG_HEIGHT},
                getText("congrats_all_levels"));
    const int textX = static_cast<int>(WIDTH / 2);
    // 40 narrower than the text background: 778 - 2 * 50 - 40 = 638.
    const int textWidth = static_cast<int>(WIDTH - 2 * TEXT_BG_MARGIN - 40);
    addText(getText("all_done_levels_1"), textX, FIRST_TEXT_Y, TEXT_SIZE, textWidth);
    if (auto icon = addIcon(ICON)) {
        // The artwork need not start at the icon's origin, so the offset of its bounds is taken
        // off as well; otherwise the origin and not the picture's middle would land on the centre
        // line.
        const auto bounds = icon->getBounds(icon.get());
        icon->setPosition(_dWidth / 2.0 - bounds.x - bounds.width / 2,
                          adapt(ICON_Y) - bounds.y - bounds.height / 2);
    }
    addText(getText("all_done_levels_2"), textX, SECOND_TEXT_Y, TEXT_SIZE, textWidth);

    // The dialog owns the button and the button its callback, so a strong pointer here would be a
    // cycle that keeps the dialog alive.
    const std::weak_ptr<AllLevelsDoneDialog> weak = weakSelf<AllLevelsDoneDialog>();
    _okBtn = addButton(BUTTON_WIDTH, BUTTON_CENTRE_Y, getText("ok_txt"), [weak] {
        if (auto self = weak.lock(); self && !self->isDisposed)
            self->onClose();
    });
}

void AllLevelsDoneDialog::startDestroy() {
    if (_okBtn)
        _okBtn->removeListener();
    freeIcon();
    Dialog::startDestroy();
}

void AllLevelsDoneDialog::destroy() {
    if (isDisposed)
        return;
    if (_okBtn)
        _okBtn->destroy();
    _okBtn.reset();
    FramedIconDialog::destroy();
}

}  // namespace project::dialog
