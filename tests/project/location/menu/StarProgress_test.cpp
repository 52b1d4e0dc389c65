// The countdown in a built level: thresholds, the ten-second badge, the refill and its overlay,
// and the hand-off of the time-out to the board's settle step.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "orrinFramework/motion/MainJuggler.h"
#include "platform/display/Sprite.h"
#include "project/data/LevelData.h"
#include "project/location/BoardFixture.h"
#include "project/location/LevelLayers.h"
#include "project/location/menu/GameMenu.h"
#include "project/location/menu/StarProgress.h"
#include "project/location/tips/TipManager.h"
#include "project/location/menu/TimeEffect.h"

namespace {

using project::location::GameLocation;
using project::location::menu::StarProgress;
using project::location::menu::TimeEffect;

// A still 3 x 3 board (no line), played as level `num` with a three-star time of 5 s (T3 = 300,
// F = 630).
// A bomb in the middle: the board has a move, so no reshuffle keeps it busy.
const std::vector<std::string> STILL = {"1, 1, 1", "1, 8, 1", "1, 1, 1"};

class StarProgressTest : public board_test::BoardFixture {
protected:
    GameLocation& play(int num) {
        holdLevels(board_test::levelXml(num, 5, STILL));
        auto& level = start(num);
        // The start tip of levels 1 to 8 holds the countdown: these tests are about the
        // countdown alone.
        if (level.tipManager) {
            level.tipManager->destroy();
            level.tipManager.reset();
            if (level.starProgress)
                level.starProgress->isActive = true;
        }
        // Nor does the time tip show (a test that wants it sets its own hook).
        if (level.starProgress)
            level.starProgress->showTip13 = nullptr;
        // A board without a line, so the settle step never finds a match.
        return level;
    }
    StarProgress& bar() { return *GameLocation::instance()->starProgress; }
    // Steps until the refill has started raising the time (the overlay has arrived).
    int stepUntilRefilling(int limit = 200) {
        int n = 0;
        while (!bar()._isRecastingProcess && n < limit) {
            step();
            ++n;
        }
        return n;
    }
    // Steps until the overlay has gone.
    int stepUntilEffectGone(int limit = 2000) {
        int n = 0;
        while (bar().hasTimeEffect() && n < limit) {
            step();
            ++n;
        }
        return n;
    }
};

TEST_F(StarProgressTest, ThresholdsOfAFiveSecondLevel) {
    struct Case {
        int level;
        int helperBelow;  // -1: never
        int tip13Below;
    };
    for (const Case& c : {Case{8, 126, 315}, Case{12, 126, 315}, Case{7, -1, -1}}) {
        SCOPED_TRACE(c.level);
        data->wasHelperTip = false;
        data->wasTip13 = false;
        auto& level = play(c.level);
        auto& countdown = bar();
        ASSERT_EQ(countdown.oneStarScore(), 630);
        int helperAt = -1, tip13At = -1, badgeFirstAt = -1;
        std::vector<std::pair<int, int>> offs;
        countdown.onStarOff = [&](int star) { offs.emplace_back(star, countdown.index); };
        level.helperTipEvent->addListener([&] {
            if (helperAt == -1)
                helperAt = countdown.index;
        });
        countdown.showTip13 = [&] {
            if (tip13At == -1)
                tip13At = countdown.index;
        };
        while (!countdown.timeIsOut) {
            step();
            if (badgeFirstAt == -1 && countdown.isBadgeShown())
                badgeFirstAt = countdown.index;
        }
        // Raised in the step that starts below the share, before that step counts.
        EXPECT_EQ(helperAt, c.helperBelow < 0 ? -1 : c.helperBelow - 1);
        EXPECT_EQ(tip13At, c.tip13Below < 0 ? -1 : c.tip13Below - 1);
        EXPECT_EQ(badgeFirstAt, 599);
        ASSERT_EQ(offs.size(), 3u);
        EXPECT_EQ(offs[0], std::make_pair(3, 329));
        EXPECT_EQ(offs[1], std::make_pair(2, 164));
        EXPECT_EQ(offs[2], std::make_pair(1, 0));
        EXPECT_TRUE(countdown.isStarGrey(1) && countdown.isStarGrey(2) && countdown.isStarGrey(3));
        EXPECT_FALSE(countdown.isBadgeShown()) << "the time-out takes the badge away";
        GameLocation::destroyInstance();
    }
}

TEST_F(StarProgressTest, TheBadgeShowsTheSecondsLeftRoundedUpAndBlinksOnTheLevelClock) {
    play(5);
    auto& countdown = bar();
    countdown.index = 600;
    step();
    ASSERT_TRUE(countdown.isBadgeShown());
    struct Case {
        int index;  // before the step, which counts one down first
        const char* shown;
    };
    for (const Case& c : {Case{600, "10"}, Case{541, "9"}, Case{540, "9"}, Case{62, "2"},
                          Case{61, "1"}, Case{1, "0"}}) {
        countdown.index = c.index;
        step();
        EXPECT_EQ(countdown.badgeText(), c.shown) << c.index;
    }
    // The blink runs on the level clock: detached, the badge keeps its alpha.
    countdown.index = 300;
    step(10);
    auto* level = GameLocation::instance();
    orrinFramework::motion::MainJuggler::get().remove(level->levelClock.get());
    const double before = countdown.badge()->alpha();
    ASSERT_GT(before, 0);
    ASSERT_LT(before, 1) << "half way through a blink";
    juggler->advanceTime(0.2);
    EXPECT_EQ(countdown.badge()->alpha(), before);
    orrinFramework::motion::MainJuggler::get().add(level->levelClock);
    juggler->advanceTime(0.1);
    EXPECT_NE(countdown.badge()->alpha(), before);
    // No badge while the countdown is held.
    countdown.isActive = false;
    level->engine->step();
    EXPECT_FALSE(countdown.isBadgeShown());
}

TEST_F(StarProgressTest, RefillsToTheTargetNeverByIt) {
    struct Case {
        const char* name;
        int start;     // frames left when asked (-1: timed out)
        bool booster;  // the time booster's refill, else the reward's with `share`
        double share;
        int target;
        int raisingSteps;
        int end;
    };
    for (const Case& c : {
             Case{"booster after the time-out", -1, true, 0, 630, 316, 631},
             Case{"booster with time left", 400, true, 0, 630, 115, 630},
             Case{"reward above 1", -1, false, 1.7, 630, 316, 631},
             Case{"reward of 0 after the time-out", -1, false, 0, 0, 1, 1},
             Case{"reward below 0", -1, false, -3, 0, 1, 1},
             Case{"target already passed", 500, false, 0.5, 315, 0, 500},
             Case{"half way", 100, false, 0.5, 315, 108, 316},
         }) {
        SCOPED_TRACE(c.name);
        auto& level = play(9);
        auto& countdown = bar();
        if (c.start < 0) {
            countdown.index = 0;
            step();
            ASSERT_TRUE(countdown.timeIsOut);
            level.isPreDefeated = false;
        } else {
            countdown.index = c.start;
        }
        if (c.booster)
            countdown.recastTime();
        else
            countdown.recastTimePercent(c.share);
        EXPECT_EQ(countdown.recastTarget(), c.target);
        EXPECT_TRUE(countdown.isFrozen());
        const int before = countdown.index;
        // Frozen until the overlay has arrived (0.5 s of the main clock).
        const int waited = stepUntilRefilling();
        EXPECT_GE(waited, 29);
        EXPECT_LE(waited, 32);
        EXPECT_EQ(countdown.index, before) << "nothing counted while the overlay arrived";
        EXPECT_FALSE(countdown.timeIsOut);
        EXPECT_EQ(countdown.recastStep(), 2);
        int raising = 0;
        while (countdown._isRecastingProcess) {
            const int was = countdown.index;
            step();
            raising += countdown.index > was;
        }
        EXPECT_EQ(raising, c.raisingSteps);
        EXPECT_EQ(countdown.index, c.end);
        EXPECT_TRUE(countdown.isFrozen()) << "frozen while the overlay leaves";
        const int leaving = stepUntilEffectGone();
        EXPECT_GE(leaving, 29);
        EXPECT_LE(leaving, 32);
        EXPECT_FALSE(countdown.isFrozen());
        EXPECT_EQ(countdown.index, c.end);
        step();
        EXPECT_EQ(countdown.index, c.end - 1) << "counting again";
        EXPECT_EQ(countdown.starCount, c.end > 330 ? 3 : c.end > 165 ? 2 : c.end > 0 ? 1 : 0);
        GameLocation::destroyInstance();
    }
}

TEST_F(StarProgressTest, ASecondRefillIsIgnoredWhileTheOverlayIsPresent) {
    play(9);
    auto& countdown = bar();
    countdown.index = 100;
    countdown.recastTimePercent(0.2);  // target 126
    const auto overlays = [] {
        int n = 0;
        for (const auto& e : GameLocation::instance()->engine->elements())
            n += std::dynamic_pointer_cast<TimeEffect>(e) != nullptr;
        return n;
    };
    for (int phase = 0; phase < 3; ++phase) {
        countdown.recastTime();
        countdown.recastTimePercent(1);
        EXPECT_EQ(countdown.recastTarget(), 126) << phase;
        EXPECT_EQ(overlays(), 1) << phase;
        if (phase == 0)
            stepUntilRefilling();
        else if (phase == 1)
            while (countdown._isRecastingProcess)
                step();
    }
    EXPECT_EQ(countdown.index, 126);
    stepUntilEffectGone();
    countdown.recastTime();
    EXPECT_EQ(countdown.recastTarget(), 630) << "once the overlay has gone a refill is taken";
}

TEST_F(StarProgressTest, TheRefillStepIsAtLeastOneFrame) {
    struct Case {
        int full;
        double unit;
        int step;
    };
    for (const Case& c : {Case{630, 1, 2}, Case{630, 0.5, 3}, Case{808, 1, 2}, Case{1212, 1, 3},
                          Case{202, 1, 1}, Case{201, 1, 1}, Case{0, 1, 1}, Case{100, 0.5, 1},
                          Case{2000, 1, 5}}) {
        EXPECT_EQ(StarProgress::recastStepFor(c.full, c.unit), c.step) << c.full << " " << c.unit;
    }
    // A full time below 202 frames still ends its refill.
    data->editingLevelData = std::make_shared<project::data::EditingLevelData>();
    data->editingLevelData->treeStarTime = 1;  // seconds: F = 2.1 x 60 = 126 frames
    data->levelServerID = 9;                     // a test play of the held level 9
    play(9);
    auto& countdown = bar();
    ASSERT_EQ(countdown.oneStarScore(), 126);
    countdown.index = 0;
    step();
    countdown.recastTime();
    stepUntilRefilling();
    int n = 0;
    while (countdown._isRecastingProcess && n < 1000) {
        step();
        ++n;
    }
    EXPECT_EQ(n, 128);  // 127 steps of 1 from -1 to 126, then the end
    EXPECT_EQ(countdown.index, 126);
    data->editingLevelData.reset();
}

TEST_F(StarProgressTest, TheOverlayArrivesThroughAPauseButTheBarFillsOnlyAfterIt) {
    auto& level = play(9);
    auto& countdown = bar();
    countdown.index = 50;
    countdown.recastTime();
    // The level paused: its clock detached, its engine not stepped.
    orrinFramework::motion::MainJuggler::get().remove(level.levelClock.get());
    auto effect = std::dynamic_pointer_cast<TimeEffect>(level.engine->elements().back());
    ASSERT_TRUE(effect);
    for (int k = 0; k < 40; ++k)
        juggler->advanceTime(1.0 / 60);
    EXPECT_TRUE(effect->isAppeared());
    EXPECT_EQ(countdown.index, 50);
    orrinFramework::motion::MainJuggler::get().add(level.levelClock);
    step();
    EXPECT_EQ(countdown.index, 52);
}

TEST_F(StarProgressTest, TheOverlayLeavesTheBarsColumnFreeAndBlocksTheBoardOnBothSides) {
    for (const bool right : {true, false}) {
        SCOPED_TRACE(right ? "timer right" : "timer left");
        data->isTimeRight = right;
        auto& level = play(9);
        auto& countdown = bar();
        countdown.recastTime();
        auto effect = std::dynamic_pointer_cast<TimeEffect>(level.engine->elements().back());
        ASSERT_TRUE(effect);
        const auto column = countdown.column();
        EXPECT_NEAR(column.right - column.left, 72, 0.5);
        EXPECT_NEAR(column.bottom, 1344, 0.5);
        EXPECT_NEAR(column.left, right ? 2048 - 92 : 10, 0.5);
        const auto isShade = [&](double x, double y) {
            auto* hit = stage->hitTest({x, y});
            return hit && hit->parent() == effect->backdrop().get();
        };
        const double mid = (column.left + column.right) / 2;
        EXPECT_FALSE(isShade(mid, 50));
        EXPECT_FALSE(isShade(mid, column.bottom - 5));
        EXPECT_TRUE(isShade(mid, column.bottom + 5));
        const auto board = level.layers->tile->localToGlobal({10, 10});
        EXPECT_TRUE(isShade(board.x, board.y));
        EXPECT_TRUE(isShade(column.left - 5, 50));
        EXPECT_TRUE(isShade(column.right + 5, 50));
        GameLocation::destroyInstance();
    }
    data->isTimeRight = true;
}

TEST_F(StarProgressTest, ATimeOutWhileTheBoardIsBusyOpensTheOfferOnceItSettles) {
    auto& level = play(9);
    int offers = 0;
    level.preDefeatedEvent->addListener([&] { ++offers; });
    level.isFallingProcess = true;
    bar().index = 0;
    step();
    EXPECT_TRUE(bar().timeIsOut);
    EXPECT_EQ(offers, 0) << "the board is busy";
    level.isFallingProcess = false;
    level.checkOnAllTilesAreRightPlaces();
    EXPECT_EQ(offers, 1);
    // During a refill the settle step opens nothing.
    GameLocation::destroyInstance();
    auto& again = play(9);
    int later = 0;
    again.preDefeatedEvent->addListener([&] { ++later; });
    again.isFallingProcess = true;
    bar().index = 0;
    step();
    bar().recastTime();
    stepUntilRefilling();
    bar().timeIsOut = true;  // as if the settle step came in the refill's first step
    again.isFallingProcess = false;
    again.checkOnAllTilesAreRightPlaces();
    EXPECT_EQ(later, 0);
}

}  // namespace
