#pragma once
// The developer registration: who is working, so that the level tools send the designer's
// identity to the development level server. One check box per person id in two columns of five;
// Save with nothing chosen shows "Invalid data" for a moment; Save with a choice stores the
// save store's personId, writes the store, reloads a level browser on screen (its list depends
// on the identity) and closes at once. No close button: only a choice closes it.
#include <array>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "project/dialog/Dialog.h"

namespace project::screen {
class Screen;
}

namespace project::editor {

class CheckBox;

class PersonDialog : public dialog::Dialog {
public:
    // Roles, not names; the seventh is what the bulk level tools send.
    static constexpr std::array<const char*, 8> PERSONS = {
        "designer1", "designer2", "designer3", "designer4", "designer5", "qa", "production", "dev"};
    static constexpr const char* TITLE = "You have to register";
    static constexpr const char* INVALID = "Invalid data";
    static constexpr std::uint32_t INVALID_COLOR = 0xFF0000;
    // Layout (design units of the panel).
    static constexpr int PANEL_WIDTH = 880;
    static constexpr int PANEL_HEIGHT = 840;
    static constexpr double INVALID_SHOW_TIME = 0.5;
    static constexpr double INVALID_FADE_TIME = 0.4;

    // How a fresh level browser is made, so that Save can reload the one on screen. The level
    // browser registers it; without one nothing is reloaded.
    using ScreenMaker = std::function<std::shared_ptr<screen::Screen>()>;
    static void setLevelBrowserMaker(ScreenMaker maker);

    const std::vector<std::shared_ptr<CheckBox>>& checkBoxes() const { return _boxes; }
    const std::shared_ptr<CheckBox>& selected() const { return _selected; }
    // The "Invalid data" text while it shows.
    const std::shared_ptr<platform::display::TextField>& errorMessage() const { return _error; }
    const std::shared_ptr<buttons::TouchButton>& saveButton() const { return _saveButton; }

    // What a tap on a check box and on Save do.
    void choose(const std::shared_ptr<CheckBox>& box);
    void save();
    void destroy() override;

protected:
    void build() override;

private:
    void showInvalid();
    void removeInvalid();

    std::vector<std::shared_ptr<CheckBox>> _boxes;
    std::shared_ptr<CheckBox> _selected;
    std::shared_ptr<platform::display::TextField> _error;
    std::shared_ptr<buttons::TouchButton> _saveButton;
};

}  // namespace project::editor
