// The competition's icon on the level map: when it shows, where, what it shows with and without a
// connection, what a tap opens, its countdown's end and its freezing.
#include <gtest/gtest.h>

#include <string>

#include "Main.h"
#include "orrinFramework/motion/MainJuggler.h"
#include "orrinFramework/util/DeviceAdapt.h"
#include "orrinFramework/util/Internet.h"
#include "platform/core/Clock.h"
#include "platform/core/DateText.h"
#include "platform/display/TextField.h"
#include "platform/tween/Juggler.h"
#include "project/app/Application.h"
#include "project/cloud/Parse.h"
#include "project/data/AppData.h"
#include "project/dialog/NoInternetDialog.h"
#include "project/screen/levelPack/StartUpFixture.h"
#include "project/specialEvents/competition/CompetitionFreezeController.h"
#include "project/specialEvents/competition/CompetitionIcon.h"
#include "project/specialEvents/competition/CompetitionIconManager.h"
#include "project/specialEvents/competition/CompetitionWelcomeDialog.h"
#include "project/specialEvents/competition/LeaderBoardsBaseDialog.h"
#include "project/specialEvents/competition/config/CompetitionSettings.h"
#include "project/specialEvents/competition/managers/CompetitionManager.h"
#include "project/specialEvents/general/TimerElement.h"
#include "project/specialEvents/xmasGift/SantaQuestEventManager.h"
#include "support/game/CompetitionWorld.h"
#include "zentrope/display/Movie.h"

namespace {

using namespace project::specialEvents::competition;
using orrinFramework::util::Internet;
using support::game::CompetitionOptions;
using support::game::CompetitionWorld;
// One hour in milliseconds, the unit of the world's start and end options.
constexpr std::int64_t HOUR = 3'600'000;

// Opens the level map over a prepared competition and looks at the icon the map creates. The icon
// manager, the leaderboard opener and the preset time are static, so whatever a test changes there
// has to be put back.
class CompetitionIconTest : public startup_test::StartUpFixture {
protected:
    void TearDown() override {
        // The replacement opener captures this fixture, so the original must return before the
        // fixture is gone. The flag is needed because tests that never replaced the opener have
        // nothing saved to restore.
        if (_seamSet)
            CompetitionManager::openMainDialog = _keptSeam;
        CompetitionIconManager::removeIcon();
        config::CompetitionSettings::PresetTime = -1;
        StartUpFixture::TearDown();
    }
    // A running iteration the player joined and whose welcome was seen, unless told otherwise;
    // the map opens on level 20 (no start-up dialog of the competition: the welcome was seen and
    // the score is 0).
    void world(CompetitionOptions o = {}) {
        // Overrides whatever start level the caller passed, so the player's level is never what
        // keeps the icon away in these tests.
        o.startLevel = 0;
        competition = CompetitionWorld::make(o);
    }
    // The latest request outcome, as the cloud client records it (read as recent from the next
    // millisecond on).
    void online(bool connected) {
        Internet::setIsConnected(connected);
        clock->advanceMs(1);
    }
    void serverTime() { CompetitionWorld::measureServerTime(*http); }
    std::shared_ptr<CompetitionIcon> icon() const { return CompetitionIconManager::icon(); }
    template <class T>
    int count() const {
        int n = 0;
        // Dialogs already disposed of can still be in the map's list, so they are left out of the
        // count.
        for (const auto& d : map->dialogs)
            n += std::dynamic_pointer_cast<T>(d) && !d->isDisposed ? 1 : 0;
        return n;
    }
    // The cloud answers every score update with a group of two, the player second; the
    // leaderboard's opener is counted and puts a competition dialog on the map, as the
    // leaderboard would.
    void answerGroupAndCountLeaderboards() {
        // The id has to match the second row of the answer below, otherwise the player would not
        // be found in the group.
        app().data->setPlayerId("me");
        http->respondFirst(
            platform::net::Method::Post,
            project::cloud::Parse::baseUrl() + "functions/competitionUpdate",
            support::net::FakeHttpClient::ok(nlohmann::json({{"result",
                                                              {{{"playerId", "rival"},
                                                                {"playerName", "R"},
                                                                {"collected", 90},
                                                                {"index", 1}},
                                                               {{"playerId", "me"},
                                                                {"playerName", "M"},
                                                                {"collected", 30},
                                                                {"index", 2}}}}})
                                                 .dump()));
        // Saved before it is overwritten. A second call in one test would save the counting opener
        // in place of the original, so call this once per test.
        _keptSeam = CompetitionManager::openMainDialog;
        _seamSet = true;
        CompetitionManager::openMainDialog = [this] {
            ++leaderboards;
            // The opener can be called when the map is missing or already disposed of; the call is
            // then still counted, but no dialog is added.
            if (map && !map->isDisposed)
                map->addDialog(project::dialog::Dialog::create<Board>());
        };
    }
    // A competition dialog with nothing of its own.
    class Board : public LeaderBoardsBaseDialog {
    protected:
        // Left empty so that the dialog builds no content and a test needs no leaderboard data to
        // open it.
        void onResourcesLoaded() override {}
    };
    int leaderboards = 0;
    std::function<void()> _keptSeam;
    bool _seamSet = false;

    std::shared_ptr<CompetitionManager> competition;
};

// The icon needs an enabled, running iteration whose welcome was seen; having joined is not
// required. A saved copy is enough when the cloud confirms nothing, as the fifth row shows.
TEST_F(CompetitionIconTest, ShowsOnlyForARunningCompetitionWhoseWelcomeWasSeen) {
    struct Case {
        const char* name;
        CompetitionOptions options;
        bool shows;
    };
    const Case cases[] = {
        {"running, joined, welcome seen", {.joined = true, .welcomeShown = true}, true},
        {"running, welcome seen, not joined yet", {.welcomeShown = true}, true},
        {"welcome not seen: the map offers the welcome instead", {.joined = true}, false},
        {"switched off", {.enabled = false, .joined = true, .welcomeShown = true}, false},
        {"only the saved copy of a joined iteration (offline)",
         {.joined = true, .welcomeShown = true, .confirmed = false},
         true},
        {"ended an hour ago",
         {.startedAgoMs = 3 * HOUR, .endsInMs = -HOUR, .welcomeShown = true},
         false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        world(c.options);
        // An empty list of rows ends the wait for the configuration without delivering an
        // iteration, so the icon can only come from the saved copy.
        if (!c.options.confirmed)  // the fetch never ends: the holder waits, then it does
            competition->configManager()->takeLoadedRows({{"results", nlohmann::json::array()}});
        open(20);
        frame();
        // Must stay non-fatal: a failing row still has to reach the map's destruction below, or
        // its map and icon would carry over into the next row.
        EXPECT_EQ(icon() != nullptr, c.shows);
        if (icon()) {
            EXPECT_EQ(icon()->content->parent() != nullptr, true) << "in the map's button layer";
            EXPECT_TRUE(CompetitionFreezeController::contains(icon().get()));
        }
        // The manager holds the icon statically, so the map has to remove it on the way out for
        // the next row to start without one.
        map->destroy();
        EXPECT_FALSE(icon()) << "the map takes it along";
    }
}

// When the map opens before the manager is ready, the icon manager remembers that an icon is
// wanted and makes it once the configuration arrives. However often it is asked, there is one wait
// and afterwards one icon.
TEST_F(CompetitionIconTest, OneIconAndAWaitForTheConfigurationBeforeTheManagerIsReady) {
    world({.joined = true, .welcomeShown = true, .confirmed = false});
    serverTime();
    // A manager of a new run whose first fetch (the cloud's rows, with the server time known)
    // has not been answered: the map's entry starts it.
    competition = CompetitionWorld::Manager::create();
    // Has to be in place before the map opens, since entering the map is what starts the manager's
    // first fetch.
    app().eventsManager->competitions = competition;
    open(20);
    ASSERT_FALSE(competition->IsEventReady());
    EXPECT_FALSE(icon());
    EXPECT_TRUE(CompetitionIconManager::isWaitingForConfig());
    CompetitionIconManager::createIcon();  // a second ask adds no second wait
    const std::int64_t now = platform::core::Clock::device().nowMs();
    // Delivers an iteration that began an hour ago and ends in an hour, so it counts as running.
    // The icon is made within this call; no frame has to pass.
    competition->configManager()->takeLoadedRows(
        {{"results", nlohmann::json::array({CompetitionWorld::row(7, now - HOUR, now + HOUR)})}});
    ASSERT_TRUE(icon()) << "made when the configuration came";
    EXPECT_FALSE(CompetitionIconManager::isWaitingForConfig());
    const auto first = icon();
    CompetitionIconManager::createIcon();
    EXPECT_EQ(icon(), first) << "asking again keeps the one icon";
    int inLayer = 0;
    // Counts how often the icon's content appears among its parent's children, which would reveal
    // a second insertion that comparing the pointers alone cannot show.
    for (int i = 0; i < first->content->parent()->numChildren(); ++i)
        inLayer += first->content->parent()->getChildAt(i) == first->content ? 1 : 0;
    EXPECT_EQ(inLayer, 1);
}

// The icon starts at 258 and moves down 276 for each icon above it: one gives 534, two give 258 +
// 552 = 810. It makes no difference which of the two is shown.
TEST_F(CompetitionIconTest, StandsOneStepLowerForEachIconShownAboveIt) {
    struct Case {
        const char* name;
        bool facebookShown;
        bool giftQuestShown;
        double y;
    };
    const Case cases[] = {{"the Facebook button and the gift quest's icon", true, true, 258 + 552},
                          {"the Facebook button shows", true, false, 258 + 276},
                          {"the gift quest's icon alone", false, true, 258 + 276},
                          {"nothing above it", false, false, 258}};
    // The configuration is static, so it is kept here and put back after the last row.
    const auto keptQuest = Main::SantaEventConfig;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        world({.joined = true, .welcomeShown = true});
        // The button invites the player to connect, so it shows only while there is no connection
        // to Facebook.
        app().data->isFacebookConnected = !c.facebookShown;
        // A gift quest that opened an hour ago, from level 12 on (the player is at 20), or none;
        // the application's own gift quest manager is the one the column asks.
        const std::int64_t now = platform::core::Clock::device().nowMs();
        // Cleared in every row, so a row without a quest does not inherit the one set by the row
        // before.
        Main::SantaEventConfig = nullptr;
        if (c.giftQuestShown)
            Main::SantaEventConfig = {{"name", "quest"},
                                      {"startTime", platform::core::DateText::localIso(now - HOUR)},
                                      {"duration", 12},
                                      {"delay", 12},
                                      {"availableFromLevel", 12},
                                      {"levelsId", {101, 102, 103}},
                                      {"freeGift", {{{"name", "hammer"}, {"count", 1}}}},
                                      {"levels_delay", 0.5},
                                      {"level_repeats", 2},
                                      {"chests_delay", 24}};
        auto quest = std::make_shared<project::specialEvents::xmasGift::SantaQuestEventManager>();
        app().santaEventManager = quest;
        quest->refreshEventDataFromConfig();
        // Checks that the row's setup took effect. Without it, a quest that failed to start would
        // look like a wrong position of the icon.
        ASSERT_EQ(quest->CurrentEvent() != nullptr, c.giftQuestShown);
        open(20);
        ASSERT_TRUE(icon());
        EXPECT_DOUBLE_EQ(icon()->content->x(), orrinFramework::util::DeviceAdapt::adaptSize(146));
        EXPECT_DOUBLE_EQ(icon()->content->y(), orrinFramework::util::DeviceAdapt::adaptSize(c.y));
        map->destroy();
    }
    app().santaEventManager.reset();
    Main::SantaEventConfig = keptQuest;
}

// The icon has two faces: a countdown while connected, or a sign with a dashed text otherwise.
// Connected means both a successful recent request and a known server time, and a check each
// second switches between the two.
TEST_F(CompetitionIconTest, CountdownWhileConnectedElseTheSignCheckedEverySecond) {
    world({.endsInMs = 2 * HOUR, .joined = true, .welcomeShown = true});
    online(true);
    open(20);
    ASSERT_TRUE(icon());
    // No server time yet: no connection, whatever the network says.
    EXPECT_FALSE(icon()->isConnected());
    EXPECT_FALSE(icon()->timer());
    ASSERT_TRUE(icon()->noConnectionSign());
    EXPECT_TRUE(icon()->noConnectionSign()->visible());
    ASSERT_TRUE(icon()->noConnectionText());
    EXPECT_EQ(icon()->noConnectionText()->text(), "----");
    const auto sign =
        std::dynamic_pointer_cast<zentrope::display::Movie>(icon()->noConnectionSign());
    ASSERT_TRUE(sign);
    EXPECT_EQ(sign->frame(), CompetitionIcon::SIGN_FRAME);
    // A movie only plays while it is on the main juggler, so its absence there means that the sign
    // stands on one fixed frame.
    EXPECT_FALSE(orrinFramework::motion::MainJuggler::shared()->contains(sign.get()))
        << "shown still";

    online(true);
    serverTime();  // the server time arrives: the next check finds it
    online(true);
    // Slightly more than a second, so that the next regular check has certainly run.
    seconds(1.05);
    ASSERT_TRUE(icon()->isConnected());
    ASSERT_TRUE(icon()->timer());
    EXPECT_FALSE(icon()->noConnectionSign()->visible());
    EXPECT_FALSE(icon()->noConnectionText()->visible());
    const std::string shown = icon()->timer()->textField()->text();
    // The iteration had two hours left at the start and a little time has passed since, so the
    // hours have already dropped from 02 to 01.
    EXPECT_EQ(shown.substr(0, 3), "01:") << shown;

    // Back from the background without a connection: the check on the foreground shows the
    // sign, then it checks each second.
    online(false);
    // Only a millisecond or so passes before the expectations below, so the change to the sign
    // cannot come from the check made each second.
    serverTime();
    EXPECT_FALSE(icon()->isConnected());
    EXPECT_FALSE(icon()->timer());
    EXPECT_TRUE(icon()->noConnectionSign()->visible());
    online(true);
    seconds(0.5);
    EXPECT_FALSE(icon()->isConnected()) << "not before the second is up";
    online(true);
    // Together with the half second before, this makes 1.1 s since the sign appeared, just past
    // the next check.
    seconds(0.6);
    EXPECT_TRUE(icon()->isConnected());
    EXPECT_TRUE(icon()->timer()) << "a fresh countdown";
}

// Lets the countdown run out while the map is open. The icon must go and leave the freeze list,
// the manager must notice the end, and the map must ask for the final leaderboard exactly once.
TEST_F(CompetitionIconTest, TheCountdownsEndRemovesTheIconAndAsksForTheFinalLeaderboard) {
    answerGroupAndCountLeaderboards();
    // The end lies only 1.5 s ahead, and the score of 30 gives the player a result to be shown in
    // a final leaderboard.
    world({.endsInMs = 1500,
           .joined = true,
           .welcomeShown = true,
           .leaguesShown = true,
           .grabbed = 30});
    online(true);
    open(20);
    serverTime();
    online(true);
    seconds(1.05);
    ASSERT_TRUE(icon());
    ASSERT_TRUE(icon()->isConnected());
    // A raw pointer on purpose: a shared one would keep the icon alive past its removal. It serves
    // only to ask whether the list still knows that icon.
    const CompetitionIcon* was = icon().get();
    // Jumps 2000 ms ahead, beyond the end at 1500 ms. The frames that follow then give the
    // countdown more than a second in which to notice it.
    clock->advanceMs(2000);
    seconds(1.1);
    EXPECT_FALSE(icon());
    EXPECT_FALSE(CompetitionFreezeController::contains(was));
    EXPECT_TRUE(competition->isEventEnded()) << "the manager noticed the end";
    EXPECT_EQ(leaderboards, 1) << "the map asked for the final leaderboard";
}

// A tap needs both a connection and a server time, otherwise it opens the dialog about the missing
// connection. With both, a score of 0 leads to the welcome and any of the scored rows to the
// leaderboard.
TEST_F(CompetitionIconTest, ATapOpensTheWelcomeOnceOrTheLeaderboardOnceScored) {
    struct Case {
        const char* name;
        std::int32_t grabbed;
        bool connected;
        bool serverTime;
        int welcome, noInternet, leaderboard;
    };
    const Case cases[] = {
        {"nothing scored yet: the welcome", 0, true, true, 1, 0, 0},
        {"scored: the leaderboard", 30, true, true, 0, 0, 1},
        {"no connection", 30, false, true, 0, 1, 0},
        {"scored, no server time", 30, true, false, 0, 1, 0},
    };
    // Called once before the loop, because the prepared answer and the counting opener serve all
    // rows.
    answerGroupAndCountLeaderboards();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A new run: no server time at the map's entry, so the map opens nothing by itself.
        app().onlineTimeManager.reset();
        world({.joined = true, .welcomeShown = true, .leaguesShown = true, .grabbed = c.grabbed});
        open(20);
        if (c.serverTime)
            serverTime();
        ASSERT_TRUE(icon());
        // The counter belongs to the fixture and would otherwise include openings from earlier
        // rows.
        leaderboards = 0;
        online(c.connected);
        icon()->onTouched();
        // The first tap leaves the icon in a pending state that swallows this one, which is why
        // the table expects one dialog and not two.
        icon()->onTouched();  // a second quick tap
        // Lets the prepared answer to the score update arrive. The leaderboard is counted only
        // after this.
        http->poll();
        EXPECT_EQ(count<CompetitionWelcomeDialog>(), c.welcome);
        EXPECT_EQ(count<project::dialog::NoInternetDialog>(), c.noInternet);
        EXPECT_EQ(leaderboards, c.leaderboard);
        if (c.noInternet) {
            EXPECT_FALSE(icon()->isConnected());
        }
        // The block on further taps is short and is lifted by time, whether or not a dialog was
        // opened.
        seconds(0.2);
        EXPECT_FALSE(icon()->isTouchPending()) << "free again";
        if (c.welcome || c.noInternet) {
            // The icon accepts taps again, so here it is the dialog already on the map that
            // prevents a second one.
            icon()->onTouched();  // over the open dialog
            EXPECT_EQ(count<CompetitionWelcomeDialog>(), c.welcome);
            EXPECT_EQ(count<project::dialog::NoInternetDialog>(), c.noInternet);
        }
        map->destroy();
    }
}

// Freezing takes the figure off the main juggler, which stops it on its current frame; unfreezing
// puts it back. The icon itself stays alive throughout.
TEST_F(CompetitionIconTest, TheLeaderboardFreezesTheFigureAndLetsItGo) {
    world({.joined = true, .welcomeShown = true});
    open(20);
    ASSERT_TRUE(icon());
    const auto figure = std::dynamic_pointer_cast<zentrope::display::Movie>(icon()->figure());
    ASSERT_TRUE(figure);
    const auto& clockOf = orrinFramework::motion::MainJuggler::shared();
    EXPECT_TRUE(clockOf->contains(figure.get()));
    CompetitionFreezeController::freezeAll();
    EXPECT_FALSE(clockOf->contains(figure.get()));
    // Read after the freeze, so that half a second of running time can be compared against it.
    const auto frozenAt = figure->frame();
    seconds(0.5);
    EXPECT_EQ(figure->frame(), frozenAt);
    CompetitionFreezeController::unfreezeAll();
    icon()->unfreeze();  // again: no second place on the clock
    EXPECT_TRUE(clockOf->contains(figure.get()));
    EXPECT_TRUE(icon()->isAlive());
    CompetitionIconManager::removeIcon();
    // The local pointer keeps the figure alive after the icon is removed, so its missing parent
    // can still be checked.
    EXPECT_FALSE(figure->parent());
}

// The icon manager is used through static functions only, and its constructor throws. FAIL is
// reached only if construction succeeds; an exception of another type is not caught here and fails
// the test as well.
TEST(CompetitionIconManagerStatic, ConstructingFails) {
    try {
        CompetitionIconManager m;
        FAIL() << "constructed";
    } catch (const std::logic_error& e) {
        EXPECT_STREQ(e.what(), "Static class");
    }
}

}  // namespace
