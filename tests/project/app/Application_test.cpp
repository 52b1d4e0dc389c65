// The application hub: the order of initialize, the lifecycle handlers and the first screen.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "DIZeroroRezor.h"
#include "Main.h"
#include "orrinFramework/managers/AdManager.h"
#include "orrinFramework/managers/DeactivationManager.h"
#include "orrinFramework/managers/PrivacyManager.h"
#include "orrinFramework/motion/MainJuggler.h"
#include "orrinFramework/util/DeviceAdapt.h"
#include "platform/assets/AssetPaths.h"
#include "platform/assets/DecodeWorker.h"
#include "platform/core/Clock.h"
#include "platform/core/MainThread.h"
#include "platform/device/Lifecycle.h"
#include "platform/display/Sprite.h"
#include "platform/display/Stage.h"
#include "platform/net/HttpClient.h"
#include "project/app/AppLayers.h"
#include "project/app/AppLooper.h"
#include "project/app/Application.h"
#if GF_DEV_TOOLS
#include "project/buttons/TouchButton.h"
#include "project/cheats/Cheats.h"
#include "project/dataBaseManager/DataBaseManager.h"
#endif
#include "project/config/GamePlayConfig.h"
#include "project/managers/LevelsDecodingManager.h"
#include "project/app/GameBlocker.h"
#include "project/cloud/CloudManager.h"
#include "project/cloud/Parse.h"
#include "project/cloud/ParseDB.h"
#include "project/data/AppData.h"
#include "project/facebook/FbManager.h"
#include "project/localization/Language.h"
#include "project/preloader/CommonLoad.h"
#include "project/screen/ScreenManager.h"
#include "project/screen/mainMenu/MainMenu.h"
#include "project/config/NotificationsConfig.h"
#include "project/specialEvents/SpecialEventsManager.h"
#include "support/app/TempDir.h"
#include "support/app/TestRuntime.h"
#include "support/net/FakeHttpClient.h"
#include "support/store/MemoryStore.h"
#include "platform/core/ServiceContext.h"
#include "support/game/PublisherRecord.h"
#include "support/notifications/FakeLocalNotifications.h"
#include "support/device/FakeAlertService.h"
#include "platform/notifications/NotificationServices.h"
#include "support/game/LevelUpWorld.h"

using platform::device::AppEvent;
using project::app::Application;

namespace {

// Runs the real Application on a test runtime, with the clock, network, store, alerts and
// notifications replaced by fakes. A test may prepare the store or accept the policy first, then
// calls start, and afterwards moves time by stepping frames, advancing the clock or raising
// lifecycle events.
class ApplicationTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The application and its services are global state, so the reset comes first and the
        // fakes are installed after it, in time for initialize to find them.
        platform::core::ServiceContext::resetForTests();
        orrinFramework::util::DeviceAdapt::setScaleFactor(2);
        Main::stageWidth = 1024;
        Main::stageHeight = 768;
        DIZeroroRezor::setAlertService(alerts);
        platform::notifications::NotificationServices::setLocal(localNotifications);
        platform::core::Clock::setDevice(clock);
        platform::net::HttpClient::setDevice(http);
        // The real generated assets: the first screen is built from them.
        platform::assets::AssetPaths::setApplicationDirectory(GF_BINARY_DIR);
        // The main juggler is the runtime's own, so stepping frames also advances tweens and
        // delayed calls made on the main clock.
        orrinFramework::motion::MainJuggler::install(runtime->sharedJuggler());
        runtime->stage()->addChild(root);
    }
    void TearDown() override {
        // The hook is static and the tests give it lambdas that capture their locals by reference.
        // Left set, the next start would call into a finished test.
        Application::onInitializeStep = nullptr;
        platform::core::ServiceContext::resetForTests();
    }
    // Initializes the application with the fixture's services and returns the global instance.
    // Everything a test wants initialize to see, such as stored data, the accepted policy or the
    // step hook, must be in place before this call.
    Application& start() {
        auto& app = Application::instance();
        Application::Services services;
        services.runtime = &runtime.runtime();
        services.lifecycle = &runtime.lifecycle();
        services.stage = runtime->stage();
        services.store = store;
        services.makeApiConnector = false;  // the connector's own tests make the process's one
        app.initialize(root, services);
        // As the entry does once the root is created: the framework's clock and rendering run.
        runtime->start();
        return app;
    }
    void frames(int n) { runtime->stepFrames(n); }
    // Frames until the condition holds; loads finish on the decode worker, so each frame waits
    // for it.
    template <class F>
    bool framesUntil(F condition, int most = 200) {
        // The condition is tested before each frame, so one that already holds costs no frame.
        // After the limit it is evaluated once more, and the caller gets false instead of an
        // endless loop. At 60 frames a second, a limit of 600 allows ten seconds of application
        // time.
        for (int i = 0; i < most && !condition(); ++i) {
            platform::assets::DecodeWorker::shared().waitIdle();
            frames(1);
        }
        return condition();
    }

    support::app::TempDir dir;
    // Stands still until a test advances it, so timestamps can be compared exactly. It is separate
    // from the runtime's frames and timers: moving one does not move the other.
    std::shared_ptr<platform::core::ManualClock> clock =
        std::make_shared<platform::core::ManualClock>();
    std::shared_ptr<support::net::FakeHttpClient> http = support::net::FakeHttpClient::create();
    // Kept by the fixture, so a test can write saved data into it before start and have the
    // application read it as an earlier session.
    std::shared_ptr<support::store::MemoryStore> store = support::store::MemoryStore::create();
    std::shared_ptr<support::notifications::FakeLocalNotifications> localNotifications =
        std::make_shared<support::notifications::FakeLocalNotifications>();
    std::shared_ptr<support::device::FakeAlertService> alerts =
        std::make_shared<support::device::FakeAlertService>();
    // The arrow reaches the platform runtime with its stage, frames and timers, while the dot
    // reaches the wrapper, which supplies the lifecycle used to raise application events.
    support::app::TestRuntime runtime;
    std::shared_ptr<platform::display::Sprite> root = platform::display::Sprite::create();
};

// The steps of initialize in the order the later constructors rely on.
const std::vector<std::string> EXPECTED_ORDER = {"listeners",
                                                 "appRoot",
                                                 "privacyManager",
                                                 "sound",
                                                 "deactivateManager",
                                                 "data",
                                                 "endlessLevelsController",
                                                 "audioBridge",
                                                 "muted",
                                                 "services",
                                                 "eventsManager",
                                                 "gameBlocker",
                                                 "disableAds",
                                                 "looperAndLayers",
                                                 "levelLoadManager",
                                                 "gameConfig",
                                                 "commonLoad",
                                                 "managers",
                                                 "hooks",
                                                 "rewardedAdsManager",
                                                 "looperInit",
                                                 "font",
                                                 "banner",
                                                 "privacyInit"};

TEST_F(ApplicationTest, InitializeBuildsEveryManagerInItsOrder) {
    std::vector<std::string> steps;
    // At each step the fields of that step exist and those of later steps do not yet.
    std::vector<std::string> problems;
    // Called by initialize with the name of each step once that step's objects exist. Checking
    // here catches a manager built too early or too late, which the finished application would no
    // longer show.
    Application::onInitializeStep = [&](const char* step) {
        steps.emplace_back(step);
        auto& app = Application::instance();
        const std::string s = step;
        // Collects failures instead of asserting, so one run reports all steps that are out of
        // order, each with its step name.
        auto expect = [&](bool built, const char* field) {
            if (!built)
                problems.push_back(s + ": " + field);
        };
        if (s == "privacyManager")
            expect(app.privacyManager && !app.snd, "privacy, no sound yet");
        if (s == "data")
            expect(app.data && app.snd && app.mus && app.deactivateManager && !app.eventsManager,
                   "store after sound");
        if (s == "services")
            expect(app.logHelper && app.imageLoaderForFriends && app.imageLoaderForMe &&
                       app.fbProfilePicture && app.parseDB && app.cloudManager && app.appleSignIn &&
                       app.onlineTimeManager && app.statisticManager && !app.eventsManager,
                   "services");
        if (s == "eventsManager")
            expect(app.eventsManager && app.rateUsManager && app.santaEventManager &&
                       app.eventsManager->refreshes == 1 && !app.gameBlocker,
                   "events refreshed once");
        // The looper is created well before it may run: the managers built in between must exist
        // first, and looperInit is the step that starts it.
        if (s == "looperAndLayers")
            expect(app.looper && app.layers && !app.looper->isRunning() && !app.gameConfig,
                   "looper not yet running");
        if (s == "commonLoad")
            expect(app.gameConfig && app.commonLoad && app.commonAssets && !app.screenManager,
                   "common load after the game config");
        if (s == "managers")
            expect(app.resourceManager && app.screenManager && app.textManager &&
                       !app.rewardedAdsManager,
                   "managers");
        if (s == "looperInit")
            expect(app.rewardedAdsManager && app.looper->isRunning(), "looper running");
    };
    auto& app = start();
    EXPECT_EQ(steps, EXPECTED_ORDER);
    EXPECT_TRUE(problems.empty()) << ::testing::PrintToString(problems);
    EXPECT_EQ(app.appRoot, root);
    EXPECT_EQ(root->numChildren(), 6);  // the layers
    // The store is empty, which is what makes this a first launch.
    EXPECT_TRUE(app.isFirstLaunch());
    // Without the policy accepted: no Facebook, no cloud sync, no banner.
    EXPECT_FALSE(app.fbManager);
    EXPECT_FALSE(app.fbHelper);
    EXPECT_EQ(app.cloudManager->syncCount(), 0);
    EXPECT_FALSE(DIZeroroRezor::isBannerWanted());
}

TEST_F(ApplicationTest, WithThePolicyAcceptedFacebookAndTheFirstSyncFollowTheEvents) {
    // Has to come before start, because initialize decides along the way whether Facebook, the
    // cloud sync and the banner are allowed.
    support::game::acceptPolicy();
    std::vector<std::string> steps;
    Application::onInitializeStep = [&](const char* step) { steps.emplace_back(step); };
    auto& app = start();
    auto expected = EXPECTED_ORDER;
    // Index 11 is the place of gameBlocker, counting listeners as 0, so the extra step lands right
    // after eventsManager and before gameBlocker. A step added earlier in the list shifts this
    // number.
    expected.insert(expected.begin() + 11, "policyAccepted");
    EXPECT_EQ(steps, expected);
    EXPECT_TRUE(app.fbHelper);
    ASSERT_TRUE(app.fbManager);
    EXPECT_TRUE(app.fbManager->isInited());
    EXPECT_EQ(app.cloudManager->syncCount(), 1);
    EXPECT_EQ(app.data->offlineSessionsCount, 1);
    EXPECT_EQ(localNotifications->requests, 1) << "the permission is asked";
    EXPECT_TRUE(DIZeroroRezor::isBannerWanted());
}

TEST_F(ApplicationTest, APayingPlayerHasAdsSwitchedOffAtStart) {
    {
        // Writes a purchase as an earlier session would have. The object goes out of scope before
        // start, so the application can learn of the purchase only by reading the store.
        auto data = std::make_shared<project::data::AppData>(store);
        data->initialize();
        data->wasAnyPurchase = true;
        data->write();
    }
    auto& app = start();
    // Saved data exists, so this no longer counts as a first launch.
    EXPECT_FALSE(app.isFirstLaunch());
    EXPECT_FALSE(app.ads->isBottomAds);
    EXPECT_EQ(DIZeroroRezor::bannerAdStrategy(), DIZeroroRezor::NO_ADS);
    EXPECT_EQ(DIZeroroRezor::fullscreenAdStrategy(), DIZeroroRezor::NO_ADS);
}

TEST_F(ApplicationTest, TheCommonAssetsLeadToTheFirstScreenAndTheSplashSignal) {
    auto& app = start();
    int splashSignals = 0;
    // Adding the listener after start is early enough: the assets finish loading during the frames
    // stepped below, not inside initialize.
    app.assetsLoadedEvent->addListener([&] { ++splashSignals; });
    ASSERT_TRUE(framesUntil([&] { return app.wasLoadedToResponsiveState; }, 600));
    EXPECT_EQ(splashSignals, 1);
    EXPECT_FALSE(app.screenManager->gate);  // responsive only once the first gate has gone
    EXPECT_FALSE(app.commonLoad);
    ASSERT_TRUE(app.screenManager->currentScreen);
    EXPECT_EQ(app.screenManager->currentScreen->name, "mainMenu");
    // The looper and the screen manager each keep the current screen, and the two must agree, or
    // the loop would drive a different screen from the one shown.
    EXPECT_EQ(app.looper->currentScreen(), app.screenManager->currentScreen);
    EXPECT_TRUE(app.localNotificationManager);
    EXPECT_EQ(app.data->levelNum, 1);  // a new player starts at level 1
    // A later screen change does not raise the splash signal again.
    const auto first = app.screenManager->currentScreen;
    // A change is dropped while the first screen's gate still opens.
    ASSERT_TRUE(framesUntil([&] { return !app.screenManager->gate; }, 600));
    // By now the gate is gone, so the change is accepted. It completes over several frames, which
    // is why the next line waits for a different current screen before checking that the old one
    // is disposed.
    app.changeScreen(project::screen::mainMenu::MainMenu::create());
    ASSERT_TRUE(framesUntil([&] { return app.screenManager->currentScreen != first; }, 600));
    EXPECT_TRUE(first->isDisposed);
    EXPECT_EQ(splashSignals, 1);
}

TEST_F(ApplicationTest, TheBackKeyNeverLeavesTheGame) {
    start();
    runtime->pressKey(16777238);
    // Gives a quit request time to surface before it is checked.
    frames(2);
    EXPECT_FALSE(runtime->quitRequested());
}

// ---- lifecycle ---------------------------------------------------------------------------
TEST_F(ApplicationTest, GoingToTheBackgroundStopsTheLoopAndTellsTheListeners) {
    auto& app = start();
    int deactivations = 0;
    app.onDeActivatedEvent->addListener([&] { ++deactivations; });
    // The handlers run inside raise, so the checks need no frame in between.
    runtime.lifecycle().raise(AppEvent::Background);
    EXPECT_FALSE(app.looper->isRunning());
    EXPECT_TRUE(app.wasAppDeactivatedOnAndroid());
    EXPECT_TRUE(app.deactivateManager->isDeactivated());
    EXPECT_EQ(app.deactivateTimeStamp, clock->nowMs());
    EXPECT_EQ(deactivations, 1);
    // A second background event without a return changes nothing.
    runtime.lifecycle().raise(AppEvent::Background);
    EXPECT_EQ(deactivations, 1);
}

TEST_F(ApplicationTest, TheEventRemindersAreRefreshedInTheBackgroundButNotBehindAnAd) {
    auto& app = start();
    // The notification manager is not there straight after start; it appears once loading is
    // further on. Raising the background event earlier would leave nothing to schedule the
    // reminder.
    ASSERT_TRUE(framesUntil([&] { return app.localNotificationManager != nullptr; }, 600));
    // A lost key that comes back in a minute (the restore wait is 2 hours).
    using project::specialEvents::levelUp::LevelUpData;
    const std::int64_t now = clock->nowMs();
    support::game::LevelUpWorld::make(
        22, support::game::LevelUpWorld::record(LevelUpData::STATE_KEY_LOST, [&](LevelUpData& d) {
            d.keyLevel = 20;
            // The restore start plus its two hours gives now + 60'000, so the key returns in one
            // minute.
            d.keyStartRestoreTime = now + 60'000 - 2 * 3'600'000;
            // Puts the showing of the key 1 hour 59 minutes before the restore start, so it was
            // shown first and lost afterwards.
            d.keyShowTime = d.keyStartRestoreTime - 2 * 3'600'000 + 60'000;
        }));
    const int keyBack = project::config::NotificationsConfig::ID_LevelUp;

    // An ad holds the game: going to the background then refreshes nothing.
    app.deactivateManager->deactivateByAds();
    runtime.lifecycle().raise(AppEvent::Background);
    EXPECT_FALSE(localNotifications->find(keyBack));
    app.deactivateManager->activateByAds();

    // No foreground event lies between the two background events. The one held back by the ad must
    // not stop this one from refreshing the reminders.
    runtime.lifecycle().raise(AppEvent::Background);
    ASSERT_TRUE(localNotifications->find(keyBack));
    // The manual clock has not moved since the record was made, so one minute from now is still
    // the moment the key returns.
    EXPECT_EQ(localNotifications->find(keyBack)->fireAtMs, clock->nowMs() + 60'000);
}

// One absence: how long the application was away, and whether the return should refresh the sync,
// the events and the remote configuration.
struct ReturnCase {
    const char* name;
    std::int64_t awayMs;
    bool refreshes;
};

class ReturnTest : public ApplicationTest, public ::testing::WithParamInterface<ReturnCase> {};

TEST_P(ReturnTest, TheReturnRestartsTheLoopAndRefreshesOnlyAfterFifteenMinutes) {
    // The cloud sync depends on the accepted policy, so without this the sync count could not
    // follow the other two.
    support::game::acceptPolicy();
    auto& app = start();
    int activations = 0;
    app.onActivatedEvent->addListener([&] { ++activations; });
    // Start has already synced once and refreshed the events once, so the test remembers the
    // counts and compares differences.
    const int syncs = app.cloudManager->syncCount();
    const int refreshes = app.eventsManager->refreshes;
    const int configRequests = project::cloud::Parse::configRequests();

    runtime.lifecycle().raise(AppEvent::Background);
    // Moves the device clock alone. The runtime's timers stand still, so even an hour away does
    // not fire the looper's delayed restart early.
    clock->advanceMs(GetParam().awayMs);
    runtime.lifecycle().raise(AppEvent::Foreground);

    EXPECT_EQ(activations, 1);
    EXPECT_FALSE(app.wasAppDeactivatedOnAndroid());
    EXPECT_FALSE(app.deactivateManager->isDeactivated());
    EXPECT_FALSE(app.looper->isRunning());  // restarts 500 ms later, on a runtime timer
    // Brackets the 500 ms delay: at 490 ms the looper is still stopped, and 20 ms later, at 510
    // ms, it runs.
    runtime->timers().advanceTo(runtime->timers().now() + 0.49);
    EXPECT_FALSE(app.looper->isRunning());
    runtime->timers().advanceTo(runtime->timers().now() + 0.02);
    EXPECT_TRUE(app.looper->isRunning());

    // The three refreshes share one threshold, so they happen together or not at all.
    const int expected = GetParam().refreshes ? 1 : 0;
    EXPECT_EQ(app.cloudManager->syncCount() - syncs, expected);
    EXPECT_EQ(app.eventsManager->refreshes - refreshes, expected);
    EXPECT_EQ(project::cloud::Parse::configRequests() - configRequests, expected);
}

// The limit is inclusive: 899'000 ms away refreshes nothing, while exactly 900'000 ms does.
INSTANTIATE_TEST_SUITE_P(Away, ReturnTest,
                         ::testing::Values(ReturnCase{"OneMinute", 60'000, false},
                                           ReturnCase{"JustUnderFifteen", 15 * 60'000 - 1000,
                                                      false},
                                           ReturnCase{"Fifteen", 15 * 60'000, true},
                                           ReturnCase{"AnHour", 60 * 60'000, true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ApplicationTest, AForegroundEventWithoutABackgroundIsIgnored) {
    auto& app = start();
    int activations = 0;
    app.onActivatedEvent->addListener([&] { ++activations; });
    // The application is already active, so a foreground event on its own must neither tell the
    // listeners nor disturb the running loop.
    runtime.lifecycle().raise(AppEvent::Foreground);
    EXPECT_EQ(activations, 0);
    EXPECT_TRUE(app.looper->isRunning());
}

TEST_F(ApplicationTest, FocusLossRemembersTheMomentAndTheFocusStepClearsItTwoSecondsLater) {
    auto& app = start();
    runtime.lifecycle().raise(AppEvent::Deactivate);
    EXPECT_TRUE(app.wasAppFocusLostOnAndroid());
    EXPECT_EQ(app.deactivateTimeStamp, clock->nowMs());
    runtime.lifecycle().raise(AppEvent::Activate);
    // Regaining focus does not clear the flag at once; it starts a two second wait on the main
    // clock, which advances with frames.
    EXPECT_TRUE(app.wasAppFocusLostOnAndroid());
    frames(60);  // one second on the main clock
    EXPECT_TRUE(app.wasAppFocusLostOnAndroid());
    // Makes 121 frames in total, just past two seconds at 60 a second. The extra frame keeps the
    // check off the exact boundary, where rounding could decide.
    frames(61);
    EXPECT_FALSE(app.wasAppFocusLostOnAndroid());
}

TEST_F(ApplicationTest, AFocusReturnAfterAMoveToTheBackgroundLeavesItToTheForeground) {
    auto& app = start();
    runtime.lifecycle().raise(AppEvent::Deactivate);
    runtime.lifecycle().raise(AppEvent::Background);
    runtime.lifecycle().raise(AppEvent::Activate);
    // Three seconds, longer than the two second wait, so a flag that is still set shows that the
    // focus return did not clear it once the application had gone to the background.
    frames(180);
    EXPECT_TRUE(app.wasAppFocusLostOnAndroid());  // the foreground event clears it
    runtime.lifecycle().raise(AppEvent::Foreground);
    // The foreground event clears the flag directly, with no frames stepped after it.
    EXPECT_FALSE(app.wasAppFocusLostOnAndroid());
}

// ---- the remote configuration request ----------------------------------------------------
TEST_F(ApplicationTest, AFailingConfigurationRequestIsRepeatedUntilFiveHaveFailed) {
    // This answer stays in force for each request, unlike respondOnce, so the retries fail as
    // well.
    http->respond(platform::net::Method::Get, "", support::net::FakeHttpClient::ioError());
    project::cloud::Parse::RequestConfig();
    // Ten polls are more than five requests need, so a sixth attempt would show up in the counts
    // if the limit did not hold.
    for (int i = 0; i < 10; ++i)
        http->poll();
    EXPECT_EQ(project::cloud::Parse::configRequests(), 5);
    EXPECT_EQ(project::cloud::Parse::failedConfigRequests(), 5);
    EXPECT_EQ(DIZeroroRezor::comeBackReschedules, 5);  // told each time that nothing came
    ASSERT_FALSE(http->sent().empty());
    const auto& first = http->sent().front().request;
    EXPECT_EQ(support::net::FakeHttpClient::fullUrl(first), "http://127.0.0.1:1337/parse/config");
    // A later request (a return after 15 minutes) is sent once and not repeated.
    project::cloud::Parse::RequestConfig();
    for (int i = 0; i < 5; ++i)
        http->poll();
    // The request fails again, but the failure limit is already used up, so five more polls add no
    // repeat: 5 + 1 = 6.
    EXPECT_EQ(project::cloud::Parse::configRequests(), 6);
}

// One server reply and whether it must count as a failed request.
struct ReplyCase {
    const char* name;
    platform::net::HttpResponse reply;
    bool failure;
};

class ConfigReplyTest : public ApplicationTest, public ::testing::WithParamInterface<ReplyCase> {};

TEST_P(ConfigReplyTest, OnlyAReadableObjectCountsAsAReply) {
    // The reply under test is used up by the first request; a repeat then gets the good answer set
    // below, so retrying stops after one failure.
    http->respondOnce(platform::net::Method::Get, "", GetParam().reply);
    http->respond(platform::net::Method::Get, "",
                  support::net::FakeHttpClient::ok(R"({"params":{}})"));
    project::cloud::Parse::RequestConfig();
    for (int i = 0; i < 5; ++i)
        http->poll();
    EXPECT_EQ(project::cloud::Parse::failedConfigRequests(), GetParam().failure ? 1 : 0);
    // A failed reply costs one repeat, giving two requests in total, while a good one ends the
    // matter with the first.
    EXPECT_EQ(project::cloud::Parse::configRequests(), GetParam().failure ? 2 : 1);
}

// A successful status is not enough: an empty body, cut-off JSON or an array fails just as a
// server error does. An object with empty params is accepted.
INSTANTIATE_TEST_SUITE_P(
    Replies, ConfigReplyTest,
    ::testing::Values(
        ReplyCase{"Object", support::net::FakeHttpClient::ok(R"({"params":{}})"), false},
        ReplyCase{"Empty", support::net::FakeHttpClient::ok(""), true},
        ReplyCase{"Broken", support::net::FakeHttpClient::ok("{\"params\":"), true},
        ReplyCase{"NotAnObject", support::net::FakeHttpClient::ok("[1]"), true},
        ReplyCase{"ServerError", support::net::FakeHttpClient::httpError(500, "{}"), true}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace

// The cheat panel exists only in a developer build started with the flag: made with the
// managers, its corner button once the common atlas is there; without the flag nothing of it.
class DeveloperToolsTest : public ApplicationTest, public ::testing::WithParamInterface<bool> {
protected:
    void TearDown() override {
        // The flag is static and would carry over into later tests, which would then start with
        // the cheat panel.
        Application::withDevTools = false;
        ApplicationTest::TearDown();
    }
};

TEST_P(DeveloperToolsTest, TheCheatPanelIsMadeOnlyWhenTheDeveloperToolsAreAskedFor) {
    const bool asked = GetParam();
    // Set before start because the panel is made together with the managers during initialize.
    Application::withDevTools = asked;
    auto& app = start();
#if GF_DEV_TOOLS
    const bool made = asked;
#else
    const bool made = false;
#endif
    // The panel object is checked straight after start, but its button has to wait for the loaded
    // assets, so the layer is looked at further down.
    EXPECT_EQ(static_cast<bool>(app.cheats), made);
    ASSERT_TRUE(framesUntil([&] { return app.wasLoadedToResponsiveState; }, 600));
    EXPECT_EQ(app.layers->cheat->numChildren() > 0, made);
#if GF_DEV_TOOLS
    if (made) {
        ASSERT_TRUE(app.cheats->cornerButton());
        EXPECT_EQ(app.cheats->cornerButton()->parent(), app.layers->cheat.get());
        // The native stage's Ctrl reaches it.
        runtime->pressKey(17);
        // The menu is checked after one more frame, which gives the key press time to be handled.
        frames(1);
        EXPECT_TRUE(app.cheats->isMenuOpen());
    }
#endif
    // The level server's client comes with every developer build, flag or not, and lends the
    // level decoder its designer's access; a player's build has neither.
#if GF_DEV_TOOLS
    ASSERT_TRUE(app.dataBaseManager);
    ASSERT_TRUE(app.gameConfig->levels->serverAccess);
    app.dataBaseManager->setSettings(
        project::dataBaseManager::DevLevelSettings{"123456789012", "0123456789abcdef", ""});
    // serverAccess is a function and not a stored copy, so it returns the settings given after
    // start.
    const auto access = app.gameConfig->levels->serverAccess();
    EXPECT_EQ(access.gameId, "123456789012");
    EXPECT_EQ(access.token, "0123456789abcdef");
#else
    EXPECT_FALSE(app.gameConfig->levels->serverAccess);
#endif
}

// Runs the test with the flag off and on. In a build without the developer tools both runs expect
// no panel, which shows that the flag alone cannot bring it in.
INSTANTIATE_TEST_SUITE_P(Flag, DeveloperToolsTest, ::testing::Bool());
