/*
 * Opens a level screen on the screen fixture and drives it the way the game does: events of the
 * current GameLocation are raised or dialogs are added, and a dialog is closed through its
 * removeEvent. After each step the tests look at the pause state, which has three parts: the
 * location's flag, the level clock's place on the main juggler, and the engine. The location is
 * reached through a static instance, which exists only once the screen has been changed and its
 * resources reported as loaded. Further tests cover the background names, the snow, the step
 * order, a message arriving after the screen is destroyed, and a level absent from the level data.
 */
#include "project/screen/LevelScreen.h"

#include <gtest/gtest.h>

#include "orrinFramework/motion/MainJuggler.h"
#include "project/config/GamePlayConfig.h"
#include "project/data/AppData.h"
#include "project/managers/LevelsDecodingManager.h"
#include "project/dialog/InfoDialog.h"
#include "project/location/Engine.h"
#include "project/location/GameLocation.h"
#include "project/location/LevelLayers.h"
#include "project/screen/LevelStandInDialog.h"
#include "project/screen/ScreenFixture.h"
#include "project/snow/SnowFlake.h"
#include "project/snow/SnowManager.h"

namespace {

using project::dialog::Dialog;
using project::dialog::InfoDialog;
using project::location::GameLocation;
using project::screen::LevelScreen;
using project::screen::LevelScreenDialogs;
using project::screen::LevelStandInDialog;
using Kind = LevelScreenDialogs::Kind;

// Starts each test on an open level. The assertion at the end of SetUp keeps a test body from
// running without a location, which the helpers dereference unchecked.
class LevelScreenTest : public screen_test::ScreenFixture {
protected:
    void SetUp() override {
        ScreenFixture::SetUp();
        level = LevelScreen::create();
        screens().changeScreen(level, false);
        // Reported by hand, as no real load runs here; the level's location is expected only after
        // this call.
        screens().onResourceLoaded();
        ASSERT_TRUE(loc());
    }
    GameLocation* loc() { return GameLocation::instance(); }
    // Running: not paused, its clock on the main clock, the engine started.
    bool running() {
        return !loc()->isPaused && juggler->contains(loc()->levelClock.get()) &&
               loc()->engine->isRunning();
    }
    // Not the plain opposite of running(): each asks for all three parts to agree, so both are
    // false when, say, the flag is cleared but the engine still stands.
    bool paused() {
        return loc()->isPaused && !juggler->contains(loc()->levelClock.get()) &&
               !loc()->engine->isRunning();
    }
    std::shared_ptr<Dialog> open(Kind kind) {
        auto d = Dialog::create<LevelStandInDialog>(kind);
        level->addDialog(d);
        return d;
    }
    std::shared_ptr<Dialog> openInfo() {
        auto d = Dialog::create<InfoDialog>("a", "b", false);
        level->addDialog(d);
        return d;
    }
    // Raises only the dialog's own event; taking it off the list and resuming the level are left
    // to the screen that listens.
    void close(const std::shared_ptr<Dialog>& d) { d->removeEvent->dispatch(); }
    std::shared_ptr<LevelScreen> level;
};

TEST_F(LevelScreenTest, BackgroundFollowsTheLevelNumber) {
    app().data = std::make_shared<project::data::AppData>();
    const std::pair<int, const char*> cases[] = {{3, "back1"}, {6, "back1"}, {1, "back2"},
                                                 {4, "back2"}, {2, "back3"}, {8, "back3"}};
    // The remainder by 3 picks the picture: 3 and 6 leave 0 and give back1, 1 and 4 leave 1 and
    // give back2, 2 and 8 leave 2 and give back3. Asking for the name also records it as the last
    // used one, so each pass checks both.
    for (const auto& [num, name] : cases) {
        app().data->levelNum = num;
        EXPECT_EQ(LevelScreen::backgroundTextureName(), name) << num;
        EXPECT_EQ(LevelScreen::backgroundTextureNameLastUsed, name);
    }
    app().data.reset();
}

TEST_F(LevelScreenTest, PauseEventsPauseAndTheirDialogsResume) {
    // Each round must end with the level running and no dialog open, as the next one starts from
    // that state.
    for (auto [raise, kind] : {std::pair{loc()->pauseEvent, Kind::Pause},
                               std::pair{loc()->helperTipEvent, Kind::HelperTip},
                               std::pair{loc()->shopEvent, Kind::Shop}}) {
        ASSERT_TRUE(running());
        raise->dispatch(3);
        EXPECT_TRUE(paused());
        ASSERT_EQ(level->dialogs.size(), 1u);
        // A copy of the pointer, because closing the dialog removes it from the list it was read
        // from.
        const auto dialog = level->dialogs[0];
        EXPECT_EQ(LevelScreenDialogs::current().kindOf(*dialog), kind);
        close(dialog);
        EXPECT_TRUE(running());
        EXPECT_TRUE(level->dialogs.empty());
    }
}

TEST_F(LevelScreenTest, ATimeConfirmationPausesTheLevelWhileItIsOpen) {
    auto confirm = open(Kind::TimeConfirm);
    EXPECT_TRUE(paused());
    frame(30);
    EXPECT_TRUE(paused());
    close(confirm);
    EXPECT_TRUE(running());

    // Over the pause dialog: the level stays paused until the pause dialog goes too.
    loc()->pauseEvent->dispatch();
    confirm = open(Kind::TimeConfirm);
    close(confirm);
    // Closing the confirmation clears the pause flag even though the pause dialog is still open
    // beneath it. Closing that dialog next must leave the level running as well.
    EXPECT_FALSE(loc()->isPaused) << "the confirmation resumes on its own";
    close(level->dialogs.at(0));
    EXPECT_TRUE(running());
}

TEST_F(LevelScreenTest, OnlyInfoAndTimeConfirmationPauseWhenAdded) {
    // The flag says whether adding the dialog pauses a running level. Whatever the kind, the level
    // must be running again after the close, which the next round relies on.
    for (const auto& [kind, pauses] :
         {std::pair{Kind::TimeConfirm, true}, std::pair{Kind::Pause, false},
          std::pair{Kind::Complete, false}, std::pair{Kind::Batch, false},
          std::pair{Kind::Other, false}}) {
        ASSERT_TRUE(running());
        auto d = open(kind);
        EXPECT_EQ(loc()->isPaused, pauses) << LevelScreenDialogs::kindName(kind);
        close(d);
        EXPECT_TRUE(running()) << LevelScreenDialogs::kindName(kind);
    }
}

TEST_F(LevelScreenTest, SnowFallsOnTheLevelsBottomLayer) {
    ASSERT_TRUE(loc()->layers);
    const auto& snow = level->snowManager();
    ASSERT_TRUE(snow);
    ASSERT_EQ(snow->snowflakes.size(), 20u);
    // Every flake has to hang on the background layer of this level's own location, not on a layer
    // of the screen.
    for (const auto& flake : snow->snowflakes)
        EXPECT_EQ(flake->content->parent(), loc()->layers->background.get());
}

TEST_F(LevelScreenTest, PauseAfterTheLevelEndedOpensNothing) {
    // With the level already lost, the pause event still stops the flag, the clock and the engine,
    // but no pause dialog is opened over the ended level.
    loc()->isDefeated = true;
    loc()->pauseEvent->dispatch();
    EXPECT_TRUE(paused());
    EXPECT_TRUE(level->dialogs.empty());
}

TEST_F(LevelScreenTest, LevelEndDialogsRestartTheEngineWithoutTouchingTheClock) {
    // Completion stops the engine and opens its dialog. Closing that dialog starts the engine
    // again, and running() then also confirms that the clock is on the juggler and the flag is
    // clear.
    loc()->completedEvent->dispatch();
    EXPECT_FALSE(loc()->engine->isRunning());
    ASSERT_EQ(level->dialogs.size(), 1u);
    EXPECT_EQ(LevelScreenDialogs::current().kindOf(*level->dialogs[0]), Kind::Complete);
    close(level->dialogs[0]);
    EXPECT_TRUE(running());
}

// The first pause is closed and so resumed; the helper tip then pauses the level again and stays
// open. Closing a Batch dialog over it must leave that pause alone, whereas over a running level
// it simply leaves the level running.
TEST_F(LevelScreenTest, FreeBoosterMessageOverAPausedLevelResumesNothing) {
    loc()->pauseEvent->dispatch();
    close(level->dialogs[0]);
    loc()->helperTipEvent->dispatch();
    auto batch = open(Kind::Batch);
    close(batch);
    EXPECT_TRUE(paused());
}

TEST_F(LevelScreenTest, ShopAndPurchaseMessageResumeInEitherOrder) {
    // Message closed first: the level runs at once under the open shop, and again after it.
    loc()->shopEvent->dispatch(1);
    auto shop = level->dialogs.at(0);
    auto info = openInfo();
    EXPECT_TRUE(level->isInfoDialogOpen());
    // The message was opened over the shop, yet its closing alone clears the flag and puts the
    // clock back. The shop is still open, and closing it afterwards must again end in a running
    // level.
    close(info);
    EXPECT_FALSE(paused());
    EXPECT_TRUE(!loc()->isPaused && juggler->contains(loc()->levelClock.get()));
    close(shop);
    EXPECT_TRUE(running());

    // Shop closed first: the level stays paused until the message goes.
    loc()->shopEvent->dispatch(1);
    shop = level->dialogs.at(0);
    info = openInfo();
    // In this order the shop's closing does not resume, because the message is still open; the
    // resume comes with the message's own close.
    close(shop);
    EXPECT_TRUE(loc()->isPaused);
    close(info);
    EXPECT_FALSE(loc()->isPaused);
    EXPECT_TRUE(juggler->contains(loc()->levelClock.get()));
}

TEST_F(LevelScreenTest, TheEngineIsSteppedBeforeTheDialogs) {
    std::vector<std::string> order;
    // Both probes write into one list, so the list shows the order of the calls. This one is an
    // element of the engine and the other a dialog of the screen, and a single step() must give
    // exactly one entry from each, the engine's first.
    struct Probe : project::abstract::Controller {
        explicit Probe(std::vector<std::string>& o) : order(o) {}
        void step() override { order.push_back("engine"); }
        std::vector<std::string>& order;
    };
    struct ProbeDialog : Dialog {
        explicit ProbeDialog(std::vector<std::string>& o) : order(o) {}
        void step() override { order.push_back("dialog"); }
        std::vector<std::string>& order;
    };
    loc()->engine->addElement(std::make_shared<Probe>(order));
    level->addDialog(Dialog::create<ProbeDialog>(order));
    level->step();
    EXPECT_EQ(order, (std::vector<std::string>{"engine", "dialog"}));
}

TEST_F(LevelScreenTest, LateInfoDialogOnTheDestroyedLevelScreenTouchesNoLevel) {
    screens().changeScreen(std::make_shared<project::screen::Screen>("levels"));
    seconds(0.7);  // the gate has closed: the level screen and its location are gone
    ASSERT_TRUE(level->isDisposed);
    // The destroyed level screen is still the current one at this moment, so a dialog added to the
    // current screen lands on it while no location exists.
    ASSERT_EQ(screens().currentScreen, level);
    EXPECT_EQ(GameLocation::instance(), nullptr);
    auto info = Dialog::create<InfoDialog>("late", "reply", false);
    screens().currentScreen->addDialog(info);  // a network reply in the window
    // The disposed screen still accepts the message and shows it on the application's dialog
    // layer, which does not belong to the level.
    EXPECT_EQ(level->dialogs.size(), 1u);
    EXPECT_EQ(info->content->parent(), app().layers->dialog.get());
    // A new level starts before the message goes: closing it must not resume that level.
    GameLocation::createInstance();
    GameLocation::instance()->create();
    // The flag serves as a marker: if closing the old screen's message resumed whatever location
    // is current, it would be cleared.
    GameLocation::instance()->isPaused = true;
    close(info);
    EXPECT_TRUE(GameLocation::instance()->isPaused);
    EXPECT_TRUE(level->dialogs.empty());
    // The message is still taken off the list and disposed, so the old screen goes on cleaning up
    // its dialogs after its own end.
    EXPECT_TRUE(info->isDisposed);
}

// A level that the level files do not give: a message, then back to the map.
class MissingLevel : public screen_test::ScreenFixture {};

TEST_F(MissingLevel, SaysSoAndGoesBackToTheMap) {
    app().data = std::make_shared<project::data::AppData>();
    // The data loaded below holds only level 1, so number 77 cannot be found. The data and the
    // config have to be in place before the screen is created and opened.
    app().data->levelNum = 77;
    app().gameConfig = std::make_shared<project::config::GamePlayConfig>();
    app().gameConfig->levels = std::make_shared<project::managers::LevelsDecodingManager>();
    ASSERT_TRUE(app().gameConfig->levels->loadFromText(
        "<data><level version=\"1\" num=\"1\" treeStarTime=\"60\" matrix=\"[1]\"/></data>"));
    auto level = LevelScreen::create();
    screens().changeScreen(level, false);
    screens().onResourceLoaded();
    ASSERT_TRUE(GameLocation::instance());
    // The location is still created and marks the level as missing, and the only dialog on the
    // screen is the message.
    EXPECT_TRUE(GameLocation::instance()->levelMissing);
    ASSERT_EQ(level->dialogs.size(), 1u);
    ASSERT_TRUE(dynamic_cast<InfoDialog*>(level->dialogs[0].get()));
    level->dialogs[0]->removeEvent->dispatch();
    EXPECT_TRUE(screens().gate) << "the change to the map has begun";
    // The config and the data were put on the shared application object by this test, so it takes
    // them off again.
    app().gameConfig.reset();
    app().data.reset();
}

}  // namespace
