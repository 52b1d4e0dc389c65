/*
 * Tests what a finished level leaves behind: its score, the saved stars and best scores, the day's
 * counts, the posted row and the news to running events. The fixture fills the application with
 * managers over fake device services, play() puts a level into its end state without building a
 * board, and a calculator reads that state from the current location and writes the results. The
 * tests then look at the data, the stored copy, the posted rows and the analytics events. The last
 * test runs the countdown that supplies the time left, counted in frames at 60 to the second.
 */
#include <gtest/gtest.h>

#include <memory>
#include <sstream>

#include "DIZeroroRezor.h"
#include "orrinFramework/device/NativeDisplayService.h"
#include "platform/core/ServiceContext.h"
#include "platform/device/DeviceFacts.h"
#include "project/app/Application.h"
#include "project/cloud/CloudManager.h"
#include "project/config/GamePlayConfig.h"
#include "project/data/AppDataFixture.h"
#include "project/managers/statistic/TodayCounts.h"
#include "project/location/FailuresDataCalculator.h"
#include "project/location/GameLocation.h"
#include "project/location/WinDataCalculator.h"
#include "project/location/menu/StarProgress.h"
#include "project/managers/LevelsDecodingManager.h"
#include "project/managers/statistic/StatisticManager.h"
#include "project/specialEvents/SpecialEventsManager.h"
#include "project/specialEvents/competition/CompetitionGameplayController.h"
#include "project/specialEvents/competition/data/CompetitionSaveData.h"
#include "project/specialEvents/xmasGift/data/SantaQuestSavableData.h"
#include "support/device/FakeDeviceFacts.h"
#include "support/device/FakePhoneServices.h"
#include "support/game/CompetitionWorld.h"
#include "support/game/LevelUpWorld.h"

using nlohmann::json;
using project::location::FailuresDataCalculator;
using project::location::GameLocation;
using project::location::WinDataCalculator;
using project::location::menu::StarProgress;

namespace {

// The application keeps ownership, so the pointer must not be held past the test.
project::managers::statistic::StatisticManager* stats() {
    return project::app::Application::instance().statisticManager.get();
}

// Levels 1 to 20, each with a three-star time of `seconds` (level 20: 5 s), versions 100 + n.
std::string levels(int seconds) {
    std::ostringstream out;
    out << "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<data>\n";
    // The version differs from level to level (105 for level 5), so a row sent with another
    // level's version is caught.
    for (int n = 1; n <= 20; ++n)
        out << "  <level version=\"" << 100 + n << "\" num=\"" << n << "\" treeStarTime=\""
            << (n == 20 ? 5 : seconds) << "\" matrix=\"[1,1,1],[1,1,1],[1,1,1]\"/>\n";
    out << "</data>\n";
    return out.str();
}

class ResultCalculatorsTest : public support::appdata::AppDataFixture {
protected:
    void SetUp() override {
        // The reset comes first, so that what is set below goes into fresh services and nothing
        // remains from an earlier test.
        platform::core::ServiceContext::resetForTests();
        AppDataFixture::SetUp();
        facts = std::make_shared<support::device::FakeDeviceFacts>();
        platform::device::DeviceFacts::setShared(facts);
        platform::device::PhoneServices::setAnalytics(analytics);
        platform::device::PhoneServices::setMail(
            std::make_shared<support::device::FakeMailComposer>());
        platform::device::PhoneServices::setUrls(
            std::make_shared<support::device::FakeUrlOpener>());
        platform::device::PhoneServices::setRating(
            std::make_shared<support::device::FakeRatingDialog>());
        platform::device::PhoneServices::setIdle(std::make_shared<support::device::FakeIdleMode>());
        platform::device::PhoneServices::setStorage(
            std::make_shared<support::device::FakeStorageFolder>());
        DIZeroroRezor::setStore(support::store::MemoryStore::create());
        orrinFramework::device::NativeScreen screen{1920, 1080};
        DIZeroroRezor::init(&screen, &config);
        // Events sent during start-up are dropped here, so the tests count just those that come
        // later.
        analytics->events.clear();

        data = start();
        auto& app = project::app::Application::instance();
        app.gameConfig = std::make_shared<project::config::GamePlayConfig>();
        app.gameConfig->levels = std::make_shared<project::managers::LevelsDecodingManager>();
        // Scoring needs the three-star times from this list, so a failed load ends the set-up
        // here.
        ASSERT_TRUE(app.gameConfig->levels->loadFromText(levels(60)));
        app.cloudManager = std::make_shared<project::cloud::CloudManager>();
        app.statisticManager = std::make_shared<project::managers::statistic::StatisticManager>();
        app.eventsManager = std::make_shared<project::specialEvents::SpecialEventsManager>();
        app.eventsManager->init();
        acceptPosts();
    }
    void TearDown() override {
        // The location goes first, before the services are reset under it.
        GameLocation::destroyInstance();
        platform::core::ServiceContext::resetForTests();
        platform::device::DeviceFacts::setShared(nullptr);
        AppDataFixture::TearDown();
    }

    // A level in play with its countdown at `left` frames, and the counters given.
    GameLocation& play(int num, int left, int matches = 0, int bombs = 0) {
        data->levelNum = num;
        GameLocation::createInstance();
        auto& level = *GameLocation::instance();
        // createInstance() alone builds no board, so the countdown is made here and its index is
        // set straight to the frames left.
        level.starProgress = std::make_shared<StarProgress>();
        level.starProgress->index = left;
        level.matchCount = matches;
        level.bombCount = bombs;
        return level;
    }
    int attributions(const std::string& name) const {
        int n = 0;
        // The comparison adds 1 for an event of that name and 0 for another.
        for (const auto& e : analytics->events)
            n += e.name == name;
        return n;
    }

    std::shared_ptr<support::device::FakeDeviceFacts> facts;
    std::shared_ptr<support::device::FakeAnalytics> analytics =
        std::make_shared<support::device::FakeAnalytics>();
    nlohmann::ordered_json config = {
        {"gameid", "glimmerfall2"}, {"googleid", "com.example.gf2"}, {"version", 374}};
    std::shared_ptr<project::data::AppData> data;
};

// The time part is (3 * t3 - left) / 60 with the fraction cut; a match is worth 1 and a bomb 10.
// With t3 = 3600 and 1800 frames left it is 9000 / 60 = 150. With 7200 left, 7 matches and 2 bombs
// the total is 60 + 7 + 20 = 87. One step past zero, left is -1 and 10801 / 60 is cut to 180.
TEST(ScoreRule, TimePartGrowsAsTheTimeLeftShrinks) {
    struct Case {
        int t3, left, matches, bombs, time, total;
    };
    const int t3 = 60 * 60;  // a three-star time of 60 s, full time 126 s
    for (const Case& c : {
             Case{t3, 30 * 60, 0, 0, 150, 150},
             Case{t3, 120 * 60, 0, 0, 60, 60},
             Case{t3, 120 * 60, 7, 2, 60, 87},
             Case{t3, -1, 0, 0, (3 * t3 + 1) / 60, (3 * t3 + 1) / 60},
             Case{300, 630, 4, 0, 4, 8},  // full time left: (900 - 630) / 60 = 4.5, cut
             Case{300, 299, 0, 1, 10, 20},
         }) {
        const auto s = WinDataCalculator::score(c.t3, c.left, c.matches, c.bombs);
        EXPECT_EQ(s.time, c.time) << c.left;
        EXPECT_EQ(s.match, c.matches);
        EXPECT_EQ(s.bomb, 10 * c.bombs);
        EXPECT_EQ(s.total(), c.total) << c.left;
    }
}

TEST_F(ResultCalculatorsTest, AWinScoresRecordsAndSendsItsRow) {
    // The time gives (10800 - 1800) / 60 = 150, the matches 12 and the bombs 3 * 10, which makes
    // 192.
    auto& level = play(5, 30 * 60, 12, 3);
    level.starProgress->starCount = 2;
    // Each counter gets a different value, so two columns swapped in the row would show.
    level.bomb1Used = 1;
    level.bomb2Used = 2;
    level.bomb3Used = 3;
    level.mittenUsed = 4;
    level.continuesUsed = 5;
    level.continuesSecondUsed = 6;
    // Taken as a baseline, because syncs may have been counted before; the win must add exactly
    // one.
    const int syncs = project::app::Application::instance().cloudManager->syncCount();

    WinDataCalculator calc;
    calc.calculateAndWriteData();
    EXPECT_EQ(calc.timeScore, 150);
    EXPECT_EQ(calc.matchScore, 12);
    EXPECT_EQ(calc.bombScore, 30);
    EXPECT_EQ(calc.levelSore, 192);
    // Stars and scores are indexed from 0, so level 5 stands at 4. The stars and the highest level
    // are checked in the stored copy as well, which shows that the win was saved and not just kept
    // in memory.
    EXPECT_EQ(data->stars[4], 2);
    EXPECT_EQ(data->scores[4], 192);
    EXPECT_EQ(data->maxDoneLevel(), 5);
    EXPECT_EQ(stored()["maxDoneLevel"], 5);
    EXPECT_EQ(stored()["stars"][4], 2);
    EXPECT_EQ(statistic_test::today(*stats()).winCount, 1);
    EXPECT_EQ(project::app::Application::instance().cloudManager->syncCount(), syncs + 1);

    const auto rows = posted("Victories");
    ASSERT_EQ(rows.size(), 1u);
    json want = {{"levelNum", 5},   {"levelVersion", 105}, {"scores", 192}, {"stars", 2},
                 {"bomb1", 1},      {"bomb2", 2},          {"bomb3", 3},    {"continues", 5},
                 {"continues2", 6}, {"mitten", 4},         {"levelMode", 1}};
    // Compares the fields named above; further fields in the row would not fail the test.
    for (const auto& [key, value] : want.items())
        EXPECT_EQ(rows[0][key], value) << key;
    EXPECT_TRUE(posted("Failures").empty());
}

TEST_F(ResultCalculatorsTest, BestStarsAndBestScoreAreKeptApart) {
    struct Win {
        int left, stars;
        int wantStars, wantScore;
    };
    // Time part (10800 - left) / 60; no matches or bombs.
    for (const Win& w : {Win{120 * 60, 3, 3, 60},   // first win
                         Win{30 * 60, 1, 3, 150},   // fewer stars, higher score: score only
                         Win{120 * 60, 3, 3, 150},  // same stars, lower score: nothing
                         Win{100 * 60, 2, 3, 150}}) {
        // The wins build on each other: the best values stay in the data while the location is
        // made anew each time. The last win scores (10800 - 6000) / 60 = 80 with 2 stars, both
        // below what is on record, so it changes nothing.
        auto& level = play(3, w.left);
        level.starProgress->starCount = w.stars;
        WinDataCalculator().calculateAndWriteData();
        EXPECT_EQ(data->stars[2], w.wantStars) << w.left;
        EXPECT_EQ(data->scores[2], w.wantScore) << w.left;
        GameLocation::destroyInstance();
    }
    // More stars with a lower score raises the stars only.
    data->stars[2] = 1;
    // With the saved stars lowered to 1 by hand, the next win improves them with its 2 stars while
    // its 60 points stay below the best score of 150.
    data->write();
    auto& level = play(3, 120 * 60);
    level.starProgress->starCount = 2;
    WinDataCalculator().calculateAndWriteData();
    EXPECT_EQ(data->stars[2], 2);
    EXPECT_EQ(data->scores[2], 150);
    EXPECT_EQ(data->maxDoneLevel(), 3);
}

TEST_F(ResultCalculatorsTest, FirstWinsOfEightAndFourteenAreReportedOnce) {
    // With 7 done, the first win of level 8 is new and the second is not, and the same goes for
    // 14. The win of 13 comes after 14 and must not lower the highest level.
    data->setMaxDoneLevel(7);
    for (int num : {8, 8, 9, 14, 14, 13}) {
        play(num, 60 * 60);
        WinDataCalculator().calculateAndWriteData();
        GameLocation::destroyInstance();
    }
    EXPECT_EQ(attributions("af_tutorial_completion"), 1);
    EXPECT_EQ(attributions("tutorial_complete"), 1);
    ASSERT_EQ(attributions("af_level_achieved"), 1);
    // The assertion above guarantees exactly one such event, so the check inside the loop cannot
    // be skipped unnoticed.
    for (const auto& e : analytics->events) {
        if (e.name == "af_level_achieved") {
            EXPECT_EQ(json::parse(e.parameters), json({{"af_level", 14}}));
        }
    }
    EXPECT_EQ(data->maxDoneLevel(), 14);
}

TEST_F(ResultCalculatorsTest, AGiftQuestWinKeepsTheSavedProgressAndSendsThreeStars) {
    data->santaQuestEventData =
        std::make_shared<project::specialEvents::xmasGift::data::SantaQuestSavableData>();
    // This flag turns the win into an event win: it goes to winCountEvents, the level's stars,
    // score and progress stay at 0, and the row carries 3 stars although the countdown holds 1.
    data->santaQuestEventData->isSantaQuestLevelLaunched = true;
    auto& level = play(4, 10 * 60);
    level.starProgress->starCount = 1;
    WinDataCalculator().calculateAndWriteData();
    EXPECT_EQ(data->maxDoneLevel(), 0);
    EXPECT_EQ(data->stars[3], 0);
    EXPECT_EQ(data->scores[3], 0);
    EXPECT_EQ(statistic_test::today(*stats()).winCountEvents, 1);
    EXPECT_EQ(statistic_test::today(*stats()).winCount, 0);
    const auto rows = posted("Victories");
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0]["stars"], 3);
}

TEST_F(ResultCalculatorsTest, TheLevelUpEventAndTheCompetitionHearOfAWinOnlyWhenRunning) {
    using project::specialEvents::competition::CompetitionGameplayController;
    using support::game::CompetitionWorld;
    using project::specialEvents::levelUp::LevelUpData;
    using support::game::LevelUpWorld;
    auto& events = *project::app::Application::instance().eventsManager;
    const int score = 5;
    int credit = 0;
    int levelUpState = 0;
    // same: the iteration of the level's start still runs at the win (else a new one does).
    auto win = [&](bool ready, bool available, bool same) {
        // The chest stands on level 3, the next new level once level 2 is won.
        LevelUpWorld::make(1,
                           LevelUpWorld::record(LevelUpData::STATE_CHEST_ON_STAGE,
                                                [](LevelUpData& d) { d.levelStartNum = 1; }),
                           LevelUpWorld::settings({.availableFromLevel = 1, .enabled = ready}));
        // Both events are made anew in each call, so the grabbed count starts from 5 again and no
        // call builds on the one before.
        CompetitionWorld::make({.startLevel = 0,
                                .enabled = available,
                                .eventId = 7,
                                .joined = true,
                                .grabbed = score});
        auto& level = play(2, 60 * 60);
        auto controller = std::make_shared<CompetitionGameplayController>();
        // The collected tiles give the controller a credit. It is read before the win, since this
        // is the amount that a credited win has to add.
        controller->collectTiles(7);
        credit = controller->currentCount();
        // Event 8 takes the place of event 7 after the controller was made, so the credit belongs
        // to an iteration that no longer runs.
        if (!same)
            CompetitionWorld::make(
                {.startLevel = 0, .eventId = 8, .joined = true, .grabbed = score});
        // A loss of level 2 on record, which a credited win clears.
        events.competitions->progressData()->playedLevelData = {{2, 0, 2}};
        level.competitionController = controller;
        WinDataCalculator().calculateAndWriteData();
        levelUpState = events.levelUp->chestState();
        // The location lets go of the controller before it is destroyed, so the location's own
        // teardown does not meet it again.
        level.competitionController.reset();
        controller->destroy();
        GameLocation::destroyInstance();
    };
    auto losses = [&] {
        // Level 2 is the single record put in by win(), hence index 0.
        return events.competitions->progressData()->playedLevelData.at(0).looseCount;
    };
    // Neither event is enabled, so the chest stays where it is, no credit is added and the two
    // losses remain.
    win(false, false, true);
    EXPECT_EQ(levelUpState, LevelUpData::STATE_CHEST_ON_STAGE);
    EXPECT_EQ(events.competitions->getGrabbedResourceCount(), score);
    EXPECT_EQ(losses(), 2);
    // The level-up event runs and moves its chest on. The competition runs too, but in a new
    // iteration, so it neither takes the credit nor clears the losses.
    win(true, true, false);
    EXPECT_EQ(levelUpState, LevelUpData::STATE_CHEST_READY_TO_HIDE);
    EXPECT_EQ(events.competitions->getGrabbedResourceCount(), score);
    EXPECT_EQ(losses(), 2);
    // The competition is still in the iteration the level started in, so the credit is added to
    // the 5 and the losses go to 0.
    win(false, true, true);
    // A credit of 0 would let the next check pass without proving anything.
    EXPECT_GT(credit, 0);
    EXPECT_EQ(events.competitions->getGrabbedResourceCount(), score + credit);
    EXPECT_EQ(losses(), 0);
    EXPECT_EQ(
        project::app::Application::instance().data->competitionData->progressData->grabbedCount,
        score + credit)
        << "saved";
}

TEST_F(ResultCalculatorsTest, AFailureScoresByTheSameRuleAndSendsOneRow) {
    struct Case {
        int left, stars, matches, bombs, scores;
    };
    // T3 = 3600 frames: a time-out scores int((3 T3 + 1) / 60) = 180 for its time part.
    for (const Case& c : {Case{-1, 0, 9, 2, 180 + 9 + 20}, Case{50 * 60, 2, 3, 0, 130 + 3}}) {
        // With 3000 frames left the time part is (10800 - 3000) / 60 = 130, so a failure earns
        // time points by the same formula as a win.
        auto& level = play(6, c.left, c.matches, c.bombs);
        level.starProgress->starCount = c.stars;
        FailuresDataCalculator().calculateFailure();
        const auto rows = posted("Failures");
        ASSERT_FALSE(rows.empty());
        // Rows of earlier rounds stay in the list, so the last one belongs to this round; the
        // total of 2 checked below shows that each failure sent one.
        EXPECT_EQ(rows.back()["scores"], c.scores) << c.left;
        EXPECT_EQ(rows.back()["stars"], c.stars);
        EXPECT_EQ(rows.back()["levelNum"], 6);
        GameLocation::destroyInstance();
    }
    EXPECT_EQ(posted("Failures").size(), 2u);
    EXPECT_EQ(statistic_test::today(*stats()).looseCount, 2);
    EXPECT_EQ(data->maxDoneLevel(), 0);
    EXPECT_TRUE(posted("Victories").empty());
}

TEST_F(ResultCalculatorsTest, TheCountdownLosesItsStarsStrictlyAndTimesOutOneStepAfterZero) {
    // Level 20 has a three-star time of 5 s, which is 300 frames. The full time is 2.1 times that,
    // 630, and the two-star limit lies halfway between them: (300 + 630) / 2 = 465.
    auto& level = play(20, 630);
    auto& bar = *level.starProgress;
    ASSERT_EQ(bar.treeStarScore(), 300);
    EXPECT_EQ(bar.twoStarScore(), 465);
    EXPECT_EQ(bar.oneStarScore(), 630);
    std::vector<std::pair<int, int>> offs;  // star, index at that moment
    bar.onStarOff = [&](int star) { offs.emplace_back(star, bar.index); };
    // The value -2 means not raised yet, because -1 is an index that the countdown does reach.
    // Just the first raise is recorded.
    int helperTipAt = -2, preDefeats = 0;
    level.helperTipEvent->addListener([&] {
        if (helperTipAt == -2)
            helperTipAt = bar.index;
    });
    level.preDefeatedEvent->addListener([&] { ++preDefeats; });
    int steps = 0;
    // The limit of 1000 ends the loop if the time does not run out, so the checks below fail
    // instead of the test hanging.
    while (!bar.timeIsOut && steps < 1000) {
        bar.step();
        ++steps;
    }
    ASSERT_EQ(offs.size(), 3u);
    // The third and second stars go once more frames have passed than their limit allows: 630 -
    // 329 = 301 is the first count above 300, and 630 - 164 = 466 the first above 465. The last
    // star goes when the index reaches 0.
    EXPECT_EQ(offs[0], std::make_pair(3, 329));
    EXPECT_EQ(offs[1], std::make_pair(2, 164));
    EXPECT_EQ(offs[2], std::make_pair(1, 0));
    EXPECT_EQ(bar.starCount, 0);
    EXPECT_EQ(helperTipAt, 125);  // raised in the step that starts below 0.2 F = 126
    EXPECT_EQ(steps, 631);        // 630 counting steps, then the time-out
    // The time-out step takes the index from 0 to -1, which is why a time-out is scored with -1
    // frames left.
    EXPECT_EQ(bar.index, -1);
    EXPECT_EQ(preDefeats, 1);

    // The win stops the count for good.
    GameLocation::destroyInstance();
    play(20, 400);
    // Fetched from the new location, because level and bar refer to objects of the one just
    // destroyed.
    auto& again = *GameLocation::instance()->starProgress;
    // The countdown hears this event of its level and switches itself off, so the step that
    // follows must leave the index at 400.
    GameLocation::instance()->preCompletedEvent->dispatch();
    again.step();
    EXPECT_EQ(again.index, 400);
    EXPECT_FALSE(again.isActive);
}

}  // namespace
