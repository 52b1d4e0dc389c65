/*
 * Lays out a still panel with a title, a cross and a grid of text buttons for the event cheat
 * dialogs. build() prepares the backdrop and the panel, then calls the subclass, which fills the
 * grid from top to bottom and column by column. The grid position lives in _row and _col, so the
 * order of the subclass's calls decides where each button stands.
 */
#include "project/cheats/SpecialEventsCheatDialog.h"

#include <utility>

#include "Main.h"
#include "platform/display/Sprite.h"
#include "platform/display/TextField.h"
#include "project/app/Application.h"
#include "project/buttons/TextButton.h"
#include "project/buttons/TouchButton.h"
#include "project/screen/Screen.h"
#include "project/screen/ScreenManager.h"
#include "project/util/ButtonUtil.h"

namespace project::cheats {

void SpecialEventsCheatDialog::build() {
    _dWidth = static_cast<int>(adapt(WIDTH));
    _dHeight = static_cast<int>(adapt(HEIGHT));
    // The order matters: the backdrop comes first, and the subclass's step comes last because its
    // buttons are added to _panel without a null check.
    createBlackBack();
    createZentropeDialog(BACK_MOVIE);
    createTitleAndButtons();
    // It stands still, so it takes a close request at once.
    _isResponsive = true;
}

void SpecialEventsCheatDialog::createTitleAndFrame(const std::string& title) {
    createTitle(title, 0, TITLE_MAX_WIDTH);
    createBackBlackButton();
    createCloseButton();
}

// Listens weakly, since the dialog owns this button and the button owns the listener.
void SpecialEventsCheatDialog::createBackBlackButton() {
    const auto self = weakSelf<SpecialEventsCheatDialog>();
    _outsideButton = util::ButtonUtil::createButton(
        "blackBack", "", std::nullopt,
        [self] {
            if (auto dialog = self.lock(); dialog && !dialog->isDisposed)
                dialog->onClose();
        },
        app().commonAtlas);
    _outsideButton->setAlpha(0);
    _outsideButton->setWidth(Main::stageWidth);
    _outsideButton->setHeight(Main::stageHeight);
    // Inserting at the panel's own index pushes the panel up by one: with the backdrop at 0 and
    // the panel at 1, the button takes 1 and the panel 2. Without a panel in content the index is
    // -1 and the button goes on top.
    const int below = _panel ? content->getChildIndex(_panel.get()) : -1;
    if (below >= 0)
        content->addChildAt(_outsideButton, below);
    else
        content->addChild(_outsideButton);
}

std::shared_ptr<buttons::TextButton> SpecialEventsCheatDialog::createSimpleCheatButton(
    const std::string& txt, std::function<void()> listener, std::uint32_t aColor) {
    // Column 1, row 2 gives x = 50 + 510 = 560 and y = 120 + 260 = 380.
    const platform::display::Point at{static_cast<double>(GRID_X + _col * COLUMN_STEP),
                                      static_cast<double>(GRID_Y + _row * ROW_STEP)};
    auto button =
        util::ButtonUtil::createTextButton(BUTTON_WIDTH, txt, at, [listener = std::move(listener)] {
            if (listener)
                listener();
        });
    if (button->txt)
        button->txt->setColor(aColor);
    _panel->addChild(button);
    _buttons.push_back(button);
    // Moves on only after placing, so the next button stands below. There is no automatic wrap:
    // the subclass calls addNewColumn() itself.
    ++_row;
    return button;
}

std::shared_ptr<buttons::TextButton> SpecialEventsCheatDialog::findButton(
    const std::string& label) const {
    // The label must match exactly, including a number built into it; of equal labels the first
    // one created is returned.
    for (const auto& b : _buttons)
        if (b->txt && b->txt->text() == label)
            return b;
    return nullptr;
}

void SpecialEventsCheatDialog::openOnScreen(const std::shared_ptr<dialog::Dialog>& dialog) {
    const auto& screens = app::Application::instance().screenManager;
    // With no live screen the dialog is not added anywhere and simply goes away with its last
    // owner.
    if (screens && screens->currentScreen && !screens->currentScreen->isDisposed)
        screens->currentScreen->addDialog(dialog);
}

}  // namespace project::cheats
