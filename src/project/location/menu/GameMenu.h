#pragma once
// The in-level menu: a strip down each side, the level number, the pause button, the column of
// the five booster icons and the countdown bar, laid out for the saved timer side.
//
// Sections:
//   1. the layout as numbers (screen units), for one screen and timer side
//   2. making, laying out again, the arming display
//   3. parts (read by the countdown, the boosters, tests)
//
// The countdown and the icons are stored by the level (starProgress, hammerIcon ...), not here;
// the countdown is an engine element and the engine destroys it.
#include <functional>
#include <memory>
#include <vector>

#include "project/abstract/View.h"
#include "project/location/GameLocation.h"

namespace platform::display {
class Image;
class Sprite;
class DisplayObject;
}  // namespace platform::display
namespace project::buttons {
class TouchButton;
}
namespace zentrope::display {
class StaticMovie;
}

namespace project::location::menu {

class BonusIcon;

class GameMenu : public abstract::View {
public:
    // Construction values of the icons: design y and the level after which each is usable.
    static constexpr double HAMMER_Y = 228;
    static constexpr double TIME_Y = 1274;

    // 1. Layout ---------------------------------------------------------------------------------
    struct Layout {
        double leftStripX = 0;
        double rightPanelX = 0;
        double usableBottom = 0;
        // The level number group's top-left corner.
        double levelNumberX = 0;
        double levelNumberY = 0;
        // The pause button's centre across, its top edge, its side.
        bool pauseInRightPanel = true;
        double pauseX = 0;
        double pauseY = 0;
        double pauseSize = 0;
        // Whole screen units.
        double columnX = 0;
        // hammer, bomb, cross bomb, colour bomb, time.
        double iconY[5] = {0, 0, 0, 0, 0};
        bool barInRightPanel = true;
        double barX = 0;
        // The bar's lower end.
        double barY = 0;
    };
    static Layout layoutFor(const GameLocation::Screen& screen, bool isTimeRight,
                            double levelNumberWidth);

    // 2. Making ---------------------------------------------------------------------------------
    // Makes the content on the level's menu layer; nothing else.
    GameMenu();
    ~GameMenu() override;
    // Strips, right panel, decorations or level number, pause button, icons, the countdown (added
    // to the engine), then the layout.
    void init();
    // Lays everything out again for the saved timer side and the banner.
    void refresh();
    // Takes the shade off all five icons.
    void showBoosterIcons();
    // The arming display: toggles `icon` as the selected one.
    void hideBoosterIcons(const std::shared_ptr<BonusIcon>& icon);
    void destroy() override;

    // 3. Parts ----------------------------------------------------------------------------------
    std::shared_ptr<BonusIcon> selectedBonusIcon;
    // At the stage's right edge; holds the right strip and, with the timer right, the bar and
    // the pause button.
    std::shared_ptr<platform::display::Sprite> rightPanel;
    const Layout& layout() const { return _layout; }
    const std::shared_ptr<buttons::TouchButton>& pauseButton() const { return _pauseButton; }
    const std::shared_ptr<platform::display::Sprite>& levelNumber() const { return _levelNumber; }
    bool isGiftQuestLevel() const { return _isGiftQuest; }
    // The gift-quest figure and the two decorations (gift-quest levels only).
    const std::shared_ptr<zentrope::display::StaticMovie>& figure() const { return _figure; }
    const std::shared_ptr<zentrope::display::StaticMovie>& leftDecoration() const {
        return _decorLeft;
    }
    const std::shared_ptr<zentrope::display::StaticMovie>& rightDecoration() const {
        return _decorRight;
    }
    // Closes tip `tipNum` when it is the tip being shown; the booster icons call it as they are
    // tapped. The tutorial tips connect it; unset, nothing is closed.
    std::function<void(int tipNum)> closeTip;
    // Taps of the pause button land here.
    void onPauseTouched();

private:
    std::vector<std::shared_ptr<BonusIcon>> icons() const;
    void createLevelNumber();
    void createPauseButton();
    void createIcons();
    void createDecorations();
    void rebuildFigure(bool isTimeRight);
    void buildStrip(std::vector<std::shared_ptr<platform::display::DisplayObject>>& pieces,
                    const std::shared_ptr<platform::display::Sprite>& parent, double x,
                    bool mirrored, double usableBottom);
    void layoutColumnAndBar();
    void removeMovie(std::shared_ptr<zentrope::display::StaticMovie>& movie);

    Layout _layout;
    bool _isGiftQuest = false;
    std::vector<std::shared_ptr<platform::display::DisplayObject>> _leftStrip;
    std::vector<std::shared_ptr<platform::display::DisplayObject>> _rightStrip;
    std::shared_ptr<platform::display::Sprite> _levelNumber;
    std::shared_ptr<buttons::TouchButton> _pauseButton;
    std::shared_ptr<zentrope::display::StaticMovie> _decorLeft;
    std::shared_ptr<zentrope::display::StaticMovie> _decorRight;
    std::shared_ptr<zentrope::display::StaticMovie> _figure;
};

}  // namespace project::location::menu
