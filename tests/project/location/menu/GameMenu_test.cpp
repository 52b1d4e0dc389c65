// The in-level menu: its layout on both sides, with and without the bottom banner, the live
// menu of a built level, and the pause button's rules.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <memory>

#include "DIZeroroRezor.h"
#include "orrinFramework/managers/AdManager.h"
#include "project/app/Application.h"
#include "project/buttons/TouchButton.h"
#include "project/location/menu/BonusIcon.h"
#include "project/location/BoardFixture.h"
#include "project/location/Engine.h"
#include "project/location/managers/TileManager.h"
#include "project/location/menu/GameMenu.h"
#include "project/location/menu/StarProgress.h"
#include "project/specialEvents/xmasGift/data/SantaQuestSavableData.h"
#include "zentrope/display/StaticMovie.h"

namespace {

using project::location::GameLocation;
using project::location::menu::GameMenu;

// The height is derived from the unit, but width, banner and inset are taken as given, so a caller
// using unit 0.5 passes them already halved: 1025 goes with a height of 768.
GameLocation::Screen screen(double width, double banner = 0, double inset = 0, bool phone = false,
                            double unit = 1) {
    GameLocation::Screen s;
    s.stageWidth = width;
    s.stageHeight = 1536 * unit;
    s.bannerHeight = banner;
    s.bottomInset = inset;
    s.isPhone = phone;
    s.unit = unit;
    return s;
}

// A banner or an inset shortens the icon column and lifts the bar; a change of side moves the
// panels, the column, the pause button, the bar and the level number. The expected values are
// written out by hand, not computed by the layout code.
TEST(GameMenuLayout, BothSidesWithAndWithoutTheBanner) {
    struct Case {
        const char* name;
        GameLocation::Screen screen;
        bool right;
        double leftStrip, rightPanel, column, pauseX, pauseY, pauseSize, barX, barY;
        double icons[5];
        bool inPanel;
        double levelNumberX;
    };
    const double h = 228;
    // The first icon stays at 228, the last sits at the time icon's y, and the other three divide
    // the gap evenly: for 1274 that gives 228, 489.5, 751, 1012.5 and 1274.
    const auto spread = [h](double time) {
        const double d = time - h;
        return std::array<double, 5>{h, h + 0.25 * d, h + 0.5 * d, h + 0.75 * d, time};
    };
    // A banner of 100 lifts the time icon from 1274 to 1174, and an inset of 30 lifts it to 1244.
    const auto plain = spread(1274), banner = spread(1174), inset = spread(1244);
    const auto make = [](const char* name, GameLocation::Screen s, bool right, double leftStrip,
                         double rightPanel, double column, double pauseX, double pauseY,
                         double pauseSize, double barX, double barY,
                         const std::array<double, 5>& icons, bool inPanel, double numberX) {
        Case c{name, s, right, leftStrip, rightPanel, column, pauseX, pauseY, pauseSize,
               barX, barY, {}, inPanel, numberX};
        // The icon positions are copied one by one because a built-in array can't be initialised
        // from a std::array.
        for (int k = 0; k < 5; ++k)
            c.icons[k] = icons[static_cast<std::size_t>(k)];
        return c;
    };
    // With the timer on the left the column stands 188 before the right edge, cut to a whole
    // number: 2731.6 - 188 = 2543.6 gives 2543. The phone rows differ from the tablet ones in the
    // pause button, 134 wide at y 14 instead of 108 at -8.
    for (const Case& c : {
             make("tablet right", screen(2048), true, 0, 2048, 18, -60, -8, 108, -92, 1344, plain,
                  true, 8),
             make("tablet left", screen(2048), false, -40, 2008, 1860, 58, -8, 108, 10, 1344, plain,
                  false, 2048 - 216 - 8),
             make("banner right", screen(2048, 100), true, 0, 2048, 18, -60, -8, 108, -92, 1244,
                  banner, true, 8),
             make("banner left", screen(2048, 100), false, -40, 2008, 1860, 58, -8, 108, 10, 1244,
                  banner, false, 2048 - 216 - 8),
             make("inset", screen(2400, 0, 30, true), true, 0, 2400, 18, -60, 14, 134, -92, 1314,
                  inset, true, 8),
             make("phone left, fractional width", screen(2731.6, 0, 0, true), false, -40, 2691.6,
                  2543, 58, 14, 134, 10, 1344, plain, false, 2731.6 - 216 - 8),
         }) {
        SCOPED_TRACE(c.name);
        // The last argument is the level number's width. It matters on the left side, where the
        // number ends 8 before the edge: 2048 - 216 - 8 = 1824.
        const auto l = GameMenu::layoutFor(c.screen, c.right, 216);
        EXPECT_DOUBLE_EQ(l.leftStripX, c.leftStrip);
        EXPECT_DOUBLE_EQ(l.rightPanelX, c.rightPanel);
        EXPECT_DOUBLE_EQ(l.columnX, c.column);
        EXPECT_DOUBLE_EQ(l.pauseX, c.pauseX);
        EXPECT_DOUBLE_EQ(l.pauseY, c.pauseY);
        EXPECT_DOUBLE_EQ(l.pauseSize, c.pauseSize);
        EXPECT_DOUBLE_EQ(l.barX, c.barX);
        EXPECT_DOUBLE_EQ(l.barY, c.barY);
        EXPECT_EQ(l.barInRightPanel, c.inPanel);
        // The pause button and the bar share one expected flag, since they change panels together.
        EXPECT_EQ(l.pauseInRightPanel, c.inPanel);
        EXPECT_DOUBLE_EQ(l.levelNumberX, c.levelNumberX);
        for (int k = 0; k < 5; ++k)
            EXPECT_DOUBLE_EQ(l.iconY[k], c.icons[k]) << k;
    }
    // At scale factor 2 the column's x is cut to whole screen units.
    const auto half = GameMenu::layoutFor(screen(1025, 0, 0, false, 0.5), false, 108);
    EXPECT_DOUBLE_EQ(half.columnX, 931);  // 1025 - 94
    EXPECT_DOUBLE_EQ(half.iconY[4], 637);
}

class GameMenuTest : public board_test::BoardFixture {};

TEST_F(GameMenuTest, TheLevelMakesTheMenuAndTheCountdownAndFlipsThemWithTheSide) {
    // Set before build(), because the countdown has to run from the first step for the count of
    // 100 below.
    data->wasTip6 = true;  // no start tip holding the countdown
    auto& level = build(3, {"1, 2, 3", "2, 3, 1", "3, 1, 2"});
    ASSERT_TRUE(level.gameMenu);
    ASSERT_TRUE(level.starProgress);
    const auto& menu = *level.gameMenu;
    const auto& bar = level.starProgress;
    // The countdown steps with the engine, after the rules hub.
    const auto& elements = level.engine->elements();
    const auto hub = std::find(elements.begin(), elements.end(),
                                 std::static_pointer_cast<project::abstract::Controller>(level.tileManager));
    const auto countdown = std::find(elements.begin(), elements.end(),
                                       std::static_pointer_cast<project::abstract::Controller>(bar));
    ASSERT_NE(countdown, elements.end());
    // The check against end() comes first, since a missing countdown would also compare as later
    // than the hub. A missing hub needs no check of its own: its iterator would be end() and fail
    // here.
    EXPECT_LT(hub, countdown);
    EXPECT_EQ(bar->content->parent(), menu.rightPanel.get());
    EXPECT_EQ(menu.pauseButton()->parent(), menu.rightPanel.get());
    EXPECT_DOUBLE_EQ(menu.rightPanel->x(), 2048);
    ASSERT_TRUE(menu.levelNumber());
    EXPECT_DOUBLE_EQ(menu.levelNumber()->x(), 8);
    step(100);
    const int left = bar->index;
    EXPECT_EQ(left, bar->oneStarScore() - 100);

    // Changing the flag moves nothing by itself; refresh() applies it. The same bar is moved to
    // the other parent and not built anew, so its remaining time must survive.
    data->isTimeRight = false;
    level.gameMenu->refresh();
    EXPECT_EQ(bar->content->parent(), menu.content.get());
    EXPECT_EQ(menu.pauseButton()->parent(), menu.content.get());
    EXPECT_DOUBLE_EQ(bar->content->x(), 10);
    EXPECT_DOUBLE_EQ(menu.rightPanel->x(), 2008);
    // On this side the number is placed by its right edge, 2048 - 8 = 2040. Half a unit of
    // tolerance allows for the measured text width.
    EXPECT_NEAR(menu.levelNumber()->x() + menu.levelNumber()->width(), 2040, 0.5);
    EXPECT_EQ(bar->index, left) << "the countdown keeps its value";
    const auto column = bar->column();
    EXPECT_NEAR(column.left, 10, 0.5);
    data->isTimeRight = true;
}

TEST_F(GameMenuTest, TheBannerSwitchedOffMidLevelMovesTheTimeIconAndTheBarDown) {
    auto& app = project::app::Application::instance();
    ASSERT_TRUE(app.ads);
    // The banner state is global, so it is set before the level is built and put back at the end
    // for the tests that follow.
    app.ads->isBottomAds = true;
    DIZeroroRezor::BANNERAD_HEIGHT = 120;
    auto& level = build(3, {"1, 2, 3", "2, 3, 1", "3, 1, 2"});
    const auto& time = level.timeIcon->content;
    const auto& bomb = level.bomb2Icon->content;
    const auto& bar = level.starProgress->content;
    EXPECT_DOUBLE_EQ(time->y(), 1274 - 120);
    // The bar stands at 1244, the same as with the banner of 100 in the layout table, while the
    // time icon rises by the full 120. The two heights must not be assumed to follow the banner
    // alike.
    EXPECT_DOUBLE_EQ(bar->y(), 1244);
    EXPECT_DOUBLE_EQ(bomb->y(), 228 + 0.5 * (1154 - 228));
    step(30);
    const int left = level.starProgress->index;
    app.ads->isBottomAds = false;  // a first purchase switched the banner off
    level.gameMenu->refresh();
    EXPECT_DOUBLE_EQ(time->y(), 1274);
    EXPECT_DOUBLE_EQ(bar->y(), 1344);
    // The third of five icons sits halfway between the first and the time icon, so it moves half
    // as far: from 691 to 751 when the time icon drops by 120. The hammer, being first, stays at
    // 228.
    EXPECT_DOUBLE_EQ(bomb->y(), 228 + 0.5 * (1274 - 228));
    EXPECT_DOUBLE_EQ(level.hammerIcon->content->y(), 228);
    EXPECT_EQ(level.starProgress->index, left);
    DIZeroroRezor::BANNERAD_HEIGHT = 0;
    app.ads->isBottomAds = true;
}

// The four flags must each block the button on their own. The last case, with a null member
// pointer, sets none and shows that the same press does pause a running level.
TEST_F(GameMenuTest, ThePauseButtonIsIgnoredOnceTheLevelEndedOrPaused) {
    struct Case {
        const char* name;
        bool GameLocation::*flag;
    };
    for (const Case& c : {Case{"completed", &GameLocation::isCompleted},
                          Case{"defeated", &GameLocation::isDefeated},
                          Case{"pre-defeated", &GameLocation::isPreDefeated},
                          Case{"paused", &GameLocation::isPaused}, Case{"running", nullptr}}) {
        SCOPED_TRACE(c.name);
        auto& level = build(3, {"1, 2, 3", "2, 3, 1", "3, 1, 2"});
        int pauses = 0;
        level.pauseEvent->addListener([&] { ++pauses; });
        if (c.flag)
            level.*(c.flag) = true;
        const auto& button = level.gameMenu->pauseButton();
        ASSERT_TRUE(button);
        // press() and release() are given global coordinates, so the button's pivot is converted
        // through its parents instead of relying on layout numbers.
        const auto p = button->localToGlobal({button->pivotX(), button->pivotY()});
        press(p.x, p.y);
        release(p.x, p.y);
        EXPECT_EQ(pauses, c.flag ? 0 : 1);
        // The level is removed after each case, so a flag set on it can't reach the next one.
        project::location::GameLocation::destroyInstance();
    }
}

TEST_F(GameMenuTest, AGiftQuestLevelShowsItsDecorationsAndNoLevelNumber) {
    // Set before build(), since the menu chooses between the decorations and the level number when
    // it is made.
    data->santaQuestEventData->isSantaQuestLevelLaunched = true;
    auto& level = build(3, {"1, 2, 3", "2, 3, 1", "3, 1, 2"});
    const auto& menu = *level.gameMenu;
    EXPECT_FALSE(menu.levelNumber());
    ASSERT_TRUE(menu.leftDecoration() && menu.rightDecoration() && menu.figure());
    EXPECT_EQ(menu.leftDecoration()->parent(), menu.content.get());
    EXPECT_EQ(menu.rightDecoration()->parent(), menu.rightPanel.get());
    EXPECT_EQ(menu.figure()->parent(), menu.content.get());
    EXPECT_EQ(menu.content->getChildIndex(menu.figure().get()),
              menu.content->getChildIndex(menu.leftDecoration().get()) + 1);
    EXPECT_GT(menu.figure()->scaleX(), 0);
    // The figure changes sides with the timer; the old one leaves the main clock.
    const auto before = menu.figure();
    data->isTimeRight = false;
    level.gameMenu->refresh();
    EXPECT_NE(menu.figure(), before);
    EXPECT_FALSE(juggler->contains(before.get()));
    EXPECT_EQ(menu.figure()->parent(), menu.rightPanel.get());
    EXPECT_LT(menu.figure()->scaleX(), 0) << "mirrored across";
    // Both are fetched again before destroy(), because the refresh has replaced the figure, and
    // held so that the clock can be asked about them once the menu is gone.
    const auto figure = menu.figure();
    const auto left = menu.leftDecoration();
    level.gameMenu->destroy();
    EXPECT_FALSE(juggler->contains(figure.get()));
    EXPECT_FALSE(juggler->contains(left.get()));
    data->isTimeRight = true;
    data->santaQuestEventData->isSantaQuestLevelLaunched = false;
}

TEST_F(GameMenuTest, ABoardlessBuildHasNoMenu) {
    // The level is made by hand here because the empty grid has to be in givenCodes before
    // create() runs. One row without cells is enough to leave the level with neither menu nor
    // countdown.
    GameLocation::createInstance();
    auto& level = *GameLocation::instance();
    level.givenCodes = {std::vector<std::string>{}};  // a grid without a cell
    level.create();
    EXPECT_FALSE(level.gameMenu);
    EXPECT_FALSE(level.starProgress);
}

}  // namespace
