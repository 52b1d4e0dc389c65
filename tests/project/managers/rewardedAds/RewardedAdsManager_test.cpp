/*
 * Plays rewarded videos through a scripted ad service and checks what the manager leaves behind:
 * its events, the message window, the view counters, the analytics and the cover over the game. A
 * request runs from tryToShowRewardedAd through the service's events to one of two results,
 * watched or failed. Further tests cover the limits that decide whether the pre-defeat offer is
 * made: remote values, the views of the day and the level reached. The last part loads a save in
 * an older layout. The clock is set by hand throughout, since the daily limit depends on the local
 * date.
 */
#include "project/managers/rewardedAds/RewardedAdsManager.h"

#include <ctime>

#include <gtest/gtest.h>

#include "Main.h"
#include "orrinFramework/device/NativeDisplayService.h"
#include "orrinFramework/managers/DeactivationManager.h"
#include "platform/core/Clock.h"
#include "platform/core/ServiceContext.h"
#include "platform/display/Sprite.h"
#include "platform/store/Date.h"
#include "project/app/GameBlocker.h"
#include "project/data/AppData.h"
#include "project/data/AppDataFixture.h"
#include "project/data/RewardedAdsSaveData.h"
#include "project/dialog/InfoDialog.h"
#include "project/dialog/NoInternetDialog.h"
#include "project/screen/ScreenFixture.h"
#include "support/device/FakePhoneServices.h"
#include "support/game/ScriptedRewardedAds.h"
#include "support/store/MemoryStore.h"

using nlohmann::json;
using project::managers::rewardedAds::RewardedAdsManager;
using support::game::ScriptedRewardedAds;

namespace {

// Milliseconds of a local time of day on the day of `base`, plus `dayOffset` days.
std::int64_t localTime(std::int64_t baseMs, int dayOffset, int hour, int minute, int second) {
    // The day is taken in local time, as a limit that ends at local midnight needs. Milliseconds
    // are dropped, so results fall on whole seconds.
    std::time_t t = std::time_t(baseMs / 1000);
    std::tm parts{};
    localtime_r(&t, &parts);
    // The day may run past the end of the month; mktime carries it over into the next one.
    parts.tm_mday += dayOffset;
    parts.tm_hour = hour;
    parts.tm_min = minute;
    parts.tm_sec = second;
    // -1 lets mktime find out whether summer time holds on the resulting day. A value kept from
    // the base day could shift the hour by one.
    parts.tm_isdst = -1;
    return std::int64_t(std::mktime(&parts)) * 1000;
}

class RewardedAdsManagerTest : public screen_test::ScreenFixture {
protected:
    // The order counts: services, clock and save data are in place before the manager is made,
    // because its constructor and its later calls work on these globals. OutcomeTable calls this
    // again for each row, so everything a row can change is set anew here.
    void SetUp() override {
        platform::core::ServiceContext::resetForTests();
        ScreenFixture::SetUp();
        clock = std::make_shared<platform::core::ManualClock>(1'900'000'000'000);
        platform::core::Clock::setDevice(clock);
        analytics = std::make_shared<support::device::FakeAnalytics>();
        platform::device::PhoneServices::setAnalytics(analytics);
        platform::device::PhoneServices::setIdle(std::make_shared<support::device::FakeIdleMode>());
        platform::device::PhoneServices::setStorage(
            std::make_shared<support::device::FakeStorageFolder>());
        // The publisher utility started, so attribution events are sent.
        DIZeroroRezor::setStore(support::store::MemoryStore::create());
        orrinFramework::device::NativeScreen nativeScreen{1024, 768};
        DIZeroroRezor::init(&nativeScreen, &publisherConfig);
        // Availability asks the service only once the clock is past the last rewarded video.
        clock->advanceMs(1000);
        // The list belongs to the fixture, which outlives a repeated SetUp, so the events of the
        // row before would otherwise still be in it.
        events.clear();
        auto& a = app();
        a.data = std::make_shared<project::data::AppData>();
        a.data->rewardedAdsData = std::make_shared<project::data::RewardedAdsSaveData>();
        a.deactivateManager = std::make_shared<orrinFramework::managers::DeactivationManager>(
            orrinFramework::managers::DeactivationManager::Display{});
        blockerLayer = platform::display::Sprite::create();
        a.gameBlocker = std::make_shared<project::app::GameBlocker>(blockerLayer);
        // Cleared before the manager is made, since the constructor takes a configuration if there
        // is one.
        Main::REMOTE_CONFIG = nullptr;
        // Made before the manager, and released after it in TearDown, so the scripted service is
        // there for the manager's whole life.
        rewarded = std::make_unique<ScriptedRewardedAds>();
        manager = std::make_shared<RewardedAdsManager>();
        manager->adsWatchedEvent->addListener([this] { events.push_back("watched"); });
        manager->adsWatchFailedEvent->addListener([this] {
            // Notes whether the window already exists when the event fires. "failed:window"
            // therefore checks the order too: the window first, then the event.
            events.push_back("failed:" + std::string(manager->infoDialog() ? "window" : "none"));
        });
        manager->adsInfoDialogRemoved->addListener([this] { events.push_back("windowGone"); });
    }
    // Runs in the reverse order of use: the manager goes first, then the ads, and the blocker is
    // destroyed before the pointer to it is dropped. The service context is reset last among the
    // globals, before the base fixture ends.
    void TearDown() override {
        manager.reset();
        rewarded.reset();
        Main::REMOTE_CONFIG = nullptr;
        auto& a = app();
        if (a.gameBlocker)
            a.gameBlocker->destroy();
        a.gameBlocker.reset();
        a.deactivateManager.reset();
        a.data.reset();
        platform::core::ServiceContext::resetForTests();
        ScreenFixture::TearDown();
    }
    // The message windows are looked up on the current screen, so a test that expects one needs a
    // screen. The load is reported by hand to finish the change.
    void showAScreen() {
        auto s = std::make_shared<project::screen::Screen>("test");
        screens().changeScreen(s, false);
        screens().onResourceLoaded();
    }
    // Parameters are matched as text, so the two pieces may come in any order, but the placement
    // and the format must both be there. Other analytics events add nothing.
    int adViews() const {
        int n = 0;
        for (const auto& e : analytics->events)
            n += e.name == "ad_view" &&
                 e.parameters.find("\"placement\":\"pre_defeat_dialog\"") != std::string::npos &&
                 e.parameters.find("\"format\":\"rewarded_ad\"") != std::string::npos;
        return n;
    }

    std::shared_ptr<platform::core::ManualClock> clock;
    // SetUp replaces this object, so the count of views starts from zero at each SetUp.
    std::shared_ptr<support::device::FakeAnalytics> analytics =
        std::make_shared<support::device::FakeAnalytics>();
    std::shared_ptr<platform::display::Sprite> blockerLayer;
    std::unique_ptr<ScriptedRewardedAds> rewarded;
    std::shared_ptr<RewardedAdsManager> manager;
    std::vector<std::string> events;
    // init is given the address of this object. As a member it lasts as long as the test.
    nlohmann::ordered_json publisherConfig = {{"gameid", "glimmerfall2"}, {"version", 374}};
};

// Follows one request for each way it can end. Only a video played to its reward counts as a view,
// in the save and in analytics; the other three end in a failure with a window.
TEST_F(RewardedAdsManagerTest, OutcomeTable) {
    enum class Way { Rewarded, ClosedEarly, Fails, NoNetwork };
    struct Case {
        const char* name;
        Way way;
        std::vector<std::string> events;
        const char* window;  // the message's class, or null
        int totalViews;
        int adViews;
        // How often the service was told to show a video. Without a network this is 0: the manager
        // gives up before asking.
        int asked;
    };
    const std::vector<Case> cases = {
        {"played to the end", Way::Rewarded, {"watched"}, nullptr, 1, 1, 1},
        {"closed early", Way::ClosedEarly, {"failed:window"}, "info", 0, 0, 1},
        {"failed", Way::Fails, {"failed:window"}, "info", 0, 0, 1},
        {"no network", Way::NoNetwork, {"failed:window"}, "offline", 0, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The framework has already run SetUp once, so the pair here ends that round and starts
        // another. The calls stay balanced, as the framework's own TearDown closes the last row.
        TearDown();
        SetUp();
        showAScreen();
        // The rewarded row sets no answer and relies on the script's default, which the new SetUp
        // has brought back.
        rewarded->network->reachable = c.way != Way::NoNetwork;
        if (c.way == Way::ClosedEarly)
            rewarded->answer(ScriptedRewardedAds::Answer::ClosedEarly);
        if (c.way == Way::Fails)
            rewarded->answer(ScriptedRewardedAds::Answer::Fails);
        manager->tryToShowRewardedAd(RewardedAdsManager::Ad_Placement_PreDefeat);
        EXPECT_EQ(events, c.events);
        EXPECT_EQ(app().data->rewardedAdsData->rvTotalCount, c.totalViews);
        EXPECT_EQ(adViews(), c.adViews);
        EXPECT_EQ(rewarded->service->count("showRewardedVideo"), c.asked);
        EXPECT_FALSE(app().gameBlocker->isBlocking()) << "released after every outcome";
        EXPECT_FALSE(app().deactivateManager->userSeeAds());
        auto* screen = screens().currentScreen.get();
        const bool info = screen->getDialogByClass<project::dialog::InfoDialog>() != nullptr;
        const bool offline =
            screen->getDialogByClass<project::dialog::NoInternetDialog>() != nullptr;
        EXPECT_EQ(offline, c.window && std::string(c.window) == "offline");
        EXPECT_EQ(info, c.window != nullptr);  // the no-internet window is an info window too
        if (c.window) {
            auto message = screen->getDialogByClass<project::dialog::InfoDialog>();
            // Closing the window is announced by the manager through adsInfoDialogRemoved, after
            // the failure itself. Whoever waits for the player to read the message needs this
            // second event.
            message->removeEvent->dispatch();
            EXPECT_EQ(events.back(), "windowGone");
        }
    }
}

TEST_F(RewardedAdsManagerTest, TheGameIsCoveredAndPausedWhileTheAdPlays) {
    showAScreen();
    // The script stops at the opening, which leaves the ad on screen so that the state in between
    // can be looked at.
    rewarded->service->onShowRewarded = {platform::ads::MediationEvent::RewardedVideoOpened};
    manager->tryToShowRewardedAd(RewardedAdsManager::Ad_Placement_PreDefeat);
    EXPECT_TRUE(app().gameBlocker->isBlocking());
    EXPECT_TRUE(app().deactivateManager->userSeeAds());
    // An opened video is no result yet; neither watched nor failed may be reported at this point.
    EXPECT_TRUE(events.empty());
    rewarded->service->emit(platform::ads::MediationEvent::RewardedVideoRewarded);
    // Rewarded and closed arrive as two service events but must give one watched. The check comes
    // after both, so it does not fix which of them brings it.
    rewarded->service->emit(platform::ads::MediationEvent::RewardedVideoClosed);
    EXPECT_EQ(events, std::vector<std::string>{"watched"});
    EXPECT_FALSE(app().gameBlocker->isBlocking());
    EXPECT_FALSE(app().deactivateManager->userSeeAds());
}

// Each value is read on its own, with 10 attempts and a share of 0.3 as the defaults. In the
// second row 0 attempts is kept as a real value while the missing share becomes 0.3. 4.9 attempts
// become 4, a share of 1.5 is not capped, and null or text falls back to the default.
TEST_F(RewardedAdsManagerTest, ARemoteConfigurationIsTakenByTheConstructorAndLater) {
    struct Case {
        json remote;
        int attempts;
        double share;
    };
    for (const Case& c :
         {Case{{{"rvAttemptsPreDefeat", 3}, {"rwRecastPercent", 0.5}}, 3, 0.5},
          Case{{{"rvAttemptsPreDefeat", 0}}, 0, 0.3},
          Case{{{"rvAttemptsPreDefeat", 4.9}, {"rwRecastPercent", 1.5}}, 4, 1.5},
          Case{{{"rvAttemptsPreDefeat", nullptr}, {"rwRecastPercent", "half"}}, 10, 0.3}}) {
        Main::REMOTE_CONFIG = c.remote;
        auto early = std::make_shared<RewardedAdsManager>();
        EXPECT_TRUE(early->isConfigTaken) << c.remote.dump();
        EXPECT_EQ(early->rvAttemptsPreDefeat, c.attempts) << c.remote.dump();
        EXPECT_DOUBLE_EQ(early->rwRecastPercent, c.share) << c.remote.dump();
        // The same values reach a manager made before the configuration.
        Main::REMOTE_CONFIG = nullptr;
        auto late = std::make_shared<RewardedAdsManager>();
        // With no configuration the flag stays false, so a manager made too early can be told
        // apart from one that has its values.
        EXPECT_FALSE(late->isConfigTaken);
        Main::REMOTE_CONFIG = c.remote;
        late->setExternalConfig();
        EXPECT_EQ(late->rvAttemptsPreDefeat, c.attempts);
    }
}

// The first row meets every condition, with 9 views under a limit of 10 and exactly 10 levels
// done. Each other row breaks one of them. A limit of 0 needs no special case, as 0 views is not
// below 0.
TEST_F(RewardedAdsManagerTest, ThePreDefeatOfferTable) {
    struct Case {
        const char* name;
        bool video;
        int views;
        int limit;
        int maxDone;
        bool expected;
    };
    for (const Case& c :
         {Case{"all hold", true, 9, 10, 10, true}, Case{"no video", false, 0, 10, 10, false},
          Case{"the day's views used", true, 10, 10, 10, false},
          Case{"limit 0 turns it off", true, 0, 0, 10, false},
          Case{"below level 10", true, 0, 10, 9, false}}) {
        SCOPED_TRACE(c.name);
        Main::REMOTE_CONFIG = {{"rvAttemptsPreDefeat", c.limit}};
        // The limit is copied into the manager, so changing the global is not enough. Repeated
        // calls must take effect: if the first row's 10 stayed, the row with limit 0 would be
        // offered.
        manager->setExternalConfig();
        rewarded->service->rewardedAvailable = c.video;
        app().data->rewardedAdsData->rvPreDefeatCount = c.views;
        app().data->setMaxDoneLevel(c.maxDone);
        EXPECT_EQ(manager->isAvailablePreDefeatRewardedAds(), c.expected);
    }
}

// The date decides and not the time passed. From 23:59:30, half a minute later is still the same
// day and keeps 10 views, while 00:00:01 is only 31 seconds later and clears them.
TEST_F(RewardedAdsManagerTest, TheDailyLimitComesBackAfterMidnight) {
    struct Case {
        const char* name;
        int dayOffset, hour, minute, second;
        int countAfter;
    };
    // Taken once before the loop, because each row moves the clock and later rows would otherwise
    // count from the wrong day.
    const std::int64_t base = clock->nowMs();
    for (const Case& c :
         {Case{"later the same evening", 0, 23, 59, 59, 10},
          Case{"just after midnight", 1, 0, 0, 1, 0}, Case{"a week later", 7, 12, 0, 0, 0}}) {
        SCOPED_TRACE(c.name);
        auto& record = *app().data->rewardedAdsData;
        record.lastWatchRewardedAdDate1 = localTime(base, 0, 23, 59, 30);
        record.rvPreDefeatCount = 10;
        clock->setNowMs(localTime(base, c.dayOffset, c.hour, c.minute, c.second));
        // Static, so it works on the application's save data and needs no manager. The offer below
        // sees the new count because both use that record.
        RewardedAdsManager::refreshRVAttempts();
        EXPECT_EQ(record.rvPreDefeatCount, c.countAfter);
        app().data->setMaxDoneLevel(10);
        manager->setExternalConfig();
        // With no remote configuration the limit is the default 10, so 10 views block the offer
        // and 0 allow it.
        EXPECT_EQ(manager->isAvailablePreDefeatRewardedAds(), c.countAfter < 10);
    }
}

// ---- the record of an older save --------------------------------------------------------
class RewardedAdsMigrationTest : public support::appdata::AppDataFixture {};

TEST_F(RewardedAdsMigrationTest, OldTopLevelKeysCountForTheRestOfTheirDay) {
    struct Case {
        const char* name;
        bool withDate;
        int countAfterRefresh;
    };
    for (const Case& c :
         {Case{"old date today and count 4", true, 4}, Case{"only the old count", false, 0}}) {
        SCOPED_TRACE(c.name);
        // Noon leaves room on both sides: the watch date below, one hour earlier, falls on the
        // same day in local time.
        clock->setNowMs(localTime(1'900'000'000'000, 0, 12, 0, 0));
        start();
        json r = stored();
        // A full record is written by start() and then turned into the old layout: the nested
        // object goes and the keys stand at the top level.
        r.erase("rewardedAdsData");
        if (c.withDate)
            r["lastWatchRewardedAdDate1"] = platform::store::makeDate(clock->nowMs() - 3600 * 1000);
        r["rvPreDefeatCount"] = 4;
        store->putStored(project::data::AppData::RECORD_NAME, r);
        auto data = restart();
        // Loading moves the old count over unchanged, even without a date. The old layout had no
        // total here, so that starts at 0.
        EXPECT_EQ(data->rewardedAdsData->rvPreDefeatCount, 4);
        EXPECT_EQ(data->rewardedAdsData->rvTotalCount, 0);
        // A missing key reads as null here, so this holds once the old key is gone. Left in place,
        // it could be taken over a second time.
        EXPECT_EQ(stored()["rvPreDefeatCount"], nullptr);
        RewardedAdsManager::refreshRVAttempts();
        // With a date from today the 4 views still count. With none, the last view cannot be
        // placed on today, so the refresh clears the count.
        EXPECT_EQ(data->rewardedAdsData->rvPreDefeatCount, c.countAfterRefresh);
        EXPECT_EQ(stored()["rewardedAdsData"]["rvPreDefeatCount"], c.countAfterRefresh);
        // A new round for each row, so the second starts without the record that the first one
        // converted.
        TearDown();
        SetUp();
    }
}

}  // namespace
