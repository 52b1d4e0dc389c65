#pragma once
// The title screen ("mainMenu"): the animated winter scene from the "menu" atlas and the
// main-menu animation library, the game's title and the play button.
//
// A first stand: the scene and the buttons show, but the play button leads nowhere yet (the
// level map comes with its own subsystem), and the settings button, the snowfall, the menu
// music, the update and Facebook dialogs and the account-deletion flow arrive with the main
// menu itself.
#include <memory>
#include <vector>

#include "project/screen/Screen.h"

namespace platform::display {
class DisplayObject;
}

namespace project::screen::mainMenu {

class MainMenu : public Screen {
public:
    static constexpr const char* NAME = "mainMenu";
    static std::shared_ptr<MainMenu> create() { return std::make_shared<MainMenu>(); }
    MainMenu() : Screen(NAME) {}

    void add() override;
    void destroy() override;

    // The scene's pieces in drawing order (tests look at them).
    const std::vector<std::shared_ptr<platform::display::DisplayObject>>& scene() const {
        return _scene;
    }

private:
    void addPiece(std::shared_ptr<platform::display::DisplayObject> piece, double x, double y,
                  double scale = 1);

    std::vector<std::shared_ptr<platform::display::DisplayObject>> _scene;
};

}  // namespace project::screen::mainMenu
