// The time confirmation over a level screen: opened by the time icon, the level paused while it
// shows; use spends one booster (also when tapped twice) and refills; close spends nothing.
#include "project/dialog/TimeConfirmDialog.h"

#include <gtest/gtest.h>

#include <memory>

#include "project/buttons/TouchButton.h"
#include "project/buttons/timeActions/UseTimeButton.h"
#include "project/config/GamePlayConfig.h"
#include "project/data/AppData.h"
#include "project/location/BoardFixture.h"
#include "project/location/Engine.h"
#include "project/location/menu/StarProgress.h"
#include "project/location/menu/TimeIcon.h"
#include "project/managers/LevelsDecodingManager.h"
#include "project/screen/LevelScreen.h"
#include "project/screen/LevelScreenDialogs.h"
#include "project/screen/ScreenFixture.h"

namespace {

using project::dialog::TimeConfirmDialog;
using project::location::GameLocation;
using project::screen::LevelScreen;
using project::screen::LevelScreenDialogs;

// Runs a real level 9 on a 3 by 3 board with two time boosters in stock, so the tests can follow
// the pause, the countdown and the booster count together.
class TimeConfirmDialogTest : public screen_test::ScreenFixture {
protected:
    void SetUp() override {
        ScreenFixture::SetUp();
        app().data = std::make_shared<project::data::AppData>();
        app().data->levelNum = 9;
        app().data->wasHelperTip = true;
        app().data->setTimeCount(2);
        app().gameConfig = std::make_shared<project::config::GamePlayConfig>();
        app().gameConfig->levels = std::make_shared<project::managers::LevelsDecodingManager>();
        // The level data has to be loaded before the level screen is created, and its number has
        // to match levelNum above. A failed load ends SetUp here.
        ASSERT_TRUE(app().gameConfig->levels->loadFromText(board_test::levelFile(
            board_test::levelXml(9, 30, {"1, 1, 1", "1, 1, 1", "1, 1, 1"}))));
        level = LevelScreen::create();
        screens().changeScreen(level, false);
        screens().onResourceLoaded();
        frame(60);
    }
    // Touches the object at its pivot, turned into stage coordinates, so the pivot has to lie
    // within the area that takes the touch.
    void tap(const std::shared_ptr<platform::display::DisplayObject>& b) {
        ASSERT_TRUE(b);
        const auto p = b->localToGlobal({b->pivotX(), b->pivotY()});
        press(p.x, p.y);
        release(p.x, p.y);
    }
    // Opens the confirmation through the time icon; the level pauses.
    std::shared_ptr<TimeConfirmDialog> open() {
        GameLocation::instance()->timeIcon->onBtnClick();
        auto d = level->getDialogByClass<TimeConfirmDialog>();
        EXPECT_TRUE(d);
        // The helper returns a value, so it cannot use ASSERT; a missing dialog is reported by the
        // EXPECT and this guard keeps the lookup from using a null pointer.
        if (d) {
            EXPECT_EQ(LevelScreenDialogs::current().kindOf(*d),
                      LevelScreenDialogs::Kind::TimeConfirm);
        }
        // Checked before any frame passes: the pause begins with the click, not when the dialog
        // has slid in.
        EXPECT_TRUE(GameLocation::instance()->isPaused);
        // The buttons answer only after the slide-in, so callers get a dialog that is ready to be
        // tapped.
        seconds(0.6);
        return d;
    }
    std::shared_ptr<LevelScreen> level;
};

TEST_F(TimeConfirmDialogTest, UseSpendsOneBoosterOnceAndRefills) {
    auto& bar = *GameLocation::instance()->starProgress;
    // The index drops by one a frame while the level runs, so an unchanged value after 30 frames
    // shows that the countdown really stopped.
    const int left = bar.index;
    auto d = open();
    ASSERT_TRUE(d && d->useButton());
    frame(30);
    EXPECT_EQ(bar.index, left) << "the countdown stands while the question shows";
    int uses = 0;
    d->useTimeEvent->addListener([&] { ++uses; });
    tap(d->useButton());
    // The second tap comes with no frame in between, while the dialog is still on the screen. The
    // event is raised once and the stock goes from 2 to 1, so the first tap has to shut off later
    // ones at once.
    tap(d->useButton());
    EXPECT_EQ(uses, 1);
    EXPECT_EQ(app().data->timeCount(), 1);
    EXPECT_EQ(GameLocation::instance()->continuesUsed, 1);
    EXPECT_TRUE(bar.hasTimeEffect());
    // Lets the slide-out end. The level is checked only then for its resumed state, with the
    // dialog gone, the pause lifted and the engine running.
    seconds(0.7);
    EXPECT_TRUE(level->dialogs.empty());
    EXPECT_FALSE(GameLocation::instance()->isPaused);
    EXPECT_TRUE(GameLocation::instance()->engine->isRunning());
}

TEST_F(TimeConfirmDialogTest, CloseSpendsNothingAndTheLevelGoesOn) {
    auto& bar = *GameLocation::instance()->starProgress;
    auto d = open();
    ASSERT_TRUE(d && d->closeButton());
    tap(d->closeButton());
    seconds(0.7);
    EXPECT_TRUE(level->dialogs.empty());
    EXPECT_EQ(app().data->timeCount(), 2);
    EXPECT_FALSE(bar.hasTimeEffect());
    EXPECT_FALSE(GameLocation::instance()->isPaused);
    // Read after the wait, because the level may already have counted on since the pause was
    // lifted. From here ten frames take exactly ten off.
    const int left = bar.index;
    frame(10);
    EXPECT_EQ(bar.index, left - 10);
}

TEST_F(TimeConfirmDialogTest, UseBeforeTheSlideInEndsDoesNothing) {
    // Opens the dialog without the open() helper, which would wait until the slide-in is over.
    GameLocation::instance()->timeIcon->onBtnClick();
    auto d = level->getDialogByClass<TimeConfirmDialog>();
    ASSERT_TRUE(d);
    int uses = 0;
    d->useTimeEvent->addListener([&] { ++uses; });
    // Two frames leave the dialog still on its way in; the tap is dropped and neither the event
    // nor the stock moves.
    frame(2);
    tap(d->useButton());
    EXPECT_EQ(uses, 0);
    EXPECT_EQ(app().data->timeCount(), 2);
}

}  // namespace
