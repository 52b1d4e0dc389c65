#pragma once
// The base of the developer's event cheat dialogs: a plain panel ("BgCheatEventMC") with a
// title and a grid of text buttons, standing still (no slide-in) and closing by its cross or a
// tap outside the panel. A subclass makes its title and buttons in createTitleAndButtons().
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "project/dialog/ZentropeDialog.h"

namespace project::buttons {
class TextButton;
class TouchButton;
}  // namespace project::buttons

namespace project::cheats {

class SpecialEventsCheatDialog : public dialog::ZentropeDialog {
public:
    // Design units.
    static constexpr int WIDTH = 1870;
    static constexpr int HEIGHT = 1090;
    static constexpr int GRID_X = 50;
    static constexpr int GRID_Y = 120;
    static constexpr int COLUMN_STEP = 510;
    static constexpr int ROW_STEP = 130;
    static constexpr int BUTTON_WIDTH = 460;
    static constexpr int TITLE_MAX_WIDTH = 571;
    static constexpr std::uint32_t COLOR_BUTTON = 0x007AB4;
    static constexpr const char* BACK_MOVIE = "BgCheatEventMC";

    // What tests read: the grid's buttons in creation order, one by its label.
    const std::vector<std::shared_ptr<buttons::TextButton>>& cheatButtons() const {
        return _buttons;
    }
    std::shared_ptr<buttons::TextButton> findButton(const std::string& label) const;
    const std::shared_ptr<buttons::TouchButton>& outsideButton() const { return _outsideButton; }

protected:
    void build() override;
    virtual void createTitleAndButtons() {}

    // The title, the outside-tap button and the cross, as both cheat dialogs have them.
    void createTitleAndFrame(const std::string& title);
    // A full-stage invisible button above the backdrop and below the panel: a tap outside the
    // panel closes the dialog.
    void createBackBlackButton();
    void addNewColumn() {
        _row = 0;
        ++_col;
    }
    void addSeparator() { ++_row; }
    std::shared_ptr<buttons::TextButton> createSimpleCheatButton(
        const std::string& txt, std::function<void()> listener,
        std::uint32_t aColor = COLOR_BUTTON);
    // The current screen's new dialog of that kind.
    static void openOnScreen(const std::shared_ptr<dialog::Dialog>& dialog);

private:
    int _row = 0;
    int _col = 0;
    std::vector<std::shared_ptr<buttons::TextButton>> _buttons;
    std::shared_ptr<buttons::TouchButton> _outsideButton;
};

}  // namespace project::cheats
