// The gift quest's own end dialogs and its small dialogs around a quest level: the complete
// dialog (what it records, the one flight of the key, the way back to the map), the defeat, the
// welcome, the level-not-available countdown, the pre-defeat exit, the tip banner, and the key's
// flight on its curve.
//
// Sections: fixture; complete dialog; key flight; defeat; small dialogs; tip banner.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "Main.h"
#include "RandomUtil.h"
#include "platform/core/DateText.h"
#include "platform/core/TimeZone.h"
#include "platform/display/Sprite.h"
#include "platform/tween/PropertyTweener.h"
#include "platform/tween/ThroughPointsCurve.h"
#include "project/buttons/LargeButton.h"
#include "project/dialog/levelEnd/LevelEndFixture.h"
#include "project/location/WinDataCalculator.h"
#include "project/managers/statistic/TodayCounts.h"
#include "project/screen/LevelScreenDialogs.h"
#include "project/screen/levelPack/LevelPack.h"
#include "project/specialEvents/general/TimerElement.h"
#include "project/specialEvents/xmasGift/KeysCounter.h"
#include "project/specialEvents/xmasGift/NotEnoughKeysDialog.h"
#include "project/specialEvents/xmasGift/SantaQuestDefeatDialog.h"
#include "project/specialEvents/xmasGift/SantaQuestEventManager.h"
#include "project/specialEvents/xmasGift/SantaQuestLevelNotAvailableDialog.h"
#include "project/specialEvents/xmasGift/SantaQuestPreDefeatExitDialog.h"
#include "project/specialEvents/xmasGift/SantaQuestWelcomeDialog.h"
#include "project/specialEvents/xmasGift/XmasGiftVaseTipDialog.h"
#include "project/specialEvents/xmasGift/complete/EventCompleteDialog.h"
#include "project/specialEvents/xmasGift/complete/FlyingElement.h"
#include "project/specialEvents/xmasGift/complete/KeyAnimationElement.h"
#include "project/specialEvents/xmasGift/complete/KeyFlyingElement.h"
#include "project/specialEvents/xmasGift/complete/TextContaiterElement.h"
#include "project/specialEvents/xmasGift/data/SantaEventData.h"

namespace {

using nlohmann::json;
using platform::core::DateText;
using platform::tween::PropertyTweener;
using project::screen::LevelScreenDialogs;
using project::screen::levelPack::LevelPack;
using project::specialEvents::xmasGift::NotEnoughKeysDialog;
using project::specialEvents::xmasGift::SantaQuestDefeatDialog;
using project::specialEvents::xmasGift::SantaQuestEventManager;
using project::specialEvents::xmasGift::SantaQuestLevelNotAvailableDialog;
using project::specialEvents::xmasGift::SantaQuestPreDefeatExitDialog;
using project::specialEvents::xmasGift::SantaQuestWelcomeDialog;
using project::specialEvents::xmasGift::XmasGiftVaseTipDialog;
using project::specialEvents::xmasGift::complete::EventCompleteDialog;
using project::specialEvents::xmasGift::complete::FlyingElement;
using project::specialEvents::xmasGift::complete::KeyFlyingElement;
using project::specialEvents::xmasGift::data::EventLevelData;
using project::specialEvents::xmasGift::data::SantaEventData;
using project::specialEvents::xmasGift::data::SantaQuestSavableData;
using Point = platform::display::Point;

constexpr std::int64_t HOUR = 3'600'000;

// ---- fixture -------------------------------------------------------------------------------
class GiftQuestDialogsTest : public level_end_test::LevelEndFixture {
protected:
    // The configuration and the flight speed are statics shared by all tests, so their values are
    // kept here and put back in TearDown. The fixed zone keeps the local time texts written into
    // the record independent of the machine.
    void SetUp() override {
        LevelEndFixture::SetUp();
        platform::core::TimeZone::setFixed(0);
        keptConfig = Main::SantaEventConfig;
        keptSpeed = FlyingElement::SPEED;
        manager = std::make_shared<SantaQuestEventManager>();
        useManager(std::make_shared<SantaQuestEventManager>());
        app().data->santaQuestEventData = std::make_shared<SantaQuestSavableData>();
        LevelScreenDialogs::current().gameState = [] { return 1; };
    }
    // Puts the statics back and drops the random source, which may hold a reference to a test's
    // local variable. Leftover tweens are removed so that none runs on into the next test, and the
    // base fixture goes last.
    void TearDown() override {
        RandomUtil::setSource(nullptr);
        FlyingElement::SPEED = keptSpeed;
        Main::SantaEventConfig = keptConfig;
        platform::core::TimeZone::setFixed(std::nullopt);
        PropertyTweener::shared().removeAll();
        LevelEndFixture::TearDown();
    }
    // A running event (started an hour ago, 12 h long) whose slot 0 was started `tries` times,
    // the last try marked as the one in play.
    void event(int tries = 1, int keys = 2) {
        // The times count in hours: with a start one hour ago and a duration of 12, eleven hours
        // remain. A single level id gives the tests slot 0 to work with, and levels_delay makes a
        // played slot wait two hours.
        Main::SantaEventConfig = {{"name", "quest"},
                                  {"startTime", DateText::localIso(clock->nowMs() - HOUR)},
                                  {"duration", 12},
                                  {"delay", 12},
                                  {"availableFromLevel", 10},
                                  {"levelsId", {101}},
                                  {"freeGift", {{{"name", "hammer"}, {"count", 1}}}},
                                  {"levels_delay", 2},
                                  {"level_repeats", 3},
                                  {"chests_delay", 24}};
        // The order matters: the refresh makes the current event from the configuration, and the
        // record's slots must exist before the edits below. A failed ASSERT in this helper returns
        // from the helper only, and the calling test carries on.
        manager->refreshEventDataFromConfig();
        ASSERT_TRUE(manager->CurrentEvent());
        manager->CurrentEvent()->updateData();
        manager->CurrentEvent()->CheckIteration();
        auto& r = record();
        ASSERT_FALSE(r.levelsData.empty());
        r.levelsData[0].playCount = tries;
        r.levelsData[0].lastPlayTime = DateText::localIso(clock->nowMs());
        // The last played slot is found by this index. Tests set it to -1 afterwards to get a
        // running event without a slot in play.
        r.lastPlayedEventLevelIndex = r.levelsData[0].levelIndx;
        r.goldKeysCount = keys;
        r.isSantaQuestLevelLaunched = true;
    }
    // Looks the record up on each call, so it stays right after a test replaces the application's
    // data. A reference kept across such a replacement would not.
    SantaQuestSavableData& record() { return *app().data->santaQuestEventData; }
    // The gift quest manager of the application and of the event registry.
    void useManager(std::shared_ptr<SantaQuestEventManager> m) {
        // Application and registry must hold the same manager; otherwise one part of the game
        // could see an event that another does not.
        manager = std::move(m);
        app().santaEventManager = manager;
        app().eventsManager->XmasEvent = manager;
    }
    // The level screen and its map, gone before the next case.
    void endScreens() {
        // Tests that loop over cases play several levels in one run. The level goes first, then
        // the location, then the screens, and a new screen manager makes sure the next case does
        // not find the previous map as its incoming screen.
        if (level)
            level->destroy();
        project::location::GameLocation::destroyInstance();
        app().screenManager->destroy();
        app().screenManager = std::make_shared<project::screen::ScreenManager>();
    }
    // Frames that also move the property tween engine on the device clock.
    void run(double s) {
        // Rounds a part frame up, so a short wait still runs: 0.01 s is 0.6 of a frame and gives
        // one. Exact products stay as they are, 0.5 s being 30 frames.
        const int frames = static_cast<int>(s * 60 + 0.999);
        for (int i = 0; i < frames; ++i) {
            // Steps of 17, 17 and 16 ms add up to 50 ms for three frames, which keeps whole
            // milliseconds at exactly 60 frames a second. The clock moves first, so tweens and
            // frame both see the new time.
            clock->advanceMs(i % 3 == 2 ? 16 : 17);
            PropertyTweener::shared().update();
            frame();
        }
    }
    // Plays the level and raises its completed event, which opens the dialog at once. The result
    // is null if another dialog opened, so callers check it.
    std::shared_ptr<EventCompleteDialog> win(int framesLeft = 600) {
        play(4, framesLeft);
        loc()->completedEvent->dispatch();
        return level->getDialogByClass<EventCompleteDialog>();
    }

    std::shared_ptr<SantaQuestEventManager> manager;
    json keptConfig;
    double keptSpeed = 0;
};

// ---- complete dialog -----------------------------------------------------------------------
TEST_F(GiftQuestDialogsTest, AWinRecordsTheSlotAndTheKeyBeforeAnyTap) {
    event(1, 2);
    // Nothing is tapped in this test, so whatever the record holds afterwards was written while
    // the dialog opened.
    auto d = win();
    ASSERT_TRUE(d);
    EXPECT_TRUE(d->recorded());
    ASSERT_TRUE(d->statsCalculator());
    const auto& slot = record().levelsData[0];
    EXPECT_TRUE(slot.isCompleted);
    EXPECT_EQ(slot.currentScore, d->statsCalculator()->levelSore);
    EXPECT_EQ(record().goldKeysCount, 3);
    EXPECT_EQ(statistic_test::today(*app().statisticManager).winCountEvents, 1);
    EXPECT_FALSE(std::dynamic_pointer_cast<LevelPack>(screens().incomeScreen()))
        << "no tap, no way out";
    // Waiting alone must not leave the dialog; the way out belongs to the tap.
    run(5);
    EXPECT_FALSE(std::dynamic_pointer_cast<LevelPack>(screens().incomeScreen()));
}

TEST_F(GiftQuestDialogsTest, ManyQuickTapsGiveOneFlightAndOneScreenChange) {
    event();
    auto d = win();
    ASSERT_TRUE(d && d->tapArea());
    int changes = 0;
    const auto* event = manager->CurrentEvent().get();
    ASSERT_TRUE(event);
    // Counts the announcements of a changed key count, which are expected from the landing and not
    // from the win that has already raised the record to 3.
    event->keysCountChanged->addListener([&] { ++changes; });
    tap(d->tapArea());  // two frames
    EXPECT_TRUE(d->tapped());
    EXPECT_FALSE(d->flyingKey()) << "the key leaves 0.15 s after the tap";
    // Four frames have passed after this tap, about 0.07 s, which is still short of the delay. The
    // second tap must neither start a flight early nor restart the wait.
    tap(d->tapArea());
    EXPECT_FALSE(d->flyingKey());
    // Six more frames make ten since the first tap, about 0.17 s, so the delayed flight has begun.
    run(0.1);
    const auto firstFlight = d->flyingKey();
    ASSERT_TRUE(firstFlight);
    EXPECT_TRUE(d->keyElement()->isHiding() || d->keyElement()->isDisposed);
    EXPECT_EQ(changes, 0) << "the counter keeps the old count while the key flies";
    ASSERT_TRUE(d->keysCounter());
    // The record already says 3 at this point. The counter shows the old number until the key
    // arrives, so the display and the saved count differ on purpose during the flight.
    EXPECT_EQ(d->keysCounter()->countText(), "2");
    // Taps in mid-flight must not launch a second key, which would land again and announce the
    // count twice.
    for (int i = 0; i < 3; ++i) {
        tap(d->tapArea());
        frame();
    }
    run(firstFlight->flightTime() + 0.05);
    EXPECT_TRUE(firstFlight->isDisposed) << "the key is freed as it lands";
    EXPECT_EQ(changes, 1);
    // The landing sets the count and does not add to it. Adding would give 4, as the win has
    // already counted this key.
    EXPECT_EQ(record().goldKeysCount, 3) << "the landing writes the same count";
    EXPECT_EQ(d->keysCounter()->countText(), "3") << "the counter catches up";
    run(1.3);
    auto map = screens().incomeScreen();
    ASSERT_TRUE(std::dynamic_pointer_cast<LevelPack>(map));
    // An extra second leaves room for a second screen change to show itself, if one of the taps
    // had queued it.
    run(1);
    EXPECT_EQ(d->screenChanges(), 1);
    // By now the map may have moved from incoming to current, so either place will do, as long as
    // it is the same object.
    EXPECT_TRUE(screens().incomeScreen() == map || screens().currentScreen == map);
}

TEST_F(GiftQuestDialogsTest, TheStatisticsRowsFollowTheLevel) {
    struct Case {
        const char* name;
        int framesLeft, matches, bombs;
        const char* time;
    };
    // At 60 frames a second, 600 frames are 10 s. 3630 frames are 60.5 s and show as 01:01, so the
    // half second is not cut off.
    for (const auto& c :
         {Case{"no matches, no bombs", 600, 0, 0, "00:10"}, Case{"both", 3630, 14, 3, "01:01"},
          Case{"time out to the last frame", 0, 5, 0, "00:00"}}) {
        SCOPED_TRACE(c.name);
        event();
        play(4, c.framesLeft);
        // The counts go in after play, which sets up the location, and before the completed event,
        // because the dialog works out its rows as it opens.
        loc()->matchCount = c.matches;
        loc()->bombCount = c.bombs;
        loc()->completedEvent->dispatch();
        auto d = level->getDialogByClass<EventCompleteDialog>();
        ASSERT_TRUE(d && d->textContainer());
        const auto& calc = *d->statsCalculator();
        const auto& rows = d->textContainer()->rows();
        ASSERT_EQ(rows.size(), 4u);
        EXPECT_EQ(rows[0].label, "time_txt");
        EXPECT_EQ(rows[0].value, c.time);
        EXPECT_EQ(rows[1].value, std::to_string(c.matches));
        EXPECT_EQ(rows[2].value, std::to_string(c.bombs));
        // A match scores one point and a bomb ten, so 14 matches and 3 bombs add 14 + 30 = 44 to
        // the time score. The last row must equal both the sum of the rows above and the
        // calculator's total.
        EXPECT_EQ(rows[1].score, c.matches);
        EXPECT_EQ(rows[2].score, 10 * c.bombs);
        EXPECT_EQ(rows[3].score, rows[0].score + rows[1].score + rows[2].score);
        EXPECT_EQ(rows[3].score, calc.levelSore);
        if (c.matches == 0 && c.bombs == 0) {
            EXPECT_EQ(calc.levelSore, calc.timeScore);
        }
        endScreens();
    }
}

TEST_F(GiftQuestDialogsTest, WithoutTheEventOrItsSlotNothingIsRecordedAndTheMapOpens) {
    struct Case {
        const char* name;
        bool withEvent;
    };
    // Both cases lack something the record needs: one has no current event, the other has an event
    // but no slot that was last played. Each starts from a new record so that nothing carries
    // over.
    for (const auto& c : {Case{"no event", false}, Case{"no last slot", true}}) {
        SCOPED_TRACE(c.name);
        app().data->santaQuestEventData = std::make_shared<SantaQuestSavableData>();
        if (c.withEvent) {
            event();
            record().lastPlayedEventLevelIndex = -1;
        } else {
            // Clearing the configuration alone would leave the event in the old manager, so a new
            // one is installed too. The launched flag is set by hand because it is what makes the
            // win open the gift quest's dialog.
            Main::SantaEventConfig = nullptr;
            useManager(std::make_shared<SantaQuestEventManager>());
            record().isSantaQuestLevelLaunched = true;
            record().goldKeysCount = 2;
        }
        const int keys = record().goldKeysCount;
        auto d = win();
        ASSERT_TRUE(d);
        EXPECT_FALSE(d->recorded());
        EXPECT_FALSE(d->statsCalculator());
        EXPECT_EQ(record().goldKeysCount, keys);
        // With nothing to show, the flag is cleared and the map opens without a tap. A defeat, by
        // contrast, leaves the flag set.
        EXPECT_FALSE(record().isSantaQuestLevelLaunched);
        EXPECT_EQ(statistic_test::today(*app().statisticManager).winCountEvents, 0);
        EXPECT_TRUE(std::dynamic_pointer_cast<LevelPack>(screens().incomeScreen()));
        EXPECT_FALSE(d->tapArea()) << "nothing to tap";
        // There is no area to tap, so the handler is called directly; it must do nothing, neither
        // fly a key nor change the count.
        d->onTapped();
        run(2);
        EXPECT_FALSE(d->flyingKey());
        EXPECT_EQ(record().goldKeysCount, keys);
        endScreens();
    }
}

// ---- key flight ----------------------------------------------------------------------------
TEST_F(GiftQuestDialogsTest, AFlightPassesItsJitteredMidpointAtConstantPace) {
    // The draws cover the lowest value, the middle, nearly the highest and one between, so the
    // curve is tried with bends to both sides.
    for (const double draw : {0.0, 0.5, 0.999, 0.25}) {
        SCOPED_TRACE(draw);
        RandomUtil::setSource([&] { return draw; });
        // The seeded generator's whole number from -60 to 60 for this draw.
        const int r = RandomUtil::generateRandom(-60, 61);
        // The flight takes its own number from the same fixed source, so r equals the one it uses
        // and the midpoint can be worked out exactly.
        ASSERT_GE(r, -60);
        ASSERT_LE(r, 60);
        // The distance is hypot(720, 960) = 1200, which at the key's speed makes the time one
        // second.
        const Point start{100, 900}, end{820, -60};  // 1200 apart: a flight of one second
        const double d = std::hypot(end.x - start.x, end.y - start.y);
        auto flight = FlyingElement::create<KeyFlyingElement>(start, end, nullptr);
        root->addChild(flight->content);
        // Only x is shifted, in proportion to the distance. The plain midpoint is (460, 420), and
        // r = 60 moves x by 0.001 * 60 * 1200 = 72.
        EXPECT_DOUBLE_EQ(flight->midPos().x, (start.x + end.x) / 2 + 0.001 * r * d);
        EXPECT_DOUBLE_EQ(flight->midPos().y, (start.y + end.y) / 2);
        EXPECT_DOUBLE_EQ(FlyingElement::SPEED, KeyFlyingElement::KEY_SPEED);
        const double time = flight->flightTime();
        // Equal times, equal distances along the curve; the midpoint is on the way.
        std::vector<Point> seen;
        int landed = 0;
        flight->onEndPosEvent->addListener([&] { ++landed; });
        // Twenty steps of 50 ms cover the one second of flight, which is why the time is asserted
        // before the samples are used.
        const int steps = 20;
        double nearestMid = 1e9;
        for (int i = 0; i < steps; ++i) {
            ASSERT_NEAR(time, 1, 1e-9);
            clock->advanceMs(1000 / steps);
            PropertyTweener::shared().update();
            seen.push_back({flight->content->x(), flight->content->y()});
            nearestMid = std::min(nearestMid, std::hypot(seen.back().x - flight->midPos().x,
                                                         seen.back().y - flight->midPos().y));
        }
        // One step beyond the end makes sure the motion has finished. The landing must still be
        // counted once, whether it came here or in the last sampled step.
        clock->advanceMs(50);
        PropertyTweener::shared().update();
        EXPECT_EQ(landed, 1);
        EXPECT_NEAR(flight->content->x(), end.x, 1e-6);
        EXPECT_NEAR(flight->content->y(), end.y, 1e-6);
        // At constant pace each step covers a twentieth of the curve. The samples give straight
        // distances, a little shorter than the arc between them, hence the tolerance of 5 percent.
        const double stepArc = flight->curve()->length() / steps;
        EXPECT_LT(nearestMid, stepArc) << "a sample lies within one step of the midpoint";
        for (std::size_t i = 1; i < seen.size(); ++i)
            EXPECT_NEAR(std::hypot(seen[i].x - seen[i - 1].x, seen[i].y - seen[i - 1].y), stepArc,
                        stepArc * 0.05)
                << "step " << i;
        flight->destroy();
    }
}

TEST_F(GiftQuestDialogsTest, TheKeySlowsEveryLaterFlightAndShrinksWhileTheBaseGrows) {
    // The speed is static and read when a flight is created. At 1600 the plain flight takes 800 /
    // 1600 = 0.5 s; creating the key then lowers the speed to 1200, so a plain flight made later
    // takes 0.667 s.
    FlyingElement::SPEED = 1600;
    // 800 design units (at scale factor 4 a design unit is a stage unit).
    const Point start{0, 0}, end{0, project::location::QuickView::adapt(800)};
    auto plain = FlyingElement::create(start, end, nullptr);
    EXPECT_NEAR(plain->flightTime(), 0.5, 1e-9);
    EXPECT_DOUBLE_EQ(plain->content->scaleX(), 0.3);
    auto key = FlyingElement::create<KeyFlyingElement>(start, end, nullptr);
    EXPECT_NEAR(key->flightTime(), 800.0 / 1200, 1e-9);
    EXPECT_DOUBLE_EQ(key->content->scaleX(), 1);
    auto later = FlyingElement::create(start, end, nullptr);
    EXPECT_NEAR(later->flightTime(), 800.0 / 1200, 1e-9) << "the key's speed stays";
    // 400 ms is past the end of both scalings, 0.3 * 0.5 = 0.15 s for the plain one and half of
    // 0.667 = 0.333 s for the key, while neither flight has landed yet.
    clock->advanceMs(400);
    PropertyTweener::shared().update();
    EXPECT_DOUBLE_EQ(plain->content->scaleX(), 1) << "grown within 0.3 of its flight";
    EXPECT_DOUBLE_EQ(key->content->scaleX(), 0.5) << "shrunk within half of its flight";
    // Destroying stops both motions.
    const double y = later->content->y(), s = later->content->scaleX();
    // This flight is 400 ms into its 667 ms, so its position would change in the next 100 ms if
    // the motion were still running.
    later->destroy();
    clock->advanceMs(100);
    PropertyTweener::shared().update();
    EXPECT_DOUBLE_EQ(later->content->y(), y);
    EXPECT_DOUBLE_EQ(later->content->scaleX(), s);
    plain->destroy();
    key->destroy();
}

// ---- defeat --------------------------------------------------------------------------------
TEST_F(GiftQuestDialogsTest, ALossStampsTheSlotAndGoesToTheMapWithoutAWindow) {
    struct Case {
        const char* name;
        bool withSlot;
    };
    for (const auto& c : {Case{"the slot", true}, Case{"no slot", false}}) {
        SCOPED_TRACE(c.name);
        // The try was stamped with the present time by this call. The clock then moves on five
        // minutes, because otherwise a stamp written by the loss could not be told from the old
        // one.
        event(2);
        if (!c.withSlot)
            record().lastPlayedEventLevelIndex = -1;
        clock->advanceMs(5 * 60'000);
        const std::string lossTime = DateText::localIso(clock->nowMs());
        // The day's losses add up over both cases, so the test compares the growth and not the
        // count itself.
        const int failsBefore = statistic_test::today(*app().statisticManager).looseCountEvents;
        play(4);
        loc()->defeatEvent->dispatch();
        auto d = level->getDialogByClass<SantaQuestDefeatDialog>();
        ASSERT_TRUE(d);
        EXPECT_EQ(LevelScreenDialogs::current().kindOf(*d),
                  LevelScreenDialogs::Kind::SantaQuestDefeat);
        EXPECT_FALSE(d->panel()) << "no window";
        EXPECT_EQ(d->stampedSlot(), c.withSlot);
        const auto& slot = record().levelsData[0];
        EXPECT_FALSE(slot.isCompleted);
        if (c.withSlot) {
            EXPECT_EQ(slot.lastPlayTime, lossTime);
            clock->advanceMs(1000);
            // The wait runs from the loss: two hours less the second just passed. The tolerance
            // allows for milliseconds that a time kept as text may lose.
            EXPECT_NEAR(slot.GetTimeForStartLevel(), 2.0 * HOUR - 1000, 1000)
                << "the next try waits levels_delay from the loss";
        }
        // The day's statistic counts the loss with or without a slot; only the stamp depends on
        // the slot.
        EXPECT_EQ(statistic_test::today(*app().statisticManager).looseCountEvents, failsBefore + 1);
        EXPECT_TRUE(std::dynamic_pointer_cast<LevelPack>(screens().incomeScreen()));
        EXPECT_TRUE(record().isSantaQuestLevelLaunched) << "the map reopens the main dialog";
        endScreens();
    }
}

// ---- small dialogs -------------------------------------------------------------------------
TEST_F(GiftQuestDialogsTest, AWelcomeClosedByItsCrossIsNeverOfferedAgain) {
    event();
    record().isTipsShowed = false;
    play(4);
    // Creating the dialog is enough to set the flag. Setting it only on a button would offer the
    // welcome again after it was closed by the cross.
    auto d = project::dialog::Dialog::create<SantaQuestWelcomeDialog>();
    EXPECT_TRUE(record().isTipsShowed) << "set before anything is drawn";
    level->addDialog(d);
    // Lets the slide-in finish before the cross is tapped; the later wait covers the slide-out,
    // after which the dialog is gone from the level.
    run(0.6);
    tap(d->closeButton());
    run(0.7);
    EXPECT_FALSE(level->getDialogByClass<SantaQuestWelcomeDialog>());
    EXPECT_TRUE(app().data->santaQuestEventData->isTipsShowed);
}

TEST_F(GiftQuestDialogsTest, TheWelcomesPlayOpensTheMainDialogAtOnce) {
    event();
    play(4);
    auto d = project::dialog::Dialog::create<SantaQuestWelcomeDialog>();
    level->addDialog(d);
    // The play button works during the slide-in, unlike the OK of the not-enough-keys dialog. The
    // second tap must not open another main dialog.
    tap(d->playButton());  // still sliding in
    tap(d->playButton());
    // Counts the open dialogs of the main dialog's kind instead of looking for one, since a lookup
    // by class would not reveal a duplicate.
    const auto kinds = [&] {
        int n = 0;
        for (const auto& open : level->dialogs)
            if (project::screen::levelPack::StartUpDialogs::current().kindOf(*open) ==
                project::screen::levelPack::StartUpDialogs::Kind::SantaEvent)
                ++n;
        return n;
    };
    EXPECT_EQ(kinds(), 1);
    run(0.8);
    EXPECT_FALSE(level->getDialogByClass<SantaQuestWelcomeDialog>());
    EXPECT_EQ(kinds(), 1);
}

TEST_F(GiftQuestDialogsTest, TheLevelNotAvailableCountdownClosesTheDialogOnExpiry) {
    struct Case {
        const char* name;
        bool event;
        int index;  // the slot tapped
        std::int64_t playedAgoMs;
        bool countdown;
    };
    // Played half an hour ago with a delay of two hours leaves 1.5 h to count. The other two cases
    // have no time to count down: index 7 has no slot, and without an event there is no delay to
    // apply.
    for (const auto& c : {Case{"waiting an hour and a half", true, 0, HOUR / 2, true},
                          Case{"no such slot", true, 7, HOUR / 2, false},
                          Case{"no event", false, 0, HOUR / 2, false}}) {
        SCOPED_TRACE(c.name);
        app().data->santaQuestEventData = std::make_shared<SantaQuestSavableData>();
        event();
        record().levelsData[0].lastPlayTime = DateText::localIso(clock->nowMs() - c.playedAgoMs);
        // The event is built first and then taken away, so the record still holds its slot and
        // only the missing event decides the outcome.
        if (!c.event) {
            Main::SantaEventConfig = nullptr;
            useManager(std::make_shared<SantaQuestEventManager>());
        }
        play(4);
        auto d = project::dialog::Dialog::create<SantaQuestLevelNotAvailableDialog>(c.index);
        level->addDialog(d);
        EXPECT_EQ(static_cast<bool>(d->timer()), c.countdown);
        if (c.countdown) {
            EXPECT_NEAR(d->startedWithMs(), 2.0 * HOUR - c.playedAgoMs, 1000);
            // Ticks on the main clock, time on the device clock.
            clock->advanceMs(static_cast<std::int64_t>(d->startedWithMs()) - 2000);
            // About two seconds are left here. This run takes 1.1 s of them, so the ticks find
            // some 0.9 s remaining and the dialog stays open.
            run(1.1);
            EXPECT_TRUE(level->getDialogByClass<SantaQuestLevelNotAvailableDialog>());
            // Takes the time below zero. The next run holds the tick that notices it, and the 0.7
            // s after that lets the dialog slide out.
            clock->advanceMs(2000);
            run(1.1);
            run(0.7);
            EXPECT_FALSE(level->getDialogByClass<SantaQuestLevelNotAvailableDialog>())
                << "closed by the expiry";
        } else {
            // Not a number marks a countdown that was not started. It compares unequal to
            // everything, itself included, so it has to be tested with isnan.
            EXPECT_TRUE(std::isnan(d->startedWithMs()));
            run(0.6);
            tap(d->okButton());
            run(0.7);
            EXPECT_FALSE(level->getDialogByClass<SantaQuestLevelNotAvailableDialog>());
        }
        endScreens();
    }
}

TEST_F(GiftQuestDialogsTest, TheNotEnoughKeysOkClosesOnlyAfterTheSlideIn) {
    play(4);
    auto d = project::dialog::Dialog::create<NotEnoughKeysDialog>();
    level->addDialog(d);
    // This tap comes during the slide-in and is dropped, not kept for later: the dialog is still
    // open after the 0.7 s, and a second tap is needed.
    tap(d->okButton());
    run(0.7);
    EXPECT_TRUE(level->getDialogByClass<NotEnoughKeysDialog>()) << "too early";
    tap(d->okButton());
    run(0.7);
    EXPECT_FALSE(level->getDialogByClass<NotEnoughKeysDialog>());
}

TEST_F(GiftQuestDialogsTest, ThePreDefeatExitConfirmsOnceAndADirectDestroyLeavesNoListener) {
    play(4);
    auto d = project::dialog::Dialog::create<SantaQuestPreDefeatExitDialog>();
    level->addDialog(d);
    int heard = 0;
    d->ExitLevelConfirm->addListener([&] { ++heard; });
    // The buttons must work although the dialog is not responsive, since no slide-in will come to
    // make it so. The taps below follow at once, with no wait.
    EXPECT_FALSE(d->isResponsive()) << "it never slides in";
    const double centred = (Main::stageHeight - d->panel()->height()) / 2;
    EXPECT_LT(d->panel()->y(), centred) << "raised above the centre";
    tap(d->exitButton());
    // The second tap finds the exit already confirmed, so a level listening here leaves once.
    tap(d->exitButton());
    EXPECT_EQ(heard, 1);
    auto other = project::dialog::Dialog::create<SantaQuestPreDefeatExitDialog>();
    level->addDialog(other);
    other->ExitLevelConfirm->addListener([&] { ++heard; });
    // Destroying the dialog without closing it must also clear the event; the dispatch that
    // follows would otherwise raise the count to 2.
    other->destroy();
    other->ExitLevelConfirm->dispatch();
    EXPECT_EQ(heard, 1) << "no listener left after a direct destroy";
}

// ---- tip banner ----------------------------------------------------------------------------
TEST_F(GiftQuestDialogsTest, TheTipNamesTheTryAndSlidesInStaysAndLeaves) {
    struct Case {
        const char* name;
        int tries;
        bool slot;
        const char* text;
    };
    // The text changes once, from the first try to the second, and the third keeps it. Without a
    // slot the number of tries cannot be read, so the first text is used even though two were
    // recorded.
    for (const auto& c : {Case{"first try", 1, true, "event_level_attempt1"},
                          Case{"second try", 2, true, "event_level_attempt2"},
                          Case{"third try", 3, true, "event_level_attempt2"},
                          Case{"no slot", 2, false, "event_level_attempt1"}}) {
        SCOPED_TRACE(c.name);
        event(c.tries);
        if (!c.slot)
            record().lastPlayedEventLevelIndex = -1;
        play(4);  // the level's creation shows it
        auto tip = XmasGiftVaseTipDialog::current();
        ASSERT_TRUE(tip);
        EXPECT_EQ(tip->textId(), c.text);
        // The starting place is above the top edge. It is kept so that the next check can show the
        // banner has not moved at all.
        const double hidden = tip->content->y();
        EXPECT_LT(hidden, 0);
        // The checks fall at 0.9, 1.6, 5.1 and 6.3 s: before the slide down, after it, late in the
        // stay, and after the slide up.
        run(0.9);
        EXPECT_DOUBLE_EQ(tip->content->y(), hidden) << "waits a second";
        run(0.7);
        EXPECT_GT(tip->content->y(), 0) << "slid down";
        const double shown = tip->content->y();
        run(3.5);
        EXPECT_DOUBLE_EQ(tip->content->y(), shown) << "stays four seconds";
        run(1.2);
        EXPECT_TRUE(tip->isDisposed) << "slid up and gone";
        // The banner also has to give up its place as the current one; a disposed banner left
        // there would be found by the next level.
        EXPECT_FALSE(XmasGiftVaseTipDialog::current());
        endScreens();
    }
    // A normal level shows none.
    record().isSantaQuestLevelLaunched = false;
    // The event of the last case is still running, so only the cleared launched flag keeps the
    // banner away.
    play(4);
    EXPECT_FALSE(XmasGiftVaseTipDialog::current());
}

}  // namespace
