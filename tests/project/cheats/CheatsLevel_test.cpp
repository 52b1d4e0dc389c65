// The cheat panel on a level in play: the S key starts a reshuffle of its board that runs out,
// the level's countdown ends a developer's test time once its last ten seconds begin, and the
// level buttons act on the level in play while the level screen is current.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "project/app/Application.h"
#include "project/cheats/Cheats.h"
#include "project/data/AppData.h"
#include "project/location/GameLocation.h"
#include "project/location/RulesFixture.h"
#include "project/location/menu/StarProgress.h"
#include "project/screen/LevelScreen.h"
#include "project/screen/ScreenManager.h"

namespace {

using project::cheats::Cheats;

// Adds nothing to the board fixture; it only gives these tests a suite of their own. The inherited
// driver loads levels, advances frames and hands out the location in play.
class CheatsOnALevelTest : public support::board::RulesFixture {};

TEST_F(CheatsOnALevelTest, SStartsAReshuffleOfTheBoardInPlay) {
    driver->load(30, 11);
    // The board settles first, so the reshuffle flag is known to be false before the key arrives.
    driver->runUntilIdle();
    auto cheats = Cheats::create();
    auto& level = driver->location();
    ASSERT_FALSE(level.isShufflingProcess);
    // 83 is the key code of S. The handler is called directly, so the test needs no native stage.
    // The flag must be up as soon as the call returns and falls only as frames run.
    cheats->onKeyDown(83);
    EXPECT_TRUE(level.isShufflingProcess);
    EXPECT_FALSE(cheats->isMenuOpen());
    driver->runUntilIdle();
    EXPECT_FALSE(level.isShufflingProcess);
    cheats->destroy();
}

TEST_F(CheatsOnALevelTest, TheCountdownEndsTheTestTimeInItsLastTenSeconds) {
    using project::location::menu::StarProgress;
    driver->withCountdown = true;
    driver->load(30, 11);
    // The level's low-time tips would stop the countdown near its end.
    auto data = project::app::Application::instance().data;
    ASSERT_TRUE(data);
    data->wasTip13 = true;
    data->wasHelperTip = true;
    auto& bar = driver->location().starProgress;
    ASSERT_TRUE(bar);
    // Starts three steps above the threshold. If the index drops by one a frame, two frames leave
    // BADGE_FRAMES + 1 and four more leave BADGE_FRAMES - 3, so the two groups of checks fall on
    // either side of it.
    bar->index = StarProgress::BADGE_FRAMES + 3;
    Cheats::cheatedTime = 30;
    driver->advanceFrames(2);
    EXPECT_GE(bar->index, StarProgress::BADGE_FRAMES);
    EXPECT_EQ(Cheats::cheatedTime, 30) << "ten seconds or more left";
    driver->advanceFrames(4);
    // Asserted, since the next checks mean nothing unless the threshold has been crossed.
    ASSERT_LT(bar->index, StarProgress::BADGE_FRAMES);
    EXPECT_EQ(Cheats::cheatedTime, 0);
    // A fresh non-zero value tells a reset made on every frame from one made once at the crossing.
    Cheats::cheatedTime = 10;
    driver->advanceFrames(1);
    EXPECT_EQ(Cheats::cheatedTime, 0) << "set again on every frame below ten seconds";
    // The cheated time is static and would carry over into the next test.
    Cheats::resetSharedState();
}

TEST_F(CheatsOnALevelTest, TheLevelButtonsActOnTheLevelInPlayOnTheLevelScreen) {
    using project::location::GameLocation;
    // One button: the tab that holds it, whether pressing it closes the menu, and a check given
    // the level and the log of events it fired, in order. Comparing the whole log also catches an
    // event fired twice or one that should not have fired.
    struct Case {
        int tab;
        const char* label;
        bool closes;
        std::function<void(GameLocation&, const std::vector<std::string>& events)> check;
    };
    const Case cases[] = {
        {Cheats::STATE_DEFAULT, "Win Level", true,
         [](GameLocation& l, const std::vector<std::string>& e) {
             EXPECT_TRUE(l.isCompleted);
             EXPECT_EQ(e, (std::vector<std::string>{"completed 3"}));
         }},
        {Cheats::STATE_QA, "Win 1 star", true,
         [](GameLocation&, const std::vector<std::string>& e) {
             EXPECT_EQ(e, (std::vector<std::string>{"completed 1"}));
         }},
        {Cheats::STATE_QA, "Win 2 star", true,
         [](GameLocation&, const std::vector<std::string>& e) {
             EXPECT_EQ(e, (std::vector<std::string>{"completed 2"}));
         }},
        {Cheats::STATE_DEFAULT, "PreComplete", true,
         [](GameLocation& l, const std::vector<std::string>& e) {
             EXPECT_TRUE(l.isCompleted);
             EXPECT_EQ(e, (std::vector<std::string>{"preCompleted"}));
         }},
        {Cheats::STATE_DEFAULT, "PreDefeat Level", true,
         [](GameLocation& l, const std::vector<std::string>& e) {
             // The index falls from 600 to 5 and no event has fired yet: the button only brings
             // defeat near.
             EXPECT_EQ(l.starProgress->index, 5);
             EXPECT_TRUE(e.empty());
         }},
        {Cheats::STATE_DEFAULT, "Defeat Level", true,
         [](GameLocation& l, const std::vector<std::string>& e) {
             EXPECT_FALSE(l.isCompleted);
             EXPECT_EQ(e, (std::vector<std::string>{"defeat"}));
         }},
        {Cheats::STATE_QA, "remove half time", false,
         [](GameLocation& l, const std::vector<std::string>&) {
             // The result depends on the one-star score and not on the 600 set before the press.
             EXPECT_EQ(l.starProgress->index, l.starProgress->oneStarScore() / 2 + 4);
         }},
        {Cheats::STATE_DEV, "CatchBug", false,
         [](GameLocation& l, const std::vector<std::string>& e) {
             // This button must leave the level running and the menu open.
             EXPECT_FALSE(l.isCompleted);
             EXPECT_TRUE(e.empty());
         }},
    };
    auto& app = project::app::Application::instance();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        driver->withCountdown = true;
        // Each case loads the level afresh, because an earlier button may have completed or lost
        // it.
        driver->load(30, 11);
        driver->runUntilIdle();
        app.screenManager = std::make_shared<project::screen::ScreenManager>();
        // With the level screen current, the buttons act on the level itself; the last test covers
        // the other case.
        app.screenManager->currentScreen = project::screen::LevelScreen::create();
        auto& level = driver->location();
        ASSERT_TRUE(level.starProgress);
        level.starProgress->index = 600;
        std::vector<std::string> events;
        // The star count is read while the event fires, so the log shows what a listener sees at
        // that moment.
        level.completedEvent->addListener([&events, &level] {
            events.push_back("completed " + std::to_string(level.starProgress->starCount));
        });
        level.preCompletedEvent->addListener([&events] { events.push_back("preCompleted"); });
        level.defeatEvent->addListener([&events] { events.push_back("defeat"); });
        // Noted before the press, to show that winning through the panel does not move the
        // player's progress here.
        const int done = app.data->maxDoneLevel();
        auto cheats = Cheats::create();
        // The tab is chosen before the menu opens, because the menu is built for the current tab.
        Cheats::state = c.tab;
        cheats->switchCheatMenu();
        ASSERT_TRUE(cheats->runAction(c.label));
        EXPECT_EQ(cheats->isMenuOpen(), !c.closes);
        c.check(level, events);
        EXPECT_EQ(app.data->maxDoneLevel(), done) << "the off-screen rule is not used here";
        cheats->destroy();
        Cheats::resetSharedState();
        app.screenManager.reset();
    }
}

TEST_F(CheatsOnALevelTest, OffTheLevelScreenTheLevelButtonsLeaveTheLevel) {
    driver->withCountdown = true;
    driver->load(30, 11);
    driver->runUntilIdle();
    auto& level = driver->location();
    ASSERT_TRUE(level.starProgress);
    level.starProgress->index = 600;
    int events = 0;
    // One counter serves all three events, as none of them may fire.
    for (const auto& e : {level.completedEvent, level.preCompletedEvent, level.defeatEvent})
        e->addListener([&events] { ++events; });
    auto cheats = Cheats::create();
    cheats->switchCheatMenu();
    for (const char* label : {"PreComplete", "PreDefeat Level", "Defeat Level"}) {
        // A button may close the menu even when it leaves the level alone, so it is reopened
        // before the next label.
        if (!cheats->isMenuOpen())
            cheats->switchCheatMenu();
        ASSERT_TRUE(cheats->runAction(label));
    }
    EXPECT_EQ(events, 0);
    // Still the starting value, so "PreDefeat Level" did not cut the time to 5 as it does on the
    // level screen.
    EXPECT_EQ(level.starProgress->index, 600);
    EXPECT_FALSE(level.isCompleted);
    cheats->destroy();
    Cheats::resetSharedState();
}

}  // namespace
