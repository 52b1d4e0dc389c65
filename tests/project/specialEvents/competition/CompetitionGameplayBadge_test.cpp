/*
 * Checks the score badge that slides in during a level, counts up in steps and leaves, and the
 * controller that feeds it collected tiles. The badge tests run on a simulated clock: a test sets
 * a score, advances the juggler in frames of a sixtieth of a second, then reads the state,
 * position and text reached by that moment. The controller tests first build a competition world
 * and then a controller, because the controller takes its multiplier and event id when it is
 * constructed. Both fixtures set their objects up on top of the screen fixture and release them
 * before it is torn down.
 */
#include "project/specialEvents/competition/CompetitionGameplayBadge.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "Main.h"
#include "platform/core/Clock.h"
#include "platform/display/Sprite.h"
#include "platform/display/TextField.h"
#include "project/app/AppLayers.h"
#include "project/data/AppData.h"
#include "project/location/Tile.h"
#include "project/location/TileFactory.h"
#include "project/screen/ScreenFixture.h"
#include "project/specialEvents/SpecialEventsManager.h"
#include "project/specialEvents/competition/CompetitionGameplayController.h"
#include "project/specialEvents/competition/config/CompetitionSettings.h"
#include "project/specialEvents/competition/managers/CompetitionManager.h"
#include "support/game/CompetitionWorld.h"

namespace {

using project::specialEvents::competition::CompetitionGameplayBadge;
using project::specialEvents::competition::CompetitionGameplayController;
using project::specialEvents::competition::CompetitionManager;
using Badge = CompetitionGameplayBadge;

class BadgeTest : public screen_test::ScreenFixture {
protected:
    // The predicate reads the member running each time the badge asks, so a test can end the
    // iteration by changing that member after the badge exists. The badge starts at zero and off
    // screen, which makes the first setScore of a test trigger a full slide-in.
    void SetUp() override {
        ScreenFixture::SetUp();
        badge = Badge::create([this] { return running; }, true);
        badge->setStateChangeCallback([this](int s) { states.push_back(s); });
        badge->setScoreWithoutAnimation(0);
        badge->content->setX(badge->defaultXPos());
        root->addChild(badge->content);
    }
    void TearDown() override {
        // Several tests have already destroyed the badge, or let it dispose of itself, by the time
        // this runs, so destroy must tolerate repeated calls.
        badge->destroy();
        ScreenFixture::TearDown();
    }
    // Advances the main clock to `t` seconds after the start, frame by frame, noting each text.
    void until(double t) {
        // The small margin absorbs rounding in the summed frame times. Thirty frames of 1/60 may
        // add up to slightly less than 0.5, and without the margin until(0.5) could then run a
        // 31st frame.
        while (elapsed + 1e-9 < t) {
            // The clock moves before elapsed does, so a callback fired inside this call still
            // reads the time at which the frame began.
            juggler->advanceTime(1.0 / 60);
            elapsed += 1.0 / 60;
            if (badge->countText()) {
                const auto text = badge->countText()->text();
                // Only changes are recorded: a text that stays for many frames gives one entry, so
                // the list is the sequence of values the player sees.
                if (texts.empty() || texts.back() != text)
                    texts.push_back(text);
            }
        }
    }
    // Needs an existing count text. Unlike until, it does not check for null.
    std::string shown() const { return badge->countText()->text(); }

    std::shared_ptr<Badge> badge;
    bool running = true;
    double elapsed = 0;
    std::vector<int> states;
    std::vector<std::string> texts;
};

// Raises the target to 150 in three calls before a single frame has run, so the badge has to work
// through 50, 100 and 150 by itself. The test then measures when each phase begins.
TEST_F(BadgeTest, ThreeTilesAtFiftyCountUpPopAndLeaveAfterTheLastPop) {
    for (int n = 1; n <= 3; ++n)
        badge->setScore(50 * n, 50);
    badge->animateOut();  // the turn ends at once: the slide-out waits for the counting

    // When each state began and each step's value was first shown; x on every frame.
    std::vector<std::pair<int, double>> stateTimes;
    // From here on states stays as it was, and each change is stored with its time instead.
    badge->setStateChangeCallback([&](int s) { stateTimes.push_back({s, elapsed}); });
    std::map<std::string, double> firstShown;
    bool leftEarly = false;
    // Each pass runs exactly one frame, so every measured time is exact to about 0.017 s. The
    // limit of 2.5 s leaves room after the expected end at 2.1 s.
    while (elapsed < 2.5) {
        until(elapsed + 1.0 / 60);
        // try_emplace keeps the existing entry, so the time stays that of the first frame in which
        // the value was seen.
        firstShown.try_emplace(shown(), elapsed);
        // While the badge is in the visible state its x must equal the resting position exactly. A
        // slide that began before the counting was over would show up here.
        if (badge->state() == Badge::state_visible && badge->content->x() != badge->shownXPos())
            leftEarly = true;
    }
    EXPECT_FALSE(leftEarly);
    // A fatal check, since the lines below index three entries.
    ASSERT_EQ(stateTimes.size(), 3u);  // sliding in began before the callback was replaced
    EXPECT_EQ(stateTimes[0].first, Badge::state_visible);
    EXPECT_EQ(stateTimes[1].first, Badge::state_anim_out);
    EXPECT_EQ(stateTimes[2].first, Badge::state_hided);

    // The nominal times: in 0.2 s after 0.2 s, count 0.3 s later, a step each 0.3 s (0.28 s
    // of run-up in it), out 0.3 s after the last pop in 0.2 s. Each chained tween may start up
    // to a frame late.
    const double tolerance = 0.15;
    struct Expect {
        const char* what;
        double actual, nominal;
    };
    // The sums behind the figures: 0.2 + 0.2 + 0.3 gives 0.7 for the start of counting, 0.28 of
    // run-up gives 0.98 for the 50, and each further step adds 0.3. The leaving state covers both
    // the wait and the slide, so the end comes 0.3 + 0.2 after 1.6, at 2.1. A value that never
    // appeared reads as time 0 from the map and fails its row.
    const Expect expects[] = {
        {"counting starts", stateTimes[0].second, 0.7},  {"50 shown", firstShown["50"], 0.98},
        {"100 shown", firstShown["100"], 1.28},          {"150 shown", firstShown["150"], 1.58},
        {"slide-out starts", stateTimes[1].second, 1.6}, {"off screen", stateTimes[2].second, 2.1},
    };
    for (const auto& e : expects)
        EXPECT_NEAR(e.actual, e.nominal, tolerance) << e.what;
    // Differences between two steps leave out the delay gathered before the first one, so they can
    // be held to 0.05 s instead of 0.15 s.
    EXPECT_NEAR(firstShown["100"] - firstShown["50"], 0.3, 0.05);
    EXPECT_NEAR(firstShown["150"] - firstShown["100"], 0.3, 0.05);
    EXPECT_NEAR(stateTimes[2].second - stateTimes[1].second, 0.5, 0.05);
    EXPECT_DOUBLE_EQ(badge->content->x(), badge->defaultXPos());

    // Every value ran up through whole numbers, never down, and stopped at each step.
    std::vector<int> values;
    for (const auto& t : texts)
        values.push_back(std::stoi(t));
    // The list holds no equal neighbours, so being sorted means that the count rose with every
    // change.
    EXPECT_TRUE(std::is_sorted(values.begin(), values.end()));
    for (int v : {0, 50, 100, 150})
        EXPECT_NE(std::find(values.begin(), values.end(), v), values.end()) << v;
    // The four stopping values alone would give only four entries. More than ten proves that
    // numbers in between were shown too.
    EXPECT_GT(values.size(), 10u);
}

// Follows the scale of the text holder through a single step to find how high the pop goes and
// when it peaks.
TEST_F(BadgeTest, EachStepPopsTheCount) {
    badge->setScore(14, 14);
    // The limit of two seconds ends the loop if the badge never arrives, and the assertion below
    // then reports it.
    while (badge->state() != Badge::state_visible && elapsed < 2)
        until(elapsed + 1.0 / 60);
    ASSERT_EQ(badge->state(), Badge::state_visible);
    double top = 0;
    const double began = elapsed;
    double topAt = 0;
    // A step takes 0.3 s, so a window of 0.4 s holds the whole pop and its return to normal size.
    while (elapsed < began + 0.4) {
        until(elapsed + 1.0 / 60);
        if (badge->textHolder()->scaleX() > top) {
            top = badge->textHolder()->scaleX();
            topAt = elapsed - began;
        }
    }
    EXPECT_NEAR(top, Badge::POP_SCALE, 0.03);
    EXPECT_NEAR(topAt, 0.1, 0.04);
    EXPECT_DOUBLE_EQ(badge->textHolder()->scaleX(), 1.0);
    EXPECT_FALSE(badge->isCounting());
    EXPECT_EQ(shown(), "14");
    EXPECT_EQ(badge->state(), Badge::state_visible);  // no turn end yet: it stays
}

// A step is kept when it is positive and divides the distance to the target; otherwise the whole
// distance is taken at once. From 0 to 7 by 5 gives 7, from 0 to 30 by 0 or -5 gives 30, while
// from 40 to 42 by 1 stays 1 and needs two steps.
TEST_F(BadgeTest, TheStepOfANewTarget) {
    struct Case {
        int shown, to, step, expected;
    };
    const Case cases[] = {
        {0, 150, 50, 50}, {0, 7, 5, 7},    {0, 25, 25, 25}, {100, 150, 50, 50},
        {0, 30, 0, 30},   {0, 30, -5, 30}, {40, 42, 1, 1},  {10, 24, 14, 14},
    };
    for (const auto& c : cases) {
        running = false;  // no slide-in: only the target and the step are looked at
        // Puts the shown count at the row's starting value, since the step depends on the distance
        // from there and not on the target alone.
        badge->setScoreWithoutAnimation(c.shown);
        badge->setScore(c.to, c.step);
        EXPECT_EQ(badge->step(), c.expected) << c.shown << " -> " << c.to << " by " << c.step;
        EXPECT_EQ(badge->targetCount(), c.to);
    }
}

// Counting starts at about 0.7 s, and a step with the usual run-up would reach its value only at
// about 0.98 s. Seeing the 1 at 0.75 s shows that a step of one skips the run-up.
TEST_F(BadgeTest, AStepOfOneIsShownAtOnce) {
    badge->setScore(1, 1);
    until(0.75);
    EXPECT_EQ(shown(), "1");
}

TEST_F(BadgeTest, AnIdleBadgeLeavesThreeTenthsAfterTheTurnEnds) {
    badge->setScore(14, 14);
    // The single step is over at about 1.0 s, so at 1.2 s the badge stands idle and no counting is
    // left to hold back its leaving.
    until(1.2);
    ASSERT_EQ(badge->state(), Badge::state_visible);
    ASSERT_FALSE(badge->isCounting());
    int called = 0;
    badge->animateOut([&] { ++called; });
    EXPECT_EQ(badge->state(), Badge::state_anim_out);
    // The leaving state begins at once, but the badge stands still for 0.3 s. At 0.28 s it must
    // not have moved; the slide then takes 0.2 s, so by 0.55 s it is gone and the callback has
    // run.
    until(1.2 + 0.28);
    EXPECT_DOUBLE_EQ(badge->content->x(), badge->shownXPos());
    EXPECT_EQ(called, 0);
    until(1.2 + 0.55);
    EXPECT_EQ(badge->state(), Badge::state_hided);
    EXPECT_EQ(called, 1);
    // Off screen already: the callback runs at once.
    badge->animateOut([&] { ++called; });
    EXPECT_EQ(called, 2);
}

TEST_F(BadgeTest, ANewTargetWhileLeavingComesBackIn) {
    badge->setScore(14, 14);
    until(1.2);
    badge->animateOut();
    // This is 0.25 s after animateOut, still inside the wait of 0.3 s, so the new score interrupts
    // a badge that is leaving by state but has not moved yet.
    until(1.45);
    badge->setScore(28, 14);
    EXPECT_EQ(badge->state(), Badge::state_anim_in);
    // Leaves 1.15 s, enough for a complete entrance and one more step. A slide-out surviving from
    // the first animateOut would have hidden the badge by now.
    until(2.6);
    EXPECT_EQ(shown(), "28");
    EXPECT_EQ(badge->state(), Badge::state_visible);
}

// With the predicate false, a score must neither start the slide-in nor the counting, and no state
// change may be reported.
TEST_F(BadgeTest, NoSlideInOnceTheIterationOfTheLevelEnded) {
    running = false;
    badge->setScore(50, 50);
    until(1.5);
    EXPECT_EQ(badge->state(), Badge::state_hided);
    EXPECT_EQ(shown(), "0");
    EXPECT_TRUE(states.empty());
}

// The closing animation takes the badge over for good: it moves to the dialog layer above a
// dimming sheet, grows at the centre, disposes of itself and only then calls back. Calls to
// animateOut or setScore made meanwhile have no effect.
TEST_F(BadgeTest, TheFlourishDimsFliesToTheCentreAndOpensTheDialogLate) {
    badge->setScore(50, 50);
    until(1.2);
    int completed = 0;
    badge->animateOnComplete([&] { ++completed; });
    const auto start = elapsed;
    ASSERT_TRUE(badge->dimming());
    EXPECT_EQ(badge->dimming()->parent(), app().layers->dialog.get());
    EXPECT_EQ(badge->content->parent(), app().layers->dialog.get());
    int outCalls = 0;
    badge->animateOut([&] { ++outCalls; });
    badge->setScore(100, 50);
    until(start + 0.35);
    EXPECT_NEAR(badge->dimming()->alpha(), 0.7, 1e-6);
    // The flight is over by now. The resting place is 100 adapted units above the middle of the
    // stage, at 1.3 times the normal size.
    until(start + 1.05);
    EXPECT_NEAR(badge->content->x(), Main::stageWidth / 2, 1e-6);
    EXPECT_NEAR(badge->content->y(),
                Main::stageHeight / 2 - project::location::QuickView::adapt(100), 1e-6);
    EXPECT_NEAR(badge->content->scaleX(), 1.3, 1e-6);
    EXPECT_EQ(shown(), "50");  // the count it showed stays
    // The badge is disposed of and the layer is empty before the completion callback runs. The
    // callback therefore has to outlive the badge and may not rely on it.
    until(start + 3.1);
    EXPECT_TRUE(badge->isDisposed);
    EXPECT_EQ(app().layers->dialog->numChildren(), 0);
    EXPECT_EQ(completed, 0);
    until(start + 3.35);
    EXPECT_EQ(completed, 1);
    EXPECT_EQ(outCalls, 0);
}

TEST_F(BadgeTest, DestroyedWhileWaitingToCountDoesNothingLater) {
    badge->setScore(50, 50);
    // The slide ends at about 0.4 s and counting starts at about 0.7 s, so the badge is destroyed
    // in the pause between them. The visible state has not been reported at that point.
    until(0.5);  // slid in; the first count is due
    badge->destroy();
    badge->destroy();
    until(1.5);
    EXPECT_TRUE(states == std::vector<int>{Badge::state_anim_in});
    // An empty juggler shows that destroy took every pending tween and delayed call with it.
    EXPECT_EQ(juggler->size(), 0u);
}

// The second argument of create picks the side. Both badges rest the same inset from their own
// edge and start beyond it, at a negative x on the left and past the stage width on the right.
TEST_F(BadgeTest, OnTheLeftItComesInFromTheLeftEdge) {
    auto left = Badge::create([] { return true; }, false);
    EXPECT_LT(left->defaultXPos(), 0);
    EXPECT_DOUBLE_EQ(left->shownXPos(), project::location::QuickView::adapt(Badge::EDGE_INSET));
    EXPECT_GT(badge->defaultXPos(), Main::stageWidth);
    EXPECT_DOUBLE_EQ(badge->shownXPos(),
                     Main::stageWidth - project::location::QuickView::adapt(Badge::EDGE_INSET));
    left->destroy();
}

// ---- the level's counter -------------------------------------------------------------------
class GameplayControllerTest : public screen_test::ScreenFixture {
protected:
    // The application's data and events manager are put in place before the competition is made.
    // The tests rely on the values given here: event 7, whose id the controller must report, and
    // kind 3, whose tiles count.
    void SetUp() override {
        ScreenFixture::SetUp();
        app().data = std::make_shared<project::data::AppData>();
        app().eventsManager = std::make_shared<project::specialEvents::SpecialEventsManager>();
        competition = support::game::CompetitionWorld::make(
            {.startLevel = 0, .eventId = 7, .elementType = 3, .joined = true});
    }
    void TearDown() override {
        // The preset time is static and would carry over into later tests. The value -1 switches
        // it off.
        project::specialEvents::competition::config::CompetitionSettings::PresetTime = -1;
        app().eventsManager.reset();
        ScreenFixture::TearDown();
    }
    std::shared_ptr<project::location::Tile> tile(int num, int lock = 0) {
        auto t = std::make_shared<project::location::Tile>(0, 0, num, false);
        if (lock)
            t->setLockNum(lock);
        return t;
    }
    std::shared_ptr<CompetitionManager> competition;
};

// The count is the number of unlocked tiles of the event's kind times a multiplier: 50 on the
// first try at the next new level, 14 on the second, 1 on a level already won. Three matching
// tiles on a first try give 3 * 50 = 150.
TEST_F(GameplayControllerTest, CountsFreeTilesOfTheKindTimesTheMultiplierOfTheStart) {
    struct Case {
        const char* name;
        int maxDone, level, tries;               // tries: starts of the next new level so far
        std::vector<std::pair<int, int>> tiles;  // tile kind, lock
        int collected, count;
    };
    const Case cases[] = {
        {"three of the kind on a first try", 10, 11, 0, {{3, 0}, {3, 0}, {3, 0}}, 3, 150},
        {"a locked one is not counted, second try", 10, 11, 1, {{3, 1}, {3, 0}}, 1, 14},
        {"another kind is not counted, a won level", 10, 4, 0, {{2, 0}, {4, 0}, {3, 0}}, 1, 1},
    };
    auto& data = *app().data;
    for (const auto& c : cases) {
        // All three values must be set before the controller is built, since it works out the
        // multiplier from them in its constructor.
        data.setMaxDoneLevel(c.maxDone);
        data.maxDonePlayCount = c.tries;
        data.levelNum = c.level;
        auto controller = std::make_shared<CompetitionGameplayController>();
        // Level 10 counts as won, so a multiplier read late would turn the first row's 150 into 3.
        data.levelNum = c.maxDone;  // fixed at the start: a later change does not count
        for (const auto& [num, lock] : c.tiles)
            controller->gather(tile(num, lock));
        // A null tile is ignored and leaves both totals as they are.
        controller->gather(nullptr);
        EXPECT_EQ(controller->collectedTiles(), c.collected) << c.name;
        EXPECT_EQ(controller->currentCount(), c.count) << c.name;
        EXPECT_EQ(controller->currentBadge()->targetCount(), c.count) << c.name;
        EXPECT_EQ(controller->activeTileName(), project::location::TileFactory::getTileStrByNum(3));
        controller->destroy();
        EXPECT_FALSE(controller->currentBadge());
    }
}

TEST_F(GameplayControllerTest, TheSameIterationMustStillRun) {
    using project::specialEvents::competition::config::CompetitionSettings;
    // Built while event 7 runs and kept for all rows, so each row compares the id remembered here
    // with whatever the manager holds by then.
    auto controller = std::make_shared<CompetitionGameplayController>();
    EXPECT_EQ(controller->eventIdAtStart(), "7");
    struct Case {
        const char* name;
        int eventId;           // the iteration the manager holds; -1: none
        std::int64_t fromEnd;  // now, from the held iteration's end
        bool same;
    };
    const Case cases[] = {
        {"a millisecond left", 7, -1, true}, {"ends now", 7, 0, false}, {"ended", 7, 5, false},
        {"another iteration", 8, -1, false}, {"none", -1, -1, false},
    };
    for (const auto& c : cases) {
        // Clears the time fixed by the previous row, so that the next world is not set up under
        // it.
        CompetitionSettings::PresetTime = -1;
        const auto m =
            c.eventId >= 0
                ? support::game::CompetitionWorld::make(
                      {.startLevel = 0, .eventId = c.eventId, .elementType = 3, .joined = true})
                : support::game::CompetitionWorld::make({.startLevel = 0, .confirmed = false});
        const auto& held = m->configManager()->config();
        // Without a held iteration there is no end to measure from, and the current time stands in
        // so that the row still has a valid clock value.
        const std::int64_t end = held ? *held->endAt : platform::core::Clock::device().nowMs();
        // The end itself is excluded: at end - 1 ms the iteration still runs, at end + 0 it is
        // over.
        CompetitionSettings::PresetTime = end + c.fromEnd;
        EXPECT_EQ(controller->isSameEventStillHappening(), c.same) << c.name;
    }
    // Once ended, the badge no longer comes in.
    controller->collectTiles(2);
    EXPECT_EQ(controller->currentBadge()->state(), Badge::state_hided);
    controller->destroy();
}

// A fresh controller places its badge at the off-screen position of the chosen side with a count
// of zero, and hiding works on the badge's content.
TEST_F(GameplayControllerTest, TheBadgeStandsOffScreenOnTheTimeBarsSide) {
    for (bool right : {true, false}) {
        app().data->isTimeRight = right;
        auto controller = std::make_shared<CompetitionGameplayController>();
        EXPECT_DOUBLE_EQ(controller->badgeX(), controller->currentBadge()->defaultXPos());
        EXPECT_DOUBLE_EQ(controller->badgeY(), project::location::QuickView::adapt(270));
        EXPECT_EQ(controller->currentBadge()->shownCount(), 0);
        controller->setBadgeVisible(false);
        EXPECT_FALSE(controller->currentBadge()->content->visible());
        controller->destroy();
    }
}

}  // namespace
