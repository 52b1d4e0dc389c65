// The booster icons on a headless board: arming pays, disarming refunds (the store written each
// time), one booster at a time, an empty stock opens the shop, the time icon's refusals and its
// confirmation, the bombs' targets, the hammer's strike and the display-only icons.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "orrinFramework/motion/MainJuggler.h"
#include "orrinFramework/util/DeviceAdapt.h"
#include "project/app/Application.h"
#include "project/cloud/ParseDB.h"
#include "project/data/AppData.h"
#include "project/dialog/TimeConfirmDialog.h"
#include "project/location/Engine.h"
#include "project/location/GameLocation.h"
#include "project/location/RulesFixture.h"
#include "project/location/driver/BoardDriver.h"
#include "project/location/menu/Bomb1Icon.h"
#include "project/location/menu/Bomb2Icon.h"
#include "project/location/menu/Bomb3Icon.h"
#include "project/location/menu/GameMenu.h"
#include "project/location/menu/HammerAnimation.h"
#include "project/location/menu/HammerStrikePart.h"
#include "project/location/menu/MittenIcon.h"
#include "project/location/menu/NotInvalid.h"
#include "project/location/menu/StarProgress.h"
#include "project/location/menu/TimeIcon.h"
#include "project/screen/Screen.h"
#include "project/screen/ScreenManager.h"
#include "support/store/MemoryStore.h"
#include "platform/core/ServiceContext.h"

namespace {

using project::data::AppData;
using project::location::GameLocation;
using project::location::driver::BoardDriver;
using Booster = BoardDriver::Booster;
namespace menu = project::location::menu;

// Each test gets its own in-memory store, AppData and board driver. The usual order is to set the
// stocks, call play() to build a level, then arm, tap or step frames and compare the stock, the
// use counters and the number of store writes. Callbacks such as closeTip belong to one level's
// menu, so they are set after play().
class BoosterIconsTest : public ::testing::Test {
protected:
    // The services are reset first and the driver is made last, when the application already holds
    // the AppData that data() and the tests read. The tips are marked as seen and the data
    // question as answered before any level exists, so neither starts out pending in these tests.
    void SetUp() override {
        platform::core::ServiceContext::resetForTests();
        orrinFramework::util::DeviceAdapt::setScaleFactor(4);
        store = support::store::MemoryStore::create();
        auto data = std::make_shared<AppData>(store);
        project::app::Application::instance().data = data;
        data->initialize();
        data->wasTip1 = data->wasTip4 = data->wasTip6 = data->wasTip8 = data->wasTip10 = true;
        data->hasPlayerDecidedConcerningErrorDataCollecting = true;
        driver = std::make_unique<BoardDriver>();
    }
    void TearDown() override {
        // The driver goes before the services are reset, so whatever it tears down still finds
        // them in place.
        driver.reset();
        platform::core::ServiceContext::resetForTests();
    }
    AppData& data() { return *project::app::Application::instance().data; }
    // Counts the flushes of the AppData record since the store was made, those of the setup
    // included. Tests therefore take a value first and compare the difference, not the total.
    int writes() const { return store->flushCount(AppData::RECORD_NAME); }
    // A 5 x 5 board without a line; `cells` as the rules fixture reads them.
    void play(int levelNum, std::vector<std::string> cells = {}) {
        // An 'l' becomes code 4, an 'L' code 5 and any other character code 1, so "0l000" gives 1
        // 4 1 1 1. The default empty list gives 1 everywhere. A list that is passed must have at
        // least five rows of five characters, since the indexing is unchecked.
        std::vector<std::vector<int>> codes;
        for (int i = 0; i < 5; ++i) {
            std::vector<int> row;
            for (int j = 0; j < 5; ++j) {
                const char c = cells.empty() ? '0' : cells[i][j];
                row.push_back(c == 'l' ? 4 : c == 'L' ? 5 : 1);
            }
            codes.push_back(row);
        }
        driver->load(codes, 7, levelNum);
        driver->setTiles(support::board::pattern(5, 5));
        // The record of shop requests starts empty for each level, and the listener goes on the
        // event of the level just loaded. The tab must arrive as an int: std::any_cast throws on
        // another type.
        shopTabs.clear();
        loc().shopEvent->addListener([this](const auto&, const std::any& tab) {
            shopTabs.push_back(std::any_cast<int>(tab));
        });
    }
    GameLocation& loc() { return driver->location(); }
    menu::GameMenu& gameMenu() { return *loc().gameMenu; }

    std::shared_ptr<support::store::MemoryStore> store;
    std::unique_ptr<BoardDriver> driver;
    std::vector<int> shopTabs;
};

// One cycle per booster: the stock goes 3, 2, 3, the use counter 0, 1, 0, and the store is written
// once on arming and once more on disarming. The pointers to members let one loop body serve all
// four; the hammer's uses are counted in mittenUsed.
TEST_F(BoosterIconsTest, ArmingPaysDisarmingRefundsAndTheStoreIsWrittenEachTime) {
    struct Case {
        Booster booster;
        std::int32_t (AppData::*stock)() const;
        void (AppData::*setStock)(std::int32_t);
        int GameLocation::*used;
        const char* name;
    };
    for (const Case& c : {Case{Booster::Hammer, &AppData::hammerCount, &AppData::setHammerCount,
                               &GameLocation::mittenUsed, "hammer"},
                          Case{Booster::Bomb, &AppData::bomb1Count, &AppData::setBomb1Count,
                               &GameLocation::bomb1Used, "bomb"},
                          Case{Booster::CrossBomb, &AppData::bomb2Count, &AppData::setBomb2Count,
                               &GameLocation::bomb2Used, "cross bomb"},
                          Case{Booster::ColourBomb, &AppData::bomb3Count, &AppData::setBomb3Count,
                               &GameLocation::bomb3Used, "colour bomb"}}) {
        SCOPED_TRACE(c.name);
        (data().*c.setStock)(3);
        play(8);
        // Taken after the stock is set and the level is built, so that writes made by either don't
        // count against the arming.
        const int before = writes();
        ASSERT_TRUE(driver->arm(c.booster));
        EXPECT_EQ((data().*c.stock)(), 2);
        EXPECT_EQ(loc().*c.used, 1);
        EXPECT_EQ(writes(), before + 1);
        // A copy of the handle, because the menu drops its own on disarming and the icon's sign is
        // still checked after that.
        const auto selected = gameMenu().selectedBonusIcon;
        ASSERT_TRUE(selected);
        EXPECT_TRUE(selected->isSelectedSignShown());
        // Five icons are looked at and the armed one stays unshaded, which leaves four.
        int shaded = 0;
        for (const auto& icon : {loc().hammerIcon, loc().bomb1Icon, loc().bomb2Icon,
                                 loc().bomb3Icon, loc().timeIcon})
            shaded += icon->isShadowShown();
        EXPECT_EQ(shaded, 4);
        // Any booster but the armed one would do: the bomb stands in for the hammer's case and the
        // hammer for the three bombs.
        EXPECT_EQ(selected->countText(), "2");
        // Another booster is refused while this one is armed: nothing paid, nothing written.
        const Booster other = c.booster == Booster::Hammer ? Booster::Bomb : Booster::Hammer;
        EXPECT_FALSE(driver->arm(other));
        EXPECT_EQ(writes(), before + 1);
        EXPECT_TRUE(shopTabs.empty());
        // A second tap puts it back, refunded.
        EXPECT_FALSE(driver->arm(c.booster));
        EXPECT_EQ((data().*c.stock)(), 3);
        EXPECT_EQ(loc().*c.used, 0);
        EXPECT_EQ(writes(), before + 2);
        EXPECT_FALSE(gameMenu().selectedBonusIcon);
        // Both marks are checked for every booster: a disarmed board has neither a hammer taken
        // nor a bomb number other than -1.
        EXPECT_FALSE(loc().isTakenHammer);
        EXPECT_EQ(loc().takenBombNum, -1);
        EXPECT_FALSE(selected->isSelectedSignShown());
        EXPECT_FALSE(loc().timeIcon->isShadowShown());
    }
}

// The tap goes through onBtnClick, the icon's own entry, and must ask for the shop without arming
// anything or writing the store. Hammer, bombs and time close tips 11, 12 and 13, the three bombs
// sharing one.
TEST_F(BoosterIconsTest, AnEmptyStockOpensTheShopOnTheBoostersTabAndStillClosesItsTip) {
    struct Case {
        std::shared_ptr<menu::BonusIcon> GameLocation::*icon;
        void (AppData::*setStock)(std::int32_t);
        int tab;
        int tip;
    };
    // Set before play(), because the level is built there.
    driver->withCountdown = true;  // the time icon is refused without one
    for (const Case& c : {Case{&GameLocation::hammerIcon, &AppData::setHammerCount, 4, 11},
                          Case{&GameLocation::bomb1Icon, &AppData::setBomb1Count, 1, 12},
                          Case{&GameLocation::bomb2Icon, &AppData::setBomb2Count, 2, 12},
                          Case{&GameLocation::bomb3Icon, &AppData::setBomb3Count, 3, 12},
                          Case{&GameLocation::timeIcon, &AppData::setTimeCount, 5, 13}}) {
        SCOPED_TRACE(c.tip);
        (data().*c.setStock)(0);
        play(8);
        std::vector<int> closed;
        gameMenu().closeTip = [&](int tip) { closed.push_back(tip); };
        const int before = writes();
        (loc().*c.icon)->onBtnClick();
        // Comparing whole vectors also proves that the tap asked for the shop once and closed one
        // tip, with no repeats.
        EXPECT_EQ(shopTabs, std::vector<int>{c.tab});
        EXPECT_EQ(closed, std::vector<int>{c.tip});
        EXPECT_EQ(writes(), before);
        EXPECT_FALSE(gameMenu().selectedBonusIcon);
        EXPECT_FALSE(loc().isTakenHammer);
        EXPECT_EQ(loc().takenBombNum, -1);
    }
}

TEST_F(BoosterIconsTest, TheIconsAreUsableAboveTheirFirstLevels) {
    struct Case {
        int level;
        bool hammer, bombs, time;
    };
    // Each row raises the level by one and unlocks one more group: the hammer at 6, the three
    // bombs at 7, the time icon at 8.
    for (const Case& c : {Case{5, false, false, false}, Case{6, true, false, false},
                          Case{7, true, true, false}, Case{8, true, true, true}}) {
        SCOPED_TRACE(c.level);
        play(c.level);
        EXPECT_EQ(loc().hammerIcon->isAvailable(), c.hammer);
        for (const auto& bomb : {loc().bomb1Icon, loc().bomb2Icon, loc().bomb3Icon})
            EXPECT_EQ(bomb->isAvailable(), c.bombs);
        EXPECT_EQ(loc().timeIcon->isAvailable(), c.time);
        // A locked icon shows no count and arms nothing.
        EXPECT_EQ(loc().bomb1Icon->countText().empty(), !c.bombs);
        // With two bombs in stock a refusal can come from the lock alone. At level 7 arming
        // succeeds and leaves 1; at level 6 it fails and leaves 2.
        data().setBomb1Count(2);
        EXPECT_EQ(driver->arm(Booster::Bomb), c.bombs);
        EXPECT_EQ(data().bomb1Count(), c.bombs ? 1 : 2);
        // Puts the armed bomb back before the next level is built. A locked icon armed nothing, so
        // there is nothing to undo.
        if (c.bombs)
            driver->arm(Booster::Bomb);
    }
}

TEST_F(BoosterIconsTest, TheCountFollowsTheStoreFromAnywhere) {
    // The level is built first, so the texts checked here come from later changes of the stock and
    // not from the icon's construction. Zero shows as "+", and seven digits appear in full.
    play(8);
    data().setTimeCount(0);
    EXPECT_EQ(loc().timeIcon->countText(), "+");
    data().setTimeCount(12);
    EXPECT_EQ(loc().timeIcon->countText(), "12");
    data().setHammerCount(1234567);
    EXPECT_EQ(loc().hammerIcon->countText(), "1234567");
}

// Both ways of ending a level must cut the icons off from the stocks. The icons are built at 3,
// the level ends, the stocks go to 7, and the held icons must still read "3".
TEST_F(BoosterIconsTest, TheIconsOfAGoneLevelNoLongerHearTheStoresCounts) {
    // The level goes by its own teardown, or by a new level made in its place.
    struct Case {
        const char* name;
        std::function<void()> end;
    };
    const Case cases[] = {
        {"destroyed", [] { GameLocation::destroyInstance(); }},
        {"replaced", [] { GameLocation::createInstance(); }},
    };
    using Setter = void (AppData::*)(std::int32_t);
    // All five stocks are changed each time, since each icon follows its own and a single one left
    // listening would otherwise go unnoticed.
    const Setter setters[] = {&AppData::setHammerCount, &AppData::setBomb1Count,
                              &AppData::setBomb2Count, &AppData::setBomb3Count,
                              &AppData::setTimeCount};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (const Setter set : setters)
            (data().*set)(3);
        play(8);
        // Held past the level's end, to see whether a count still reaches them.
        std::vector<std::shared_ptr<menu::BonusIcon>> held{loc().hammerIcon, loc().bomb1Icon,
                                                           loc().bomb2Icon, loc().bomb3Icon,
                                                           loc().timeIcon};
        // Shows that the icons did follow the stocks while the level lived; without it the
        // unchanged "3" below would prove little.
        for (const auto& icon : held)
            ASSERT_EQ(icon->countText(), "3");
        c.end();
        for (const Setter set : setters)
            (data().*set)(7);
        for (const auto& icon : held) {
            EXPECT_TRUE(icon->isDisposed);
            EXPECT_EQ(icon->countText(), "3");
        }
        // Gone for good: a count afterwards reaches nothing (the sanitizer build sees any call).
        held.clear();
        for (const Setter set : setters)
            (data().*set)(9);
        // The "replaced" case leaves a new level behind, which is taken down so that the next
        // play() doesn't start beside it.
        GameLocation::destroyInstance();
    }
}

// Coordinates are row, then column: (2, 1) is the 'B' in "6B345" and (1, 1) the 'l' in "0l000".
// Both refuse the bomb, put up a sign and leave it armed, so the same bomb can still be used on
// the plain tile at (3, 3).
TEST_F(BoosterIconsTest, ABombTurnsAPlainTileAndIsRefusedOnOthers) {
    data().setBomb2Count(1);
    play(8, {"00000", "0l000", "00000", "00000", "00000"});
    driver->setTiles({"23456", "45623", "6B345", "23456", "45623"});
    ASSERT_TRUE(driver->arm(Booster::CrossBomb));
    // Disposed signs are left out, because an ended element may still stand in the engine's list.
    const auto signs = [this] {
        int n = 0;
        for (const auto& e : loc().engine->elements())
            n += std::dynamic_pointer_cast<menu::NotInvalid>(e) != nullptr && !e->isDisposed;
        return n;
    };
    driver->tap(2, 1);  // a bomb
    EXPECT_EQ(signs(), 1);
    EXPECT_EQ(loc().takenBombNum, 2);
    driver->tap(1, 1);  // a locked tile
    EXPECT_EQ(signs(), 2);
    EXPECT_EQ(loc().takenBombNum, 2);
    // The signs fade on the property tween engine and end themselves after 1 s.
    driver->advanceFrames(61);
    // At 60 frames a second, 61 frames is just past the sign's one second.
    EXPECT_EQ(signs(), 0);
    // Taken after arming, which already paid: the stock fell from 1 to 0 there, so turning the
    // tile must add no write.
    const int before = writes();
    driver->tap(3, 3);
    EXPECT_EQ(loc().takenBombNum, -1);
    // Read right after the tap with no frame stepped, so the tile has to turn at once.
    EXPECT_EQ(driver->tileNum(3, 3), 9);
    EXPECT_EQ(data().bomb2Count(), 0);
    EXPECT_EQ(loc().bomb2Used, 1);
    EXPECT_EQ(writes(), before) << "the stock was taken when the bomb was armed";
    EXPECT_FALSE(gameMenu().selectedBonusIcon);
    EXPECT_FALSE(loc().bomb2Icon->isSelectedSignShown());
    EXPECT_EQ(loc().matchTurnCount, 0) << "no turn is counted";
}

TEST_F(BoosterIconsTest, TheHammerStrikesAfterSixTenthsOfUnpausedTime) {
    data().setHammerCount(2);
    play(8);
    ASSERT_TRUE(driver->arm(Booster::Hammer));
    const int colour = driver->tileNum(2, 2);
    driver->tap(2, 2);
    EXPECT_TRUE(loc().isHammerProcess);
    // 0.3 s into the swing the level pauses: its clock detached, its engine stopped.
    driver->advanceFrames(16);
    auto& level = loc();
    // A pause has two halves, the level's clock and its engine. The 120 frames that follow are
    // about two seconds, far more than the rest of the swing, so a strike timed by anything still
    // running would show.
    orrinFramework::motion::MainJuggler::get().remove(level.levelClock.get());
    level.engine->stop();
    driver->advanceFrames(120);
    EXPECT_EQ(driver->tileNum(2, 2), colour) << "held by the pause";
    EXPECT_TRUE(level.isHammerProcess);
    orrinFramework::motion::MainJuggler::get().add(level.levelClock);
    level.engine->start();
    int frames = 0;
    int parts = 0;
    // Stepping one frame at a time finds the frame of the strike. The cap of 60 ends the loop if
    // the strike never comes, and the range check then fails instead of the test hanging.
    while (level.isHammerProcess && frames < 60) {
        driver->advanceFrames(1);
        ++frames;
    }
    // Counted at once, before the board settles, because the particles last just 33 steps.
    for (const auto& e : level.engine->elements())
        parts += std::dynamic_pointer_cast<menu::HammerStrikePart>(e) != nullptr;
    // With the 16 frames before the pause this makes 32 to 36 unpaused frames, up to 0.6 s at 60 a
    // second; the 120 paused ones don't count.
    EXPECT_GE(frames, 16);
    EXPECT_LE(frames, 20);
    EXPECT_EQ(parts, 18);
    EXPECT_FALSE(level.isTakenHammer);
    driver->runUntilIdle();
    EXPECT_NE(driver->tileNum(2, 2), 0) << "the column fell into the struck cell";
    EXPECT_EQ(level.mittenUsed, 1);
    EXPECT_EQ(data().hammerCount(), 1);
    // The particles live 33 steps, the swing its 53 frames.
    driver->advanceFrames(60);
    for (const auto& e : level.engine->elements()) {
        EXPECT_FALSE(std::dynamic_pointer_cast<menu::HammerStrikePart>(e));
        EXPECT_FALSE(std::dynamic_pointer_cast<menu::HammerAnimation>(e));
    }
}

// An 'L' in the centre keeps one lock after the blow and an 'l' keeps none. The centre row "62225"
// holds three 2s, so a match is counted once the last lock goes, while a remaining lock leaves the
// match count at zero.
TEST_F(BoosterIconsTest, TheHammerOnLocksRemovesOneAndFallsOnlyWhenTheLastGoes) {
    struct Case {
        char cell;
        int locksAfter;
    };
    for (const Case& c : {Case{'L', 1}, Case{'l', 0}}) {
        data().setHammerCount(1);
        std::vector<std::string> cells(5, "00000");
        cells[2][2] = c.cell;
        play(8, cells);
        // The locked tile stands in a line that no settle step has looked at yet.
        driver->setTiles({"23456", "45623", "62225", "23456", "45623"});
        ASSERT_TRUE(driver->arm(Booster::Hammer));
        driver->tap(2, 2);
        EXPECT_FALSE(driver->isIdle()) << "the hammer swings";
        driver->runUntilIdle();
        EXPECT_EQ(driver->lockAt(2, 2), c.locksAfter);
        EXPECT_EQ(loc().matchCount > 0, c.locksAfter == 0) << c.cell;
    }
}

// The refusals come first, each checked by the stock staying at 2, then one spend takes it to 1,
// and last the empty stock. Every refusal is set up alone, so that a failure points at one rule.
TEST_F(BoosterIconsTest, TheTimeIconRefusesAndConfirmsBeforeItSpends) {
    data().setTimeCount(2);
    data().setBomb1Count(1);
    driver->withCountdown = true;
    play(8);
    auto& level = loc();
    auto icon = std::dynamic_pointer_cast<menu::TimeIcon>(level.timeIcon);
    ASSERT_TRUE(icon);
    auto& bar = *level.starProgress;
    // Refused: a bomb armed, under 20 frames, the time out, a refill running.
    ASSERT_TRUE(driver->arm(Booster::Bomb));
    icon->useBonus();
    EXPECT_EQ(data().timeCount(), 2);
    driver->arm(Booster::Bomb);
    // The bomb has been put back by now, so the time left is the sole reason to refuse. 19 lies
    // just under the limit of 20, and 0 and -1 are a time that has run out.
    for (const int left : {19, 0, -1}) {
        bar.index = left;
        icon->useBonus();
        EXPECT_EQ(data().timeCount(), 2) << left;
        EXPECT_FALSE(bar.hasTimeEffect()) << left;
    }
    // A refill under way, in each of its phases: the overlay arriving, the time rising, the
    // overlay leaving (a booster spent then would be lost: the countdown takes no refill).
    bar.index = 300;
    bar.recastTimePercent(0.6);  // to 0.6 F, above 300 on every level of the file
    // The waits add up: one frame into the refill, 40 more, then, for the 0, as many as it takes
    // for _isRecastingProcess to clear. The overlay must still be there at that point, which is
    // the last phase.
    for (const int wait : {1, 40, 0}) {
        if (wait)
            driver->advanceFrames(wait);
        else
            while (bar._isRecastingProcess)
                driver->advanceFrames(1);
        ASSERT_TRUE(bar.hasTimeEffect()) << wait;
        icon->useBonus();
        EXPECT_EQ(data().timeCount(), 2) << wait;
    }
    driver->advanceFrames(120);
    ASSERT_FALSE(bar.hasTimeEffect());
    // Spent: one booster, one continue, the store written, the refill to the full time.
    std::vector<int> closed;
    level.gameMenu->closeTip = [&](int tip) { closed.push_back(tip); };
    // Taken after the refill has gone and just before the spend, so the single write belongs to
    // it. The 100 set next is well above the limit of 20.
    const int before = writes();
    bar.index = 100;
    icon->useBonus();
    EXPECT_EQ(data().timeCount(), 1);
    EXPECT_EQ(level.continuesUsed, 1);
    EXPECT_EQ(writes(), before + 1);
    // The refill aims at oneStarScore(), the full time, whatever was left on the bar.
    EXPECT_EQ(bar.recastTarget(), bar.oneStarScore());
    EXPECT_TRUE(bar.hasTimeEffect());
    EXPECT_EQ(closed, std::vector<int>{13});
    // An empty stock: the shop on tab 5.
    driver->advanceFrames(600);
    data().setTimeCount(0);
    icon->onBtnClick();
    // One entry for the whole test: none of the earlier refusals opened the shop either.
    EXPECT_EQ(shopTabs, std::vector<int>{5});
}

// Level 3 is below the level that unlocks the hammer, yet this icon is available and shows its
// count. It follows the stock until destroy() and then keeps its last text, "5", when the stock
// goes to 6.
TEST_F(BoosterIconsTest, DisplayOnlyIconsShowTheStocksAndIgnoreTaps) {
    play(3);
    data().setHammerCount(4);
    auto icon = menu::BonusIcon::create<menu::MittenIcon>(228, -1, false);
    EXPECT_TRUE(icon->isAvailable());
    EXPECT_EQ(icon->countText(), "4");
    icon->onBtnClick();
    EXPECT_FALSE(loc().isTakenHammer);
    EXPECT_EQ(data().hammerCount(), 4);
    data().setHammerCount(5);
    EXPECT_EQ(icon->countText(), "5");
    icon->destroy();
    data().setHammerCount(6);  // a destroyed icon no longer listens
    EXPECT_EQ(icon->countText(), "5");
}

// The speed is the drawn number times the factor over 4, cut to a whole number: 7 at factor 2
// gives 3.5, so 3, while factor 4 leaves the number as drawn.
TEST(HammerStrikePartSpeed, AtMostFiveUnitsAtScaleTwoAndTenAtFour) {
    struct Case {
        int drawn, factor, speed;
    };
    for (const Case& c : {Case{5, 4, 5}, Case{10, 4, 10}, Case{5, 2, 2}, Case{7, 2, 3},
                          Case{10, 2, 5}}) {
        EXPECT_EQ(menu::HammerStrikePart::speedFor(c.drawn, c.factor), c.speed);
    }
}

}  // namespace
