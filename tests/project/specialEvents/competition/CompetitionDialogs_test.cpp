// The competition's dialogs on the level map and in a level: the art they wait for, their fades,
// the countdown, and where each button leads.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "DIZeroroRezor.h"
#include "Main.h"
#include "orrinFramework/device/DeviceInfo.h"
#include "orrinFramework/managers/AdManager.h"
#include "platform/display/Mesh.h"
#include "platform/display/Sprite.h"
#include "platform/display/TextField.h"
#include "platform/display/Texture.h"
#include "platform/display/TextureAtlas.h"
#include "project/app/GameBlocker.h"
#include "project/buttons/TouchButton.h"
#include "project/data/AppData.h"
#include "project/dialog/levelEnd/LevelEndFixture.h"
#include "project/dialog/pauseDialog/PauseDialog.h"
#include "project/location/GameLocation.h"
#include "project/location/TileFactory.h"
#include "project/screen/LevelScreen.h"
#include "project/screen/levelPack/StartUpFixture.h"
#include "project/specialEvents/competition/CompetitionArtFixture.h"
#include "project/specialEvents/competition/CompetitionCollectElement.h"
#include "project/specialEvents/competition/CompetitionDialogAutoOpenManager.h"
#include "project/specialEvents/competition/CompetitionExitLevelBadge.h"
#include "project/specialEvents/competition/CompetitionGameplayController.h"
#include "project/specialEvents/competition/CompetitionLeagueDisplayElement.h"
#include "project/specialEvents/competition/CompetitionLeaguesDialog.h"
#include "project/specialEvents/competition/CompetitionMultipliersDialog.h"
#include "project/specialEvents/competition/CompetitionPauseExitDialog.h"
#include "project/specialEvents/competition/CompetitionWelcomeDialog.h"
#include "project/specialEvents/competition/LeaderBoardsBaseDialog.h"
#include "project/specialEvents/competition/config/CompetitionSettings.h"
#include "project/specialEvents/competition/managers/CompetitionManager.h"
#include "project/specialEvents/general/TimerElement.h"
#include "support/app/TempDir.h"
#include "support/game/CompetitionWorld.h"

namespace {

using namespace project::specialEvents::competition;
using project::dialog::Dialog;
// Milliseconds held as a double, so the places that fill the integer endsInMs option cast the
// product back.
constexpr double HOUR = 3'600'000;

// A dialog of the base with nothing of its own but a panel.
class PlainDialog : public LeaderBoardsBaseDialog {
public:
    // The flag must be set before the dialog opens, because tweenDialog() runs as the last step of
    // the build. In the tests below true slides the panel and leaves the alpha alone, while false
    // fades the content in place.
    explicit PlainDialog(bool slide) { _isUsingDefaultTweens = slide; }
    // Counts runs of the build step, so a test can tell a dialog built once from one that was
    // dropped before its art came.
    int builds = 0;

protected:
    // Runs once the art is in memory. If the art was there beforehand, the build happens inside
    // the opening and builds is already 1 before a frame has passed.
    void onResourcesLoaded() override {
        ++builds;
        _dWidth = static_cast<int>(adapt(800));
        _dHeight = static_cast<int>(adapt(600));
        createBlackBack();
        createZentropeDialog("competition_dialog_bg7");
        tweenDialog();
    }
};
// A subclass that forgot its build step.
class ForgetfulDialog : public LeaderBoardsBaseDialog {};

// The usual order in these tests is: world() for the competition's state, open(n) for a map with n
// levels done, the art loaded up front, then a dialog through show() and its buttons through
// tap(). Tests about the loading itself skip the art step and pump the assets by hand.
class CompetitionDialogsTest : public startup_test::StartUpFixture {
protected:
    // The base goes first, since app() is used right after it. The asset directory is set again
    // for each test because one test below points it at an empty folder.
    void SetUp() override {
        StartUpFixture::SetUp();
        world({});
        app().gameBlocker = std::make_shared<project::app::GameBlocker>();
        platform::assets::AssetPaths::setApplicationDirectory(GF_BINARY_DIR);
    }
    // A running iteration the player has joined, of tile kind 2; the map's own start-up opens
    // nothing of the competition (the welcome was seen), each test opens its dialog.
    void world(support::game::CompetitionOptions o) {
        // These four options are overwritten whatever the caller passes; the remaining ones, such
        // as league, grabbed or enabled, come through as given.
        o.startLevel = 0;
        o.elementType = 2;
        o.joined = true;
        o.welcomeShown = true;
        // The default value of endsInMs serves as "not given" and becomes two hours, 7,200,000 ms.
        // A caller's own value, such as 2000 in the countdown test, is kept.
        if (o.endsInMs == support::game::CompetitionOptions{}.endsInMs)
            o.endsInMs = static_cast<std::int64_t>(2 * HOUR);
        // The member now points to a new manager, so progress has to be read through it afresh
        // after each call, not through a pointer kept from an earlier world.
        competition = support::game::CompetitionWorld::make(o);
        // A competition switched off on purpose is not expected to be available. A failed ASSERT
        // here leaves just this helper; the calling test carries on.
        if (o.enabled) {
            ASSERT_TRUE(competition->isEventAvailable());
        }
    }
    void TearDown() override {
        // These three are static and outlive the fixture, so a banner height of 400 set by one
        // test would shrink the dialogs of the next if it were not put back.
        project::specialEvents::competition::config::CompetitionSettings::PresetTime = -1;
        DIZeroroRezor::BANNERAD_HEIGHT = 0;
        orrinFramework::device::DeviceInfo::isPhoneLong = false;
        StartUpFixture::TearDown();
    }
    // Expects the competition's art to be in memory already: the 0.7 seconds cover the opening
    // tween, after which the buttons respond, but running frames does not finish a pending load.
    template <class T, class... Args>
    std::shared_ptr<T> show(Args&&... args) {
        auto d = Dialog::create<T>(std::forward<Args>(args)...);
        map->addDialog(d);
        seconds(0.7);
        return d;
    }
    // Sends a real press and release to the middle of the button instead of calling its handler.
    // With bounds at x 100 and width 40 the touch lands at x 120. A null button fails the test but
    // returns from this helper alone.
    template <class B>
    void tap(const std::shared_ptr<B>& button) {
        ASSERT_TRUE(button);
        const auto b = std::static_pointer_cast<platform::display::DisplayObject>(button);
        const auto bounds = b->getBounds(nullptr);
        press(bounds.x + bounds.width / 2, bounds.y + bounds.height / 2);
        release(bounds.x + bounds.width / 2, bounds.y + bounds.height / 2);
    }
    // Gives the first dialog of the wanted type in the map's list, or null when there is none, so
    // it serves for checking absence as well.
    template <class T>
    std::shared_ptr<T> openDialog() const {
        for (const auto& d : map->dialogs)
            if (auto t = std::dynamic_pointer_cast<T>(d))
                return t;
        return nullptr;
    }

    // The manager of the latest world() call.
    std::shared_ptr<CompetitionManager> competition;
};

// ---- the base --------------------------------------------------------------------------------
TEST_F(CompetitionDialogsTest, TheArtLoadsBehindTheBlockerThenTheDialogFadesIn) {
    open(10);
    // No art is loaded beforehand here, so the opening has to start the load itself and wait for
    // it.
    auto d = Dialog::create<PlainDialog>(false);
    map->addDialog(d);
    EXPECT_TRUE(app().gameBlocker->isBlocking());
    EXPECT_FALSE(d->isBuilt());
    EXPECT_TRUE(CompetitionResources::isLoading());
    // Pumping the assets is what lets the load end. The build and the release of the blocker
    // belong to the same step, so both are checked straight afterwards.
    ASSERT_TRUE(support::assets::pumpUntil([&] { return d->isBuilt(); }));
    EXPECT_FALSE(app().gameBlocker->isBlocking());
    EXPECT_EQ(d->builds, 1);
    // Taken before a frame of the tween has run; the comparison at the end would show a slide.
    const double panelY = d->panel()->y();
    // Caught in the middle of the fade: something is visible, but taps are not accepted yet. After
    // 0.55 seconds in total the fade is complete and the dialog responds.
    seconds(0.25);
    EXPECT_GT(d->content->alpha(), 0.0);
    EXPECT_FALSE(d->isResponsive());
    seconds(0.3);
    EXPECT_DOUBLE_EQ(d->content->alpha(), 1.0);
    EXPECT_TRUE(d->isResponsive());
    EXPECT_DOUBLE_EQ(d->panel()->y(), panelY);  // it faded, never moved

    d->onClose();
    seconds(0.7);
    EXPECT_TRUE(d->isDisposed);
    EXPECT_FALSE(CompetitionResources::isLoaded());  // unloaded with the dialog
    // The next one loads it anew.
    auto next = Dialog::create<PlainDialog>(false);
    map->addDialog(next);
    EXPECT_FALSE(next->isBuilt());
    ASSERT_TRUE(support::assets::pumpUntil([&] { return next->isBuilt(); }));
}

TEST_F(CompetitionDialogsTest, FadeOrSlideAsTheDialogAsks) {
    open(10);
    for (bool slide : {false, true}) {
        // Closing a dialog unloads the art, so it is loaded again for the second round.
        competition_test::loadCompetitionArt();
        auto d = Dialog::create<PlainDialog>(slide);
        map->addDialog(d);
        ASSERT_TRUE(d->isBuilt()) << "art in memory: built inside the opening";
        const double finalY = d->panel()->y();
        // Both flags latch: one differing frame out of the 40 is enough. Comparing with the y read
        // right after the opening works whether the panel stands at the start or at the end of its
        // slide at that moment.
        bool moved = false, faded = false;
        for (int i = 0; i < 40; ++i) {
            frame();
            moved = moved || d->panel()->y() != finalY;
            faded = faded || d->content->alpha() < 1.0;
        }
        EXPECT_EQ(moved, slide) << slide;
        EXPECT_EQ(faded, !slide) << slide;
        d->onClose();
        seconds(0.8);
        EXPECT_TRUE(d->isDisposed);
    }
}

TEST_F(CompetitionDialogsTest, ASubclassWithoutItsBuildStepFails) {
    open(10);
    competition_test::loadCompetitionArt();
    try {
        // The dialog is not even added to the map. With the art in memory, creating it already
        // reaches the build step, and the base's version throws. Without the art loaded first, the
        // creation would just begin to wait.
        Dialog::create<ForgetfulDialog>();
        FAIL() << "no error";
    } catch (const std::logic_error& e) {
        EXPECT_STREQ(e.what(), "Unreachable code, should be overridden");
    }
}

TEST_F(CompetitionDialogsTest, ADialogGoneBeforeItsArtBuildsNothingAndFreesTheLoader) {
    open(10);
    auto d = Dialog::create<PlainDialog>(false);
    map->addDialog(d);
    // Destroyed while the load is still running. The blocker has to go at this moment, not when
    // the load ends, or the player would be locked out with no dialog to wait for.
    d->destroy();
    EXPECT_FALSE(app().gameBlocker->isBlocking());
    // The next dialog may ask for the art, and it is the one that gets built.
    auto next = Dialog::create<PlainDialog>(false);
    map->addDialog(next);
    ASSERT_TRUE(support::assets::pumpUntil([&] { return next->isBuilt(); }));
    // The test still holds the first dialog, so its counter can be read after destroy(). It shows
    // that the finished load did not build the dead dialog along with the new one.
    EXPECT_EQ(d->builds, 0);
    EXPECT_EQ(next->builds, 1);
}

TEST_F(CompetitionDialogsTest, ArtThatNeverLoadsLeavesNoDialogBehindTheBlocker) {
    struct Case {
        const char* name;
        bool artOnDisk;   // else the load reports errors
        bool pumpAssets;  // else the load never ends
    };
    const Case cases[] = {{"no art on disk: a load error", false, true},
                          {"a load that never ends: ten seconds", true, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Lives for the whole round, so the path stays valid while the loader looks for files in
        // it.
        support::app::TempDir empty;
        platform::assets::AssetPaths::setApplicationDirectory(c.artOnDisk ? GF_BINARY_DIR
                                                                          : empty.path().string());
        open(10);
        // The listener holds this counter by reference and is taken off again before the round's
        // second dialog is destroyed, so just the failed dialog is counted.
        int removed = 0;
        const auto counted =
            Dialog::onAnyDialogRemovedEvent->addListener([&removed] { ++removed; });
        auto d = Dialog::create<PlainDialog>(false);
        map->addDialog(d);
        EXPECT_TRUE(app().gameBlocker->isBlocking());
        if (c.pumpAssets) {
            EXPECT_TRUE(support::assets::pumpUntil([&] { return d->artFailed(); }));
        } else {
            // Frames run without pumping the assets, so the load stays pending. 9.5 seconds are
            // still inside the limit, and the further 0.6 bring the total to 10.1, just past it.
            seconds(9.5);
            EXPECT_FALSE(d->artFailed()) << "still waiting before ten seconds";
            EXPECT_FALSE(d->isDisposed);
            seconds(0.6);
        }
        Dialog::onAnyDialogRemovedEvent->removeListener(counted);
        EXPECT_TRUE(d->artFailed());
        EXPECT_FALSE(d->isBuilt());
        EXPECT_EQ(d->builds, 0);
        EXPECT_EQ(removed, 1) << "the dialog went, so a queue waiting for it goes on";
        EXPECT_TRUE(std::find(map->dialogs.begin(), map->dialogs.end(), d) == map->dialogs.end());
        EXPECT_FALSE(app().gameBlocker->isBlocking());
        EXPECT_FALSE(CompetitionResources::isLoading());
        // The next dialog tries again, and loads once the art is there.
        frame();
        platform::assets::AssetPaths::setApplicationDirectory(GF_BINARY_DIR);
        auto next = Dialog::create<PlainDialog>(false);
        map->addDialog(next);
        ASSERT_TRUE(support::assets::pumpUntil([&] { return next->isBuilt(); }));
        next->destroy();
        // The next case has to start with no art in memory, otherwise its dialog would be built
        // inside the opening and would have nothing to wait for.
        CompetitionResources::dispose();
    }
}

// ---- the countdown ------------------------------------------------------------------------------
TEST_F(CompetitionDialogsTest, TheCountdownTicksThenTellsTheTimeIsOver) {
    open(10);
    // Replaces the fixture's two-hour iteration by one with two seconds left, before the dialog
    // reads the end time.
    world({.endsInMs = 2000});
    competition_test::loadCompetitionArt();
    auto d = show<CompetitionWelcomeDialog>();
    ASSERT_TRUE(d->eventTimer());
    EXPECT_EQ(d->timerBackgroundName(), "part_dialog_orange_bg2");
    EXPECT_TRUE(d->timerBackground());
    // The last digit is left open, because the opening in show() has already used up part of the
    // two seconds.
    const auto first = d->eventTimer()->textField()->text();
    EXPECT_NE(first.find("00:00:0"), std::string::npos) << first;
    ASSERT_TRUE(d->collectElement()->isTouchable());
    ASSERT_TRUE(d->collectElement()->questionMark());
    // Three seconds take the clock past the end of a two-second iteration; the frames after it
    // give the dialog time to notice and to swap its timer for the time-over look.
    clock->advanceMs(3000);
    seconds(1.1);
    EXPECT_TRUE(d->isTimeOver());
    EXPECT_FALSE(d->eventTimer());
    EXPECT_EQ(d->timerBackgroundName(), "counter_dialog_comp_event_bg1");
    EXPECT_FALSE(d->collectElement()->isTouchable());
    EXPECT_FALSE(d->collectElement()->questionMark());
    // The tile's help no longer reacts.
    tap(d->collectElement()->tapArea());
    frame();
    EXPECT_FALSE(d->opensMultipliersAfterRemoval());
}

TEST(TimerDataTest, TheSplitAndItsText) {
    // A null text stands for the form with days, where just the leading number is checked because
    // a word follows it.
    struct Case {
        double ms;
        const char* text;
        bool expired;
    };
    // From three days on the text gives whole days plus one: 3 days 4 hours reads "4". Below that
    // the hours run past 24, so 2 days 23 hours give 2 * 24 + 23 = 71. Parts of a second are
    // dropped, which makes 400 and -400 read the same; the expired flag alone tells them apart.
    const double s = 1000, m = 60 * s, h = 60 * m, day = 24 * h;
    const Case cases[] = {
        {3 * day + 4 * h + 5 * m + 6 * s, nullptr, false},  // days: "4 <days>"
        {2 * day + 23 * h + 59 * m + 59 * s, "71:59:59", false},
        {59 * m + 7 * s, "00:59:07", false},
        {5 * h + 3 * m + 9 * s, "05:03:09", false},
        {400, "00:00:00", false},
        {-400, "00:00:00", true},
        {-1, "00:00:00", true},
    };
    for (const auto& c : cases) {
        project::specialEvents::general::TimerData t;
        t.updateData(c.ms);
        EXPECT_EQ(t.isTimeExpired(), c.expired) << c.ms;
        if (c.text)
            EXPECT_EQ(t.getFormattedTime(), c.text) << c.ms;
        else
            EXPECT_EQ(t.getFormattedTime().rfind("4 ", 0), 0u) << t.getFormattedTime();
    }
    // The boundary itself: exactly three days already use the form with days and also read "4", so
    // the number is not a plain rounding up.
    project::specialEvents::general::TimerData exactly;
    exactly.updateData(3 * day);
    EXPECT_EQ(exactly.getFormattedTime().rfind("4 ", 0), 0u);
}

// ---- the welcome
// ---------------------------------------------------------------------------------
TEST_F(CompetitionDialogsTest, TheWelcomesButtonsLeadToTheMultipliersUntilTheyWereShown) {
    enum class Button { Play, Close, TileHelp };
    struct Case {
        const char* name;
        bool multipliersShown;
        Button button;
        int maxDone;
        bool multipliers;  // opens after the welcome has gone
        int startsLevel;   // 0: none
    };
    // Until the multipliers were shown, all three buttons lead to them, even close. Afterwards the
    // tile help still does, close just closes, and play starts the level after the last one done:
    // 10 done gives level 11.
    const Case cases[] = {
        {"first visit, play", false, Button::Play, 10, true, 0},
        {"first visit, close", false, Button::Close, 10, true, 0},
        {"first visit, tile help", false, Button::TileHelp, 10, true, 0},
        {"seen, close", true, Button::Close, 10, false, 0},
        {"seen, tile help", true, Button::TileHelp, 10, true, 0},
        {"seen, play (last: the level starts)", true, Button::Play, 10, false, 11},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The world is made before the map is opened, so each case starts with its own
        // multiplierShown and no progress left from the case before.
        world({.multiplierShown = c.multipliersShown});
        open(c.maxDone);
        frame(2);
        competition_test::loadCompetitionArt();
        auto d = show<CompetitionWelcomeDialog>();
        ASSERT_TRUE(d->isResponsive());
        if (c.button == Button::Play)
            tap(d->playButton());
        else if (c.button == Button::Close)
            tap(d->closeButton());
        else
            tap(d->collectElement()->tapArea());
        // Checked before the welcome has faded out: the queue is held from the tap on, so that no
        // other queued dialog slips in between the welcome and the multipliers.
        EXPECT_EQ(map->dialogsQueue().isPaused(), c.multipliers);
        seconds(0.8);
        EXPECT_TRUE(d->isDisposed);
        // A started level shows as the screen on its way in, which may be null when no change of
        // screen is under way.
        const bool startedLevel =
            screens().incomeScreen() && std::dynamic_pointer_cast<project::screen::LevelScreen>(
                                            screens().incomeScreen()) != nullptr;
        EXPECT_EQ(startedLevel, c.startsLevel != 0);
        if (c.startsLevel) {
            EXPECT_EQ(app().data->levelNum, c.startsLevel);
            EXPECT_EQ(map->dialogsQueue().size(), 0u);  // the queue was cleared
        }
        auto multipliers = openDialog<CompetitionMultipliersDialog>();
        EXPECT_EQ(multipliers != nullptr, c.multipliers);
        if (multipliers) {
            // Opening the dialog sets the flag, which is what turns a first visit into a "seen"
            // one.
            EXPECT_TRUE(competition->progressData()->multiplierDialogShown);
            EXPECT_TRUE(competition->wasWelcomeDialogShown());
            multipliers->destroy();
        }
    }
}

TEST_F(CompetitionDialogsTest, PlayAfterTheLastLevelOnlyCloses) {
    // The multipliers count as seen, since otherwise play would lead to them and the missing next
    // level would not be tested.
    world({.multiplierShown = true});
    open(app().data->maxLevelCount());
    competition_test::loadCompetitionArt();
    auto d = show<CompetitionWelcomeDialog>();
    tap(d->playButton());
    seconds(0.8);
    EXPECT_TRUE(d->isDisposed);
    EXPECT_FALSE(std::dynamic_pointer_cast<project::screen::LevelScreen>(screens().incomeScreen()));
}

TEST_F(CompetitionDialogsTest, TheWelcomesFirstShowingIsMarkedInTheSavedRecord) {
    open(10);
    ASSERT_FALSE(competition->progressData()->wasWelcomeDialogLogged);
    competition_test::loadCompetitionArt();
    auto d = show<CompetitionWelcomeDialog>();
    EXPECT_TRUE(competition->progressData()->wasWelcomeDialogLogged);
    // A manager made afresh from the save store reads it back.
    auto again = std::make_shared<CompetitionManager>();
    again->refreshEventDataFromConfig();
    ASSERT_TRUE(again->progressData());
    EXPECT_TRUE(again->progressData()->wasWelcomeDialogLogged);
}

TEST_F(CompetitionDialogsTest, ABottomBannerOnAShortScreenShrinksTheWelcomeAboveIt) {
    open(10);
    competition_test::loadCompetitionArt();
    // Set before the dialog is created, because its layout is worked out during the build. The
    // height is in screen units and is divided by Main::scaleY below to compare with stage units.
    DIZeroroRezor::BANNERAD_HEIGHT = 400;
    app().ads->isBottomAds = true;
    auto d = show<CompetitionWelcomeDialog>();
    const double banner = DIZeroroRezor::BANNERAD_HEIGHT / Main::scaleY;
    const double room = Main::stageHeight - project::location::QuickView::adapt(100) - banner;
    // Guards the test's own premise: if the dialog fitted as it is, there would be no shrinking to
    // check.
    ASSERT_LT(room, d->dialogHeight());
    // The scale is the free height over the dialog's height: 600 of room for a dialog 800 high
    // would give 0.75.
    EXPECT_NEAR(d->panel()->scaleY(), room / d->dialogHeight(), 1e-9);
    const double bottom = d->panel()->y() + d->dialogHeight() * d->panel()->scaleY();
    EXPECT_LE(bottom, Main::stageHeight - banner + 1e-6);
    // The width shrinks with the scale, so x has to be worked out from the scaled width for the
    // panel to stay in the middle.
    EXPECT_NEAR(d->panel()->x() + d->dialogWidth() * d->panel()->scaleX() / 2, Main::stageWidth / 2,
                1e-6);
}

// ---- the leagues -----------------------------------------------------------------------------
TEST_F(CompetitionDialogsTest, TheLeaguesShowTheCurrentLeagueAloneUndimmed) {
    struct Case {
        int league;
        const char* second;
    };
    // The last league, 6, has a second line of its own; leagues 1 and 3 share the other one.
    for (const auto& c : {Case{6, "compet_league_txt3"}, Case{1, "compet_league_txt2"},
                          Case{3, "compet_league_txt2"}}) {
        world({.league = c.league});
        ASSERT_EQ(competition->getCurrentLeague(), c.league);
        open(10);
        competition_test::loadCompetitionArt();
        auto d = show<CompetitionLeaguesDialog>();
        ASSERT_TRUE(d->isFilled());
        EXPECT_EQ(d->secondDescriptionText(), project::abstract::Controller::getText(c.second));
        ASSERT_EQ(d->smallBadges().size(), 6u);
        const int shown = std::max(c.league, 1);
        // Badge i stands for league i + 1, so in league 3 the badge at index 2 is the one without
        // a filter and the other five carry one.
        for (int i = 0; i < 6; ++i) {
            ASSERT_TRUE(d->smallBadges()[i]);
            EXPECT_EQ(d->smallBadges()[i]->filter() == nullptr, i + 1 == shown)
                << "league " << c.league << " badge " << i + 1;
        }
        d->destroy();
    }
}

TEST_F(CompetitionDialogsTest, TheFirstLeaguesShowingLeadsToTheLeaderboardASecondOnlyCloses) {
    // Without server time the leaderboard request fails at once: the queue goes on all the same.
    open(10);
    for (int showing = 1; showing <= 2; ++showing) {
        SCOPED_TRACE(showing);
        competition_test::loadCompetitionArt();
        // Created and added by hand instead of through show(), because the flags have to be read
        // between the two steps. The first creation sets leaguesDialogShown, and that makes the
        // second round's dialog a repeat.
        auto d = Dialog::create<CompetitionLeaguesDialog>();
        EXPECT_EQ(d->isFirstShowing(), showing == 1);
        EXPECT_TRUE(competition->progressData()->leaguesDialogShown);  // set before the art
        map->addDialog(d);
        seconds(0.8);
        tap(d->playButton());
        // After the first showing the queue is held for the leaderboard that should follow; a
        // repeat has nothing to follow and leaves the queue running.
        EXPECT_EQ(map->dialogsQueue().isPaused(), showing == 1);
        seconds(0.8);
        EXPECT_TRUE(d->isDisposed);
        // The failed request must give back both the queue and the blocker, or the map would stay
        // stuck.
        EXPECT_FALSE(map->dialogsQueue().isPaused());
        EXPECT_FALSE(app().gameBlocker->isBlocking());
    }
}

TEST_F(CompetitionDialogsTest, TheFirstLeaguesShowingAfterTheEventWentOnlyResumesTheQueue) {
    open(10);
    competition_test::loadCompetitionArt();
    auto d = show<CompetitionLeaguesDialog>();
    // The dialog is already open and was created as a first showing, so its button still tries to
    // go on to the leaderboard of a competition that is now gone.
    world({.enabled = false});  // the settings switched the competition off meanwhile
    tap(d->playButton());
    seconds(0.8);
    EXPECT_FALSE(map->dialogsQueue().isPaused());
    EXPECT_FALSE(app().gameBlocker->isBlocking());
}

TEST_F(CompetitionDialogsTest, TheCompetitionsDialogsCloseWhenTheGameComesBack) {
    open(10);
    competition_test::loadCompetitionArt();
    auto d = show<CompetitionWelcomeDialog>();
    // The dialog closes through its usual fade, hence the wait before it counts as disposed.
    app().onActivatedEvent->dispatch();
    seconds(0.8);
    EXPECT_TRUE(d->isDisposed);
}

// ---- the map's own leaderboard ---------------------------------------------------------------
TEST_F(CompetitionDialogsTest, TheMapAsksForTheLeaderboardByItselfOnlyWhenItsRulesHold) {
    struct Case {
        const char* name;
        bool serverTime;
        bool finalizing;
        int collected;
        bool shownThisRun;
        bool afterPrize;
        bool opens;
    };
    // Without the server time first: once measured it stays known.
    const Case cases[] = {
        {"finalising before the server time", false, true, 500, true, false, true},
        {"running before the server time", false, false, 5, false, false, false},
        {"collected 0 on the first visit", true, false, 0, false, false, false},
        {"collected 0 after a prize", true, false, 0, true, true, false},
        {"collected 5 on the first visit", true, false, 5, false, false, true},
        {"collected 5, shown this run", true, false, 5, true, false, false},
        {"collected 5, shown, after a prize", true, false, 5, true, true, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.serverTime)
            support::game::CompetitionWorld::measureServerTime(*http);
        world({.finalizing = c.finalizing, .grabbed = c.collected, .place = 3});
        ASSERT_TRUE(competition->IsEventReady());
        // Confirms the order of the rows: if the time had become known too early, the first two
        // rows would test something else.
        EXPECT_EQ(project::specialEvents::competition::config::CompetitionSettings::
                      isServerTimeKnown(),
                  c.serverTime);
        // The manager keeps the opposite sense, "still to be shown", so the case's flag is turned
        // round.
        competition->needToShowLeadersBySession = !c.shownThisRun;
        // This just asks whether a dialog would open; no map or art is needed for it.
        EXPECT_EQ(CompetitionDialogAutoOpenManager::shouldAnyOpen(c.afterPrize), c.opens);
    }
}

// ---- the exit warnings ----------------------------------------------------------------------
class CompetitionExitTest : public level_end_test::LevelEndFixture {
protected:
    // One hour is left here, not the map fixture's two, so the pause test can end the iteration by
    // moving the clock on two hours.
    void SetUp() override {
        LevelEndFixture::SetUp();
        competition =
            support::game::CompetitionWorld::make({.startLevel = 0,
                                                   .elementType = 4,
                                                   .endsInMs = static_cast<std::int64_t>(HOUR),
                                                   .joined = true});
    }
    void TearDown() override {
        project::specialEvents::competition::config::CompetitionSettings::PresetTime = -1;
        LevelEndFixture::TearDown();
    }
    std::shared_ptr<CompetitionManager> competition;
};

// The badge shows what leaving gives up: the iteration's tile over everything, the level's
// points on their plate.
TEST_F(CompetitionExitTest, TheExitBadgeShowsTheIterationsTileOnTopAndTheLevelsPoints) {
    struct Case {
        const char* name;
        std::int32_t elementType;
        int collected;  // tiles collected on the level so far; -1: no counter in the level
    };
    competition_test::loadCompetitionArt();
    // The tile's picture comes from the common atlas and not from the competition's own art, so it
    // has to be there as well.
    const auto& atlas = project::app::Application::instance().commonAtlas;
    ASSERT_TRUE(atlas);
    for (const auto& c : {Case{"tile 1, three", 1, 3}, Case{"tile 4, twelve", 4, 12},
                          Case{"tile 6, none yet", 6, 0}, Case{"no counter", 2, -1}}) {
        SCOPED_TRACE(c.name);
        // Made before play(), so the level starts in the world of this case.
        competition =
            support::game::CompetitionWorld::make({.startLevel = 0,
                                                   .elementType = c.elementType,
                                                   .endsInMs = static_cast<std::int64_t>(HOUR),
                                                   .joined = true});
        play(3);
        // The level may have made a counter of its own; it is destroyed before the pointer is
        // dropped, and the case then puts in a fresh one with a known number of tiles or leaves
        // none.
        if (loc()->competitionController)
            loc()->competitionController->destroy();
        loc()->competitionController.reset();
        if (c.collected >= 0) {
            loc()->competitionController = std::make_shared<CompetitionGameplayController>();
            loc()->competitionController->collectTiles(c.collected);
        }
        auto ask = Dialog::create<CompetitionPauseExitDialog>(nullptr);
        level->addDialog(ask);
        // Destroying the previous case's dialog may have taken the art along, so the build can
        // need another load.
        ASSERT_TRUE(support::assets::pumpUntil([&] { return ask->isBuilt(); }));
        ASSERT_TRUE(ask->exitBadge());
        const auto& badge = *ask->exitBadge();
        const auto& content = *badge.content;

        // The tile: the iteration's kind, on top of every other part, centred at (-86, 88).
        const auto tile = std::dynamic_pointer_cast<platform::display::Mesh>(badge.tileImage());
        ASSERT_TRUE(tile);
        // Two texture objects may show the same picture, so the regions in the atlas are compared
        // and not the pointers.
        const auto want = atlas->getTexture(
            project::location::TileFactory::getTileStrByNum(competition->getElementId()));
        ASSERT_TRUE(want);
        EXPECT_EQ(tile->texture()->region(), want->region());
        EXPECT_EQ(content.getChildIndex(tile.get()), content.numChildren() - 1);
        EXPECT_DOUBLE_EQ(tile->scaleX(), 0.7);
        // Measured in the badge content's own space, so the dialog's place and scale on the screen
        // do not enter into the numbers.
        const auto tb = tile->getBounds(badge.content.get());
        EXPECT_NEAR(tb.x + tb.width / 2, CompetitionExitLevelBadge::adapt(-86), 0.5);
        EXPECT_NEAR(tb.y + tb.height / 2, CompetitionExitLevelBadge::adapt(88), 0.5);

        // The count: the level's points (its tiles times the multiplier), its top centred at
        // (42, 66) whatever its width, under the tile and over the rest.
        const auto& count = badge.countText();
        ASSERT_TRUE(count);
        // Without a counter in the level the badge shows 0, the same as with a counter that has
        // collected nothing.
        const int points = c.collected >= 0 ? loc()->competitionController->currentCount() : 0;
        // The multiplier is above one, so three tiles must give more than three points; a badge
        // that showed the bare tile count would fail here.
        if (c.collected > 0) {
            EXPECT_GT(points, c.collected);
        }
        EXPECT_EQ(count->text(), std::to_string(points));
        const auto cb = count->getBounds(badge.content.get());
        EXPECT_NEAR(cb.x + cb.width / 2, CompetitionExitLevelBadge::adapt(42), 0.5);
        EXPECT_NEAR(cb.y, CompetitionExitLevelBadge::adapt(66), 0.5);
        EXPECT_EQ(content.getChildIndex(count.get()), content.numChildren() - 2);
        ask->destroy();
    }
}

// asks is the expected result: the warning comes up when the level has a counter and the iteration
// is still running, and either one missing lets the player leave at once.
struct PauseCase {
    const char* name;
    bool controller;
    bool iterationOver;
    bool asks;
};

class CompetitionPauseExitTest : public CompetitionExitTest,
                                 public ::testing::WithParamInterface<PauseCase> {
protected:
    // Adds up the failed levels over the recorded days. The test compares it with a value taken
    // before the tap, so losses from earlier do not matter.
    int losses() {
        int n = 0;
        for (const auto& day : app().statisticManager->pastDaysData())
            n += day.totalLooseCount();
        return n;
    }
    // True as soon as the change to the map has begun, while the level is still the current
    // screen.
    bool onTheWayToTheMap() {
        return std::dynamic_pointer_cast<project::screen::levelPack::LevelPack>(
                   screens().incomeScreen()) != nullptr;
    }
};

TEST_P(CompetitionPauseExitTest, ThePauseMenuAsksFirstOnACompetitionLevel) {
    const auto& c = GetParam();
    competition_test::loadCompetitionArt();
    play(3);
    ASSERT_TRUE(competition->isRunningForPlayer());
    // The level made its counter at its start; this level's is replaced or taken away.
    if (loc()->competitionController)
        loc()->competitionController->destroy();
    loc()->competitionController.reset();
    if (c.controller) {
        loc()->competitionController = std::make_shared<CompetitionGameplayController>();
        loc()->competitionController->collectTiles(3);
    }
    // Two hours go past the one hour the fixture gave, so the iteration ends while the level is
    // being played.
    if (c.iterationOver)
        clock->advanceMs(static_cast<std::int64_t>(2 * HOUR));
    loc()->pauseEvent->dispatch();
    seconds(0.6);
    auto pause = level->getDialogByClass<project::dialog::pauseDialog::PauseDialog>();
    ASSERT_TRUE(pause);
    // The starting point for the checks below: leaving adds one loss, staying adds none.
    const int fails = losses();
    tap(pause->menuButton());
    // Looked up right after the tap with no frame between, so the warning has to open inside the
    // tap itself.
    auto ask = level->getDialogByClass<CompetitionPauseExitDialog>();
    ASSERT_EQ(ask != nullptr, c.asks);
    // With nothing of the competition to lose, the menu button leaves at once and the level is
    // recorded as failed in the same step.
    if (!ask) {
        EXPECT_TRUE(onTheWayToTheMap());
        EXPECT_EQ(losses(), fails + 1);
        return;
    }
    EXPECT_FALSE(onTheWayToTheMap());
    const int count = loc()->competitionController->currentCount();
    EXPECT_GE(count, 3);
    // The badge can be read before a frame has run because the art was loaded ahead and the dialog
    // was built inside its opening.
    EXPECT_EQ(ask->exitBadge()->countText()->text(), std::to_string(count));
    seconds(0.7);
    // "no": back to the pause dialog, which still works.
    ASSERT_TRUE(ask->isResponsive());
    tap(ask->noButton());
    seconds(0.8);
    EXPECT_FALSE(level->getDialogByClass<CompetitionPauseExitDialog>());
    EXPECT_FALSE(onTheWayToTheMap());
    EXPECT_EQ(losses(), fails);
    // The same pause dialog is used again, which shows that the warning neither closed it nor left
    // it blocked.
    tap(pause->menuButton());
    ask = level->getDialogByClass<CompetitionPauseExitDialog>();
    ASSERT_TRUE(ask);
    // The art went with the first warning: this one loads it again.
    ASSERT_TRUE(support::assets::pumpUntil([&] { return ask->isBuilt(); }));
    // The buttons do not respond until the opening has finished.
    seconds(0.7);
    tap(ask->yesButton());
    // The second tap comes while the dialog is still there, as a quick double tap would; it must
    // not record another loss.
    tap(ask->yesButton());
    EXPECT_EQ(losses(), fails + 1);  // recorded as failed once
    EXPECT_TRUE(onTheWayToTheMap());
    EXPECT_FALSE(ask->isDisposed);  // it stays until the screen changes
}

// The names become part of the test names, so they may hold just letters, digits and underscores.
// The last two cases each take away one condition, showing that neither a counter nor a running
// iteration is enough alone.
INSTANTIATE_TEST_SUITE_P(Levels, CompetitionPauseExitTest,
                         ::testing::Values(PauseCase{"running", true, false, true},
                                           PauseCase{"iterationOver", true, true, false},
                                           PauseCase{"noCounterInTheLevel", false, false, false}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
