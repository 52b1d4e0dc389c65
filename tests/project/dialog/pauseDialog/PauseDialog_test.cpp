/*
 * Covers the pause window and its ways out: resume, retry and the map. pause() loads level 7,
 * raises the location's pause event and waits until the window has slid in; the tests then tap its
 * buttons and look at the saved settings, the statistics and the incoming screen. Once a button
 * has started a screen change, later taps must do nothing. The hint and side buttons write
 * straight to the saved data, while a gift quest level asks before it lets the player go.
 */
#include "project/dialog/pauseDialog/PauseDialog.h"
#include "project/managers/statistic/TodayCounts.h"

#include <gtest/gtest.h>

#include "platform/display/TextField.h"
#include "project/buttons/LargeButton.h"
#include "project/buttons/TouchButton.h"
#include "project/data/AppData.h"
#include "project/dialog/pauseDialog/HintButton.h"
#include "project/dialog/pauseDialog/TimeSideButton.h"
#include "project/location/Engine.h"
#include "project/location/GameLocation.h"
#include "project/managers/statistic/StatisticManager.h"
#include "project/screen/LevelScreen.h"
#include "project/screen/LevelStandInDialog.h"
#include "project/screen/ScreenFixture.h"
#include "project/screen/levelPack/LevelPack.h"
#include "project/specialEvents/xmasGift/SantaQuestPauseExitDialog.h"
#include "project/specialEvents/xmasGift/data/SantaQuestSavableData.h"

namespace {

using project::dialog::Dialog;
using project::dialog::pauseDialog::HintButton;
using project::dialog::pauseDialog::PauseDialog;
using project::location::GameLocation;
using project::screen::LevelScreen;
using project::screen::LevelScreenDialogs;
using project::screen::levelPack::LevelPack;

// Builds on the plain screen fixture, which leaves out the statistics manager. Tests that read the
// loss count create one before pausing.
class PauseDialogTest : public screen_test::ScreenFixture {
protected:
    void SetUp() override {
        ScreenFixture::SetUp();
        app().data = std::make_shared<project::data::AppData>();
        app().data->levelNum = 7;
    }
    // A level screen paused by its pause event, its window slid in.
    std::shared_ptr<PauseDialog> pause() {
        level = LevelScreen::create();
        screens().changeScreen(level, false);
        screens().onResourceLoaded();
        GameLocation::instance()->pauseEvent->dispatch();
        // Exactly one dialog: the event must not open the window twice.
        EXPECT_EQ(level->dialogs.size(), 1u);
        auto d = level->getDialogByClass<PauseDialog>();
        // Taps are aimed at where a button is at that moment, so the window should have come to
        // rest first.
        seconds(0.6);
        return d;
    }
    // Aims at the button's pivot, turned into screen coordinates, so the tap follows the button
    // wherever its parents have moved it.
    void tap(const std::shared_ptr<platform::display::DisplayObject>& b) {
        ASSERT_TRUE(b);
        const auto p = b->localToGlobal({b->pivotX(), b->pivotY()});
        press(p.x, p.y);
        release(p.x, p.y);
    }
    // A missing button or caption gives an empty text, so a comparison fails instead of reading
    // through null.
    std::string caption(const std::shared_ptr<project::buttons::LargeButton>& b) {
        return b && b->caption() ? b->caption()->text() : "";
    }
    std::shared_ptr<LevelScreen> level;
};

TEST_F(PauseDialogTest, ThePauseEventOpensTheRealWindow) {
    auto d = pause();
    ASSERT_TRUE(d);
    EXPECT_EQ(LevelScreenDialogs::current().kindOf(*d), LevelScreenDialogs::Kind::Pause);
    EXPECT_EQ(d->dialogWidth(), PauseDialog::WIDTH);
    EXPECT_EQ(d->dialogHeight(), PauseDialog::HEIGHT);
    EXPECT_TRUE(d->soundsIndicators() && d->hintButton() && d->sideButton());
    EXPECT_TRUE(d->menuButton() && d->retryButton() && d->resumeButton());
    EXPECT_TRUE(GameLocation::instance()->isPaused);
}

// The hint time goes round from 3 to 5, to 8, to -1 for off, and back to 3. A stored value outside
// these steps, such as 7 or 0, is shown as 3, so its next tap gives 5.
TEST_F(PauseDialogTest, HintButtonSteps) {
    struct Case {
        int stored;
        const char* shown;  // what the caption holds before the tap
        bool bright;
        int afterTap;
    };
    const Case cases[] = {{3, "3 ", true, 5},    {5, "5 ", true, 8}, {8, "8 ", true, -1},
                          {-1, "off", false, 3}, {7, "3 ", true, 5}, {0, "3 ", true, 5}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stored);
        app().data->hintTime = c.stored;
        int heard = 0;
        // The listener holds a reference to a counter that lives for one pass, and the saved data
        // outlives it. That is why the listeners are removed at the end of the pass.
        app().data->hintsAreChanged->addListener([&heard] { ++heard; });
        auto d = pause();
        auto& hint = *d->hintButton();
        EXPECT_NE(caption(hint.hintBtn).find(c.shown), std::string::npos) << caption(hint.hintBtn);
        // A copy of the pointer, because the tap replaces the button. It keeps the old one alive
        // for the checks that it is no longer in use or on display.
        const auto old = hint.hintBtn;
        tap(old);
        EXPECT_EQ(app().data->hintTime, c.afterTap);
        EXPECT_EQ(heard, 1);
        EXPECT_NE(hint.hintBtn, old) << "a new button";
        EXPECT_FALSE(old->parent());
        app().data->hintsAreChanged->removeAllListeners();
        level->destroy();
    }
}

// The four steps have indexes 0 to 3, so 4 comes round to 0 and 3 is kept.
TEST_F(PauseDialogTest, HintIndexWrapsAtTheEnd) {
    auto d = pause();
    d->hintButton()->setHintIndex(4);
    EXPECT_EQ(d->hintButton()->hintIndex(), 0);
    d->hintButton()->setHintIndex(3);
    EXPECT_EQ(d->hintButton()->hintIndex(), 3);
}

// The caption names the side the timer would move to, not the one it is on: with the time on the
// right it says left.
TEST_F(PauseDialogTest, SideButtonNamesTheOtherSideAndFlipsIt) {
    app().data->isTimeRight = true;
    auto d = pause();
    auto& side = *d->sideButton();
    EXPECT_NE(caption(side.btn).find("left_side"), std::string::npos);
    tap(side.btn);
    EXPECT_FALSE(app().data->isTimeRight);
    EXPECT_NE(caption(side.btn).find("right_side"), std::string::npos);
    tap(side.btn);
    EXPECT_TRUE(app().data->isTimeRight);
    EXPECT_NE(caption(side.btn).find("left_side"), std::string::npos);
}

// Leaving through the menu counts as a loss, and one tap settles it.
TEST_F(PauseDialogTest, MenuLeavesForTheMapAtThisLevelOnce) {
    app().statisticManager = std::make_shared<project::managers::statistic::StatisticManager>();
    auto d = pause();
    tap(d->menuButton());
    EXPECT_EQ(statistic_test::today(*app().statisticManager).looseCount, 1);
    auto map = std::dynamic_pointer_cast<LevelPack>(screens().incomeScreen());
    ASSERT_TRUE(map);
    // The change to the map is under way behind the gate. The three taps that follow must neither
    // replace the map nor add a loss.
    ASSERT_TRUE(screens().gate);
    tap(d->menuButton());
    tap(d->retryButton());
    tap(d->resumeButton());
    EXPECT_EQ(screens().incomeScreen(), map);
    EXPECT_EQ(statistic_test::today(*app().statisticManager).looseCount, 1)
        << "menu tapped twice records one failure";
    // The window lives on until the change completes, so late taps still reach a valid object.
    EXPECT_FALSE(d->isDisposed);
    // The map opens at the level played.
    screens().onResourceLoaded();
    EXPECT_EQ(map->startLevelNum(), 7);
}

TEST_F(PauseDialogTest, FacebookConnectOnlyWhenNotConnected) {
    for (bool connected : {false, true}) {
        // The button's presence is decided while the window is built, so the flag is set before
        // pausing.
        app().data->isFacebookConnected = connected;
        auto d = pause();
        EXPECT_EQ(d->connectButton() != nullptr, !connected);
        d->removeEvent->dispatch();
    }
}

// Unlike the menu, retry records no loss. It brings in a new level screen, and a late tap on
// resume cannot call that back.
TEST_F(PauseDialogTest, RetryStartsTheSameLevelAfresh) {
    app().statisticManager = std::make_shared<project::managers::statistic::StatisticManager>();
    auto d = pause();
    tap(d->retryButton());
    EXPECT_EQ(statistic_test::today(*app().statisticManager).looseCount, 0)
        << "no failure on retry";
    auto next = std::dynamic_pointer_cast<LevelScreen>(screens().incomeScreen());
    ASSERT_TRUE(next);
    EXPECT_NE(next, level);
    tap(d->resumeButton());
    EXPECT_EQ(screens().incomeScreen(), next);
}

TEST_F(PauseDialogTest, ResumeClosesAndTheLevelRunsAgain) {
    auto d = pause();
    tap(d->resumeButton());
    // The level runs again when the window has gone, so the checks wait for it to close.
    seconds(0.7);
    EXPECT_TRUE(level->dialogs.empty());
    EXPECT_FALSE(GameLocation::instance()->isPaused);
    EXPECT_TRUE(GameLocation::instance()->engine->isRunning());
}

// Removing a dialog normally lets the level run on, but not while the pause window is still among
// the open ones.
TEST_F(PauseDialogTest, TheLevelStaysStoppedWhileThePauseWindowStaysOpen) {
    auto d = pause();
    auto over =
        Dialog::create<project::screen::LevelStandInDialog>(LevelScreenDialogs::Kind::Other);
    level->addDialog(over);
    over->removeEvent->dispatch();  // a confirmation answered "no"
    EXPECT_FALSE(GameLocation::instance()->engine->isRunning());
    EXPECT_TRUE(GameLocation::instance()->isPaused);
    // With the pause window itself removed, nothing holds the level any more and the engine
    // starts.
    d->removeEvent->dispatch();
    EXPECT_TRUE(GameLocation::instance()->engine->isRunning());
}

// Runs the "no" answer first, then "yes" on a newly paused level. The first answer counts, and a
// tap on the other button afterwards changes nothing.
TEST_F(PauseDialogTest, AGiftQuestLevelHasNoRetryAndAsksBeforeLeaving) {
    using project::specialEvents::xmasGift::SantaQuestPauseExitDialog;
    for (const bool leave : {false, true}) {
        SCOPED_TRACE(leave ? "yes" : "no");
        app().data->santaQuestEventData =
            std::make_shared<project::specialEvents::xmasGift::data::SantaQuestSavableData>();
        app().data->santaQuestEventData->isSantaQuestLevelLaunched = true;
        // Level 7 is being played while 3 is the last one done. The two differ, so the map's start
        // level shows which of them the exit used.
        app().data->setMaxDoneLevel(3);
        auto d = pause();
        EXPECT_FALSE(d->retryButton());
        EXPECT_TRUE(d->menuButton() && d->resumeButton());
        tap(d->menuButton());
        EXPECT_FALSE(std::dynamic_pointer_cast<LevelPack>(screens().incomeScreen()))
            << "nothing leaves before the answer";
        auto ask = level->getDialogByClass<SantaQuestPauseExitDialog>();
        ASSERT_TRUE(ask);
        seconds(0.6);
        tap(leave ? ask->yesButton() : ask->noButton());
        tap(leave ? ask->noButton() : ask->yesButton());  // the other answer is too late
        EXPECT_TRUE(ask->answered());
        if (leave) {
            auto map = std::dynamic_pointer_cast<LevelPack>(screens().incomeScreen());
            ASSERT_TRUE(map);
            // The map has to finish loading before its start level is read, as in the menu test
            // above.
            screens().onResourceLoaded();
            EXPECT_EQ(map->startLevelNum(), 3)
                << "the event exit opens the map at the last done level";
        } else {
            EXPECT_FALSE(std::dynamic_pointer_cast<LevelPack>(screens().incomeScreen()));
            seconds(0.7);
            EXPECT_FALSE(level->getDialogByClass<SantaQuestPauseExitDialog>());
            EXPECT_EQ(level->getDialogByClass<PauseDialog>(), d) << "the pause stays";
            // The pause window survived the "no", so it is closed here before the next pass opens
            // another.
            d->startDestroy();
            seconds(0.7);
        }
    }
}

}  // namespace
