/*
 * Starts tutorial levels and checks which tip shows, which cells or icons it leaves touchable,
 * which flag it sets and how it closes. The levels are held first and the flags put in place next,
 * because the start itself picks the tip. Board touches go through the stage, and a listener added
 * at each start notes the selected cells in `selected`, which the touch helper reads back. Swaps
 * go straight to the tile changer, so a tip's dimming does not stop them. The later fixture adds
 * hit tests for the booster icons on the menu layer.
 */
#include "project/location/tips/TipManager.h"

#include <gtest/gtest.h>

#include <any>
#include <functional>

#include "orrinFramework/util/EventSender.h"
#include "platform/display/DisplayObjectContainer.h"
#include "platform/display/Image.h"
#include "platform/display/Sprite.h"
#include "platform/display/Stage.h"
#include "project/buttons/LargeButton.h"
#include "project/location/BoardFixture.h"
#include "project/location/LevelCreator.h"
#include "project/location/LevelLayers.h"
#include "project/location/Tile.h"
#include "project/location/TileMatrix.h"
#include "project/location/managers/TileChanger.h"
#include "project/location/managers/TouchManager.h"
#include "project/location/menu/BonusIcon.h"
#include "project/location/menu/StarProgress.h"
#include "project/location/tips/Tip.h"
#include "project/location/tips/TipFactory.h"

namespace {

using project::location::GameLocation;
using project::location::tips::Tip;
using project::location::tips::TipFactory;
using Cell = std::pair<int, int>;  // (row, column)

// Joins `n` copies of `code` with ", ", putting the separator before every item but the first:
// row(1, 3) gives "1, 1, 1", and n = 0 gives an empty string.
std::string row(int code, int n) {
    std::string s;
    for (int k = 0; k < n; ++k)
        s += (k ? ", " : "") + std::to_string(code);
    return s;
}

class TipsTest : public board_test::BoardFixture {
protected:
    void SetUp() override {
        BoardFixture::SetUp();
        stage->addChild(root);
    }
    // Levels 1 to 9, each the board shape its tips expect.
    void holdTutorialLevels() {
        std::string levels;
        for (int n = 1; n <= 9; ++n) {
            // Level 1 is 5 x 10, level 5 is 7 x 12, level 8 is 6 x 9 and the rest are 5 x 11. The
            // cells named in the tests rely on these sizes: {4, 8} is in the last column of level
            // 8 and {5, 2} in its last row.
            const int rows = n == 5 ? 7 : n == 8 ? 6 : 5;
            const int cols = n == 1 ? 10 : n == 5 ? 12 : n == 8 ? 9 : 11;
            levels += board_test::levelXml(n, 60, std::vector<std::string>(rows, row(1, cols)));
        }
        holdLevels(levels);
    }
    // The listener belongs to this level's touch manager, so a test that reads `selected` has to
    // start its level here and not through start(). Clearing the list drops the cells noted in an
    // earlier level.
    GameLocation& startLevel(int num) {
        auto& level = start(num);
        selected.clear();
        if (level.touchManager)
            level.touchManager->newSelectedTileEvent->addListener(
                [this](orrinFramework::util::EventSender::Sender, const std::any& a) {
                    // The pointer form of any_cast gives null on another payload type instead of
                    // throwing, so such an event is passed over.
                    if (const auto* t = std::any_cast<std::shared_ptr<project::location::Tile>>(&a))
                        selected.push_back({(*t)->i, (*t)->j});
                });
        return level;
    }
    // Null covers three cases: no level, a level without a tip manager, and a manager with no tip
    // showing. The returned pointer also keeps a tip alive after the manager lets it go, which
    // lets a test look at isDisposed later.
    std::shared_ptr<Tip> current() {
        auto* level = GameLocation::instance();
        return level && level->tipManager ? level->tipManager->currentTip : nullptr;
    }
    // 0 stands for no tip, the same value the start table uses.
    int currentNum() {
        auto tip = current();
        return tip ? tip->num : 0;
    }
    // A real touch on the stage at a cell's centre; whether it selected that cell's tile.
    bool touchSelects(int i, int j) {
        auto* level = GameLocation::instance();
        const double b = level->blockSize;
        // The column gives x and the row gives y: cell (2, 5) is touched at 5.5 blocks across and
        // 2.5 blocks down, then moved into stage coordinates.
        const auto p = level->layers->tile->localToGlobal({(j + 0.5) * b, (i + 0.5) * b});
        // Cleared first so that only this touch counts. An accepted touch leaves its tile selected
        // in the level, which affects the touch after it.
        selected.clear();
        press(p.x, p.y);
        release(p.x, p.y);
        return !selected.empty() && selected.front() == Cell{i, j};
    }
    // A swap of two neighbouring cells through the tile changer, then the board left to rest.
    void swap(Cell a, Cell b) {
        auto* level = GameLocation::instance();
        // The first call picks a tile and the second, on its neighbour, makes the swap. The 240
        // steps are four seconds at 60 a second, time for the turn to end and the next tip to come
        // up.
        level->tileChanger->onNewSelectedTile(level->tileMatrix->getValue(a.first, a.second));
        level->tileChanger->onNewSelectedTile(level->tileMatrix->getValue(b.first, b.second));
        step(240);
    }
    void tapOk() {
        auto tip = current();
        // A failed ASSERT here leaves only this helper; the calling test runs on, so its own
        // checks have to notice that the tip is still open.
        ASSERT_TRUE(tip && tip->okButton());
        step(60);  // slid in
        const auto& button = tip->okButton();
        // Measured after the slide, since the button is elsewhere before it. The box is a copy, so
        // the release point stays valid even if the touch closes the tip.
        const auto bounds = button->getBounds(stage.get());
        press(bounds.x + bounds.width / 2, bounds.y + bounds.height / 2);
        release(bounds.x + bounds.width / 2, bounds.y + bounds.height / 2);
    }

    std::vector<Cell> selected;
};

TEST_F(TipsTest, TheFactoryKnowsTheFourteenTipsAndNothingElse) {
    // 0 and 15 are the nearest numbers outside the range 1 to 14.
    for (int n : {0, -1, 15, 100})
        EXPECT_EQ(TipFactory::getTipClassByNum(n), nullptr) << n;
    // 11 to 13 are not in this list; the menu tests below show those three in a running level.
    for (int n : {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 14}) {
        const auto make = TipFactory::getTipClassByNum(n);
        ASSERT_NE(make, nullptr) << n;
        EXPECT_EQ(make()->tipText(), "tip_" + std::to_string(n));
    }
}

TEST_F(TipsTest, AnUnknownTipNumberShowsNothing) {
    holdTutorialLevels();
    // With the flag set, level 1 starts without a tip or a manager, so the manager made below is
    // the only one and any tip would have to come from its two calls.
    data->wasTip1 = true;
    auto& level = startLevel(1);
    level.tipManager = std::make_shared<project::location::tips::TipManager>();
    level.tipManager->showTipWithDelay(15);
    level.tipManager->showTipWithDelay(0);
    EXPECT_EQ(level.tipManager->currentTip, nullptr);
    level.tipManager->destroyCurrentTip();  // nothing to close
}

// One start of a level and what it should show. `flags` runs after each clear(), once per restart,
// and `window` and `dimmed` are not read when `tip` is 0.
struct StartCase {
    int level;
    std::function<void(project::data::AppData&)> flags;
    int tip;                             // 0: none
    bool project::data::AppData::*flag;  // set as it shows; null: none
    std::vector<Cell> window;            // touchable
    Cell dimmed;                         // refused
};

TEST_F(TipsTest, StartTipsShowByLevelAndFlagWithTheirWindows) {
    using D = project::data::AppData;
    const auto none = [](D&) {};
    // Tips 1, 4, 6 and 8 have a null flag because theirs is set only when a later tip of the same
    // level shows. Tip 14 is the exception among the seen tips: it shows again with its flag
    // already set.
    const StartCase cases[] = {
        {1, none, 1, nullptr, {{2, 5}, {2, 6}, {3, 6}, {4, 6}}, {2, 4}},
        {1, [](D& d) { d.wasTip1 = true; }, 0, nullptr, {}, {}},
        {2, none, 4, nullptr, {{2, 5}, {3, 4}, {3, 5}, {3, 6}, {3, 7}}, {2, 4}},
        {2, [](D& d) { d.wasTip4 = true; }, 0, nullptr, {}, {}},
        {3, none, 6, nullptr, {{1, 6}, {2, 5}, {2, 6}, {2, 7}, {3, 6}, {4, 6}}, {1, 5}},
        {3, [](D& d) { d.wasTip6 = true; }, 0, nullptr, {}, {}},
        {4, none, 8, nullptr, {{1, 4}, {2, 3}, {2, 4}, {2, 5}, {2, 6}, {3, 4}, {4, 4}}, {1, 3}},
        {4, [](D& d) { d.wasTip8 = true; }, 0, nullptr, {}, {}},
        {5, none, 10, &D::wasTip10, {{3, 5}, {3, 6}}, {3, 4}},
        {5, [](D& d) { d.wasTip10 = true; }, 0, nullptr, {}, {}},
        {8, none, 14, &D::wasTip14, {{4, 0}, {4, 4}, {4, 8}}, {3, 4}},
        {8, [](D& d) { d.wasTip14 = true; }, 14, &D::wasTip14, {{4, 2}}, {5, 2}},
        {9, none, 0, nullptr, {}, {}},
    };
    holdTutorialLevels();
    for (const auto& c : cases) {
        SCOPED_TRACE("level " + std::to_string(c.level) + " tip " + std::to_string(c.tip));
        data->clear();
        c.flags(*data);
        auto& level = startLevel(c.level);
        EXPECT_EQ(currentNum(), c.tip);
        if (c.flag) {
            EXPECT_TRUE((*data).*(c.flag));
        }
        if (c.tip == 0) {
            // A level with no tip to show has no manager at all, rather than an idle one.
            EXPECT_EQ(level.tipManager, nullptr);
            continue;
        }
        // Each touch on a fresh start: a selection would change what the next one does.
        const auto again = [&] {
            // Clearing matters as much as restarting: tip 10 sets wasTip10 as it shows, so a
            // second start on the same data would show nothing and its window could not be tested.
            data->clear();
            c.flags(*data);
            startLevel(c.level);
        };
        for (const auto& [i, j] : c.window) {
            again();
            EXPECT_TRUE(touchSelects(i, j)) << "window " << i << "," << j;
        }
        again();
        EXPECT_FALSE(touchSelects(c.dimmed.first, c.dimmed.second)) << "dimmed";
    }
}

TEST_F(TipsTest, LevelOneTeachesThreeTurnsAndOnlyOkClosesTheThird) {
    holdTutorialLevels();
    data->clear();
    startLevel(1);
    ASSERT_EQ(currentNum(), 1);
    swap({2, 5}, {2, 6});
    ASSERT_EQ(currentNum(), 2);
    // The second tip does not yet mark the lesson as seen; the flag turns true only with the
    // third.
    EXPECT_FALSE(data->wasTip1);
    swap({2, 5}, {3, 5});
    ASSERT_EQ(currentNum(), 3);
    EXPECT_TRUE(data->wasTip1);
    // The shared object is checked besides the field, so a flag that changed in memory but was not
    // written there fails.
    EXPECT_EQ(data->sharedObject->value("wasTip1"), true);
    // Seen through the invisible rectangle, not touchable; the dark ones neither.
    EXPECT_FALSE(touchSelects(3, 1));
    EXPECT_FALSE(touchSelects(1, 3));
    EXPECT_FALSE(touchSelects(0, 0));
    // A finished turn does not close it.
    auto tip3 = current();
    // Stands in for a finished turn without moving any tile.
    GameLocation::instance()->tileChanger->closeTip();
    EXPECT_EQ(current(), tip3);
    tapOk();
    EXPECT_EQ(current(), nullptr);
    // The tip stops being the current one at the tap, but it is disposed only after sliding out,
    // which these 60 steps cover.
    step(60);
    EXPECT_TRUE(tip3->isDisposed);
    EXPECT_TRUE(touchSelects(0, 0)) << "nothing of the tip is left";
}

TEST_F(TipsTest, LeavingLevelOneBeforeTheThirdTipBringsTheFirstBack) {
    holdTutorialLevels();
    data->clear();
    startLevel(1);
    swap({2, 5}, {2, 6});
    ASSERT_EQ(currentNum(), 2);
    // The data is not cleared here: tip 1 comes back because wasTip1 is still false while tip 2
    // shows.
    startLevel(1);
    EXPECT_EQ(currentNum(), 1);
}

TEST_F(TipsTest, TheTurnTipsOfLevelsTwoToFourSetTheirFlags) {
    struct Case {
        int level;
        Cell a, b;
        int tip;
        bool project::data::AppData::*flag;
        std::vector<Cell> window;
    };
    using D = project::data::AppData;
    const Case cases[] = {
        {2, {3, 5}, {2, 5}, 5, &D::wasTip4, {{3, 5}}},
        {3, {2, 6}, {1, 6}, 7, &D::wasTip6, {{4, 6}}},
        {4, {2, 3}, {2, 4}, 9, &D::wasTip8, {{3, 4}, {4, 4}}},
    };
    holdTutorialLevels();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.level);
        data->clear();
        startLevel(c.level);
        swap(c.a, c.b);
        EXPECT_EQ(currentNum(), c.tip);
        // The flag carries the number of the level's first tip but is set when the second shows:
        // wasTip4 turns true with tip 5.
        EXPECT_TRUE((*data).*(c.flag));
        // The refused touch goes first because it selects nothing, so the accepted one after it
        // starts from a clean selection.
        EXPECT_FALSE(touchSelects(1, 0));
        EXPECT_TRUE(touchSelects(c.window.front().first, c.window.front().second));
        // The next finished turn closes it.
        GameLocation::instance()->tileChanger->closeTip();
        EXPECT_EQ(current(), nullptr);
        // Once seen, a later start shows no tip.
        startLevel(c.level);
        EXPECT_EQ(currentNum(), 0);
    }
}

TEST_F(TipsTest, TheCountdownStandsWhileATipShowsAndRunsHalfASecondAfterItCloses) {
    holdTutorialLevels();
    data->clear();
    auto& level = startLevel(8);
    ASSERT_EQ(currentNum(), 14);
    ASSERT_NE(level.starProgress, nullptr);
    EXPECT_FALSE(level.starProgress->isActive);
    const auto before = level.starProgress->index;
    step(120);
    EXPECT_EQ(level.starProgress->index, before);
    level.tipManager->destroyCurrentTip();
    // The slide takes about 30 steps, half a second. The checks stand on both sides of it: after
    // 20 steps the countdown is still held, after 40 it runs.
    step(20);
    EXPECT_FALSE(level.starProgress->isActive) << "still sliding out";
    EXPECT_EQ(level.starProgress->index, before);
    step(20);
    EXPECT_TRUE(level.starProgress->isActive);
    step(30);
    EXPECT_LT(level.starProgress->index, before);
}

TEST_F(TipsTest, TipFourteenShowsAtEveryStartOfLevelEightAndClosesByOk) {
    holdTutorialLevels();
    data->clear();
    // The data is kept between rounds, so the second and third start find wasTip14 already set and
    // still have to show the tip.
    for (int start = 0; start < 3; ++start) {
        SCOPED_TRACE(start);
        startLevel(8);
        ASSERT_EQ(currentNum(), 14);
        tapOk();
        EXPECT_EQ(current(), nullptr);
    }
    EXPECT_TRUE(data->wasTip14);
}

TEST_F(TipsTest, ATipFreezesWithAPausedLevel) {
    holdTutorialLevels();
    data->clear();
    auto& level = startLevel(1);
    auto tip = current();
    ASSERT_NE(tip, nullptr);
    // Pausing detaches the level clock: the overlay's fade-in waits.
    orrinFramework::motion::MainJuggler::get().remove(level.levelClock.get());
    frame(90);
    EXPECT_EQ(tip->blackContainer()->alpha(), 0);
    orrinFramework::motion::MainJuggler::get().add(level.levelClock);
    // The same 90 frames that left the alpha at 0 now bring it to 1, which shows the first wait
    // was long enough for the fade and only the missing clock held it.
    frame(90);
    EXPECT_EQ(tip->blackContainer()->alpha(), 1);
}

TEST_F(TipsTest, ArrowsGrowToTheBlockScaleAndSwing) {
    holdTutorialLevels();
    data->clear();
    auto& level = startLevel(1);
    auto tip = current();
    ASSERT_TRUE(tip && tip->arrows());
    EXPECT_EQ(tip->arrows()->scaleX(), 0);
    step(30);
    EXPECT_NEAR(tip->arrows()->scaleX(), level.blockScale, 1e-9);
    // Centred between the two cells of the swap: (6, 2.5) cells.
    EXPECT_NEAR(tip->arrows()->x(), 6 * level.blockSize, 1e-9);
    // Row 2 runs from 2 to 3 blocks, so its centre is 2.5; columns 5 and 6 meet at 6 blocks.
    EXPECT_NEAR(tip->arrows()->y(), 2.5 * level.blockSize, 1e-9);
    level.tipManager->destroyCurrentTip();
    // Half a second of leaving is 30 steps, and one more lets the disposal happen. The local `tip`
    // keeps the object alive for the checks.
    step(31);
    EXPECT_EQ(tip->arrows(), nullptr);
    EXPECT_TRUE(tip->isDisposed);
}

}  // namespace

namespace {

// Tips 11 to 13 lie on the game-menu layer around a booster icon.
class MenuTipsTest : public TipsTest {
protected:
    // Whether a real touch at the centre of a display object's box reaches that object (or
    // something inside it) rather than the overlay.
    bool touchReaches(const std::shared_ptr<platform::display::DisplayObject>& target) {
        const auto box = target->getBounds(stage.get());
        auto* hit = stage->hitTest({box.x + box.width / 2, box.y + box.height / 2});
        // The hit is usually a leaf deep inside the icon, so its parents are searched for the
        // target. Nothing hit gives false. No press is sent, so the check neither clicks nor
        // selects.
        for (auto* o = hit; o; o = o->parent())
            if (o == target.get())
                return true;
        return false;
    }
};

TEST_F(MenuTipsTest, TheBoosterTipsOpenOnTheirIconAndCloseByItsTap) {
    struct Case {
        int level;
        int tip;
        bool project::data::AppData::*flag;
        std::function<std::shared_ptr<project::location::menu::BonusIcon>(GameLocation&)> icon;
    };
    using D = project::data::AppData;
    const Case cases[] = {
        {6, 11, &D::wasTip11, [](GameLocation& l) { return l.hammerIcon; }},
        {7, 12, &D::wasTip12, [](GameLocation& l) { return l.bomb1Icon; }},
        {7, 12, &D::wasTip12, [](GameLocation& l) { return l.bomb3Icon; }},
    };
    holdTutorialLevels();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.tip);
        data->clear();
        // No hammer left (the first case: no level's icon listens to the count yet).
        if (c.tip == 11)
            data->setHammerCount(0);
        // The hammer count has to be in place before this start, and after clear().
        auto& level = startLevel(c.level);
        ASSERT_EQ(currentNum(), c.tip);
        EXPECT_TRUE((*data).*(c.flag));
        step(60);
        const auto icon = c.icon(level);
        ASSERT_TRUE(icon && icon->content);
        EXPECT_TRUE(touchReaches(icon->content)) << "the icon's window";
        EXPECT_FALSE(touchSelects(2, 2)) << "the board is dimmed";
        EXPECT_FALSE(touchReaches(level.timeIcon->content)) << "another icon is dimmed";
        int shops = 0;
        level.shopEvent->addListener([&] { ++shops; });
        // Calls the click handler directly; the window itself was already tested by the hit test
        // above.
        icon->onBtnClick();
        EXPECT_EQ(current(), nullptr);
        if (c.tip == 11) {
            EXPECT_EQ(shops, 1) << "no hammer left: the tap opens the shop and closes the tip";
        }
        // Seen: the next start shows none.
        startLevel(c.level);
        EXPECT_EQ(currentNum(), 0);
    }
}

TEST_F(MenuTipsTest, TheTimeTipPausesTheLevelUntilItsOk) {
    holdTutorialLevels();
    data->clear();
    auto& level = startLevel(9);
    ASSERT_EQ(currentNum(), 0);
    ASSERT_TRUE(level.starProgress && level.starProgress->showTip13);
    // Calls the hook the countdown uses, so the test need not run the time down to its threshold.
    level.starProgress->showTip13();
    ASSERT_EQ(currentNum(), 13);
    EXPECT_TRUE(data->wasTip13);
    EXPECT_TRUE(level.isPaused);
    EXPECT_TRUE(level.isTip13Displaying);
    // A swap that finishes while it shows leaves it open.
    level.tileChanger->closeTip();
    EXPECT_EQ(currentNum(), 13);
    step(60);
    EXPECT_TRUE(touchReaches(level.timeIcon->content));
    EXPECT_FALSE(touchReaches(level.hammerIcon->content));
    // OK has to undo both states set on opening, the pause and the displaying mark, or the level
    // would stay stopped.
    tapOk();
    EXPECT_EQ(current(), nullptr);
    EXPECT_FALSE(level.isPaused);
    EXPECT_FALSE(level.isTip13Displaying);
}

TEST_F(MenuTipsTest, TheHammerWindowFollowsTheIconOnEitherSide) {
    holdTutorialLevels();
    for (bool right : {true, false}) {
        SCOPED_TRACE(right);
        data->clear();
        // Set after clear() and before the start, so that the level is laid out with the chosen
        // side and the tip's window has to find the icon there.
        data->isTimeRight = right;
        auto& level = startLevel(6);
        ASSERT_EQ(currentNum(), 11);
        step(60);
        EXPECT_TRUE(touchReaches(level.hammerIcon->content));
    }
}

}  // namespace
