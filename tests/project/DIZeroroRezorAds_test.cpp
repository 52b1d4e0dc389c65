// The remote configuration, the ads provider, full-screen pacing, rewarded ads and the banner
// of the publisher utility, over a scripted mediation, clock, timers and random source.
#include <gtest/gtest.h>

#include "DIZeroroRezor.h"
#include "RandomUtil.h"
#include "ads/IAdsProvider.h"
#include "orrinFramework/device/NativeDisplayService.h"
#include "platform/app/RuntimeTimers.h"
#include "platform/core/Clock.h"
#include "platform/core/ServiceContext.h"
#include "platform/store/Record.h"
#include "support/ads/FakeAdMediation.h"
#include "support/device/FakePhoneServices.h"
#include "support/store/MemoryStore.h"

using nlohmann::json;
using platform::ads::MediationEvent;

namespace {

// All record times are in milliseconds. The manual clock stands at START until a test advances it,
// so an expression such as START - DAY means exactly one day ago.
constexpr std::int64_t START = 1'800'000'000'000;
constexpr std::int64_t SECOND = 1000, HOUR = 3600 * SECOND, DAY = 24 * HOUR;

// The publisher utility is driven through static calls, so its state outlives a single fixture
// object and has to be reset around each case. The usual order is start, then setRemoteConfig,
// then initAdsProvider, then requests; ready runs the first three. Tests then play the mediation's
// part by emitting events on the fake service and check the answers, the calls made and the saved
// record.
class PublisherAdsTest : public ::testing::Test {
public:
    // Also called by hand between the cases of a table, always after TearDown. Whatever a case may
    // change has to be renewed here, or it leaks into the next one.
    void SetUp() override {
        platform::core::ServiceContext::resetForTests();
        service = std::make_shared<support::ads::FakeAdMediation>();
        store = support::store::MemoryStore::create();
        // Replaces the contents and keeps the address, so time-outs left by an earlier case are
        // gone while the utility can still be given the same pointer.
        timers = platform::app::RuntimeTimers();
        randomValue = 0.0;
        clock = std::make_shared<platform::core::ManualClock>(START);
        platform::core::Clock::setDevice(clock);
        platform::device::PhoneServices::setStorage(storage);
        platform::device::PhoneServices::setIdle(std::make_shared<support::device::FakeIdleMode>());
        platform::device::PhoneServices::setAnalytics(
            std::make_shared<support::device::FakeAnalytics>());
        platform::ads::AdMediation::setShared(service);
        DIZeroroRezor::setTimersForTests(&timers);
        // The value is read at each draw, not copied now, so a test may set randomValue after
        // SetUp.
        RandomUtil::setSource([this] { return randomValue; });
        // Version 374 is what the remote version numbers are measured against. Tests that need
        // another local configuration edit this object before start, which hands it to init.
        config = {{"gameid", "glimmerfall2"}, {"version", 374}, {"adsProviderAppKey", "a1b2c3d4e"}};
    }
    void TearDown() override {
        // The installed source refers to this fixture, so it has to go before the fixture is
        // destroyed.
        RandomUtil::setSource({});
        platform::ads::AdMediation::setShared(nullptr);
        platform::core::ServiceContext::resetForTests();
    }
    // The store is set before init, so that the utility starts from whatever record an earlier
    // start saved there.
    void start() {
        DIZeroroRezor::setStore(store);
        orrinFramework::device::NativeScreen screen{1920, 1080};
        DIZeroroRezor::init(&screen, &config);
    }
    // Started, configured and with a provider: what a player sees after the consent flow.
    void ready(const json& remote) {
        start();
        // The configuration is applied before any request, so requests are decided at once.
        // Without it they would wait, as the test of early requests shows.
        DIZeroroRezor::setRemoteConfig(remote);
        DIZeroroRezor::initAdsProvider();
        // Drops the calls made while the provider was set up, so that tests can compare the whole
        // list with what their own requests caused.
        service->calls.clear();
    }
    // Asks the utility each time instead of keeping a pointer, so tests after a restart work on
    // the record in use.
    platform::store::Record& record() { return *DIZeroroRezor::saveRecord(); }
    // A second start of the application on the same store.
    void restart() {
        // Forgets the ads state but keeps the store. The timers are handed over again after the
        // reset and before init, as in a first start.
        DIZeroroRezor::resetAdsForTests();
        DIZeroroRezor::setTimersForTests(&timers);
        start();
    }
    // Past the first launch, the last full-screen ad a day ago.
    void pastFirstLaunch() {
        // Needs a started utility, since it writes into the record. A day is longer than the
        // placement intervals used here, at most 180 s, so the interval no longer stands in the
        // way.
        record().set("firstlaunch", false);
        record().set("lastFullscreenAdTime", START - DAY);
    }
    // Wraps one placement as the remote configuration carries it, under fsAds and then under the
    // placement's name.
    static json gameover(json placement) {
        return {{"fsAds", {{"gameover", std::move(placement)}}}};
    }
    // A request may load an interstitial or show one that is ready at once, so either call counts
    // as having asked.
    bool providerAsked() const {
        return service->count("loadInterstitial") + service->count("showInterstitial:gameover") > 0;
    }
    // Moves both time sources together, the clock in milliseconds and the timers in seconds: 7000
    // ms becomes 7.0. The clock goes first, so a timer that fires during the step reads the new
    // time.
    void advance(std::int64_t ms) {
        clock->advanceMs(ms);
        timers.advanceTo(timers.now() + double(ms) / 1000.0);
    }

    std::shared_ptr<platform::core::ManualClock> clock;
    // Not renewed by SetUp, so one folder serves all cases of a table.
    std::shared_ptr<support::device::FakeStorageFolder> storage =
        std::make_shared<support::device::FakeStorageFolder>();
    std::shared_ptr<support::store::MemoryStore> store = support::store::MemoryStore::create();
    std::shared_ptr<support::ads::FakeAdMediation> service =
        std::make_shared<support::ads::FakeAdMediation>();
    platform::app::RuntimeTimers timers;
    double randomValue = 0.0;
    nlohmann::ordered_json config;
};

// ---- full-screen pacing -------------------------------------------------------------------
struct PacingCase {
    const char* name;
    json remote;                                    // the configuration applied
    // Runs after the configuration is applied and the provider made, so it may also override
    // either of them.
    std::function<void(PublisherAdsTest&)> before;  // record and clock before the request
    bool goesOn;                                    // the provider is asked for an interstitial
};

// Each case changes one condition and checks that the request either reaches the mediation or is
// refused on the spot. Where a refusal is expected, the other conditions are mostly set so that
// they would let the ad through.
TEST_F(PublisherAdsTest, PacingTable) {
    // The interval is in seconds. networks is a list of lists: one inner list is drawn for a
    // request and its entries are tried in order. In nlohmann::json the braces {{"is"}} build the
    // array [["is"]].
    const json is180 = {{"networks", {{"is"}}}, {"interval", 180}};
    // Builds the preparation for a case in which only the age of the last ad matters. The clock is
    // not advanced in this table, so that age is exactly ms when the request is made.
    auto lastAdAgo = [](std::int64_t ms) {
        return [ms](PublisherAdsTest& t) {
            t.record().set("firstlaunch", false);
            t.record().set("lastFullscreenAdTime", START - ms);
        };
    };
    // The interval has to be exceeded, not just reached: with 180 s, an ad 180,000 ms old still
    // refuses the request and one 181,000 ms old lets it through. The built-in strategy is refused
    // even after a day because its list names another network.
    const std::vector<PacingCase> cases = {
        {"built-in strategy names no network of this build", json::object(), lastAdAgo(DAY), false},
        {"180 s after the last ad", gameover(is180), lastAdAgo(180 * SECOND), false},
        {"181 s after the last ad", gameover(is180), lastAdAgo(181 * SECOND), true},
        {"no rewarded video for 366 days: the longer interval",
         gameover({{"networks", {{"is"}}}, {"interval", 10}}),
         [](PublisherAdsTest& t) {
             t.record().set("firstlaunch", false);
             // The last ad is 100 s old, which would satisfy the placement's 10 s. The refusal
             // therefore shows that a longer interval applies once the last reward is this old.
             t.record().set("lastRewardedTime", START - 366 * DAY);
             t.record().set("lastFullscreenAdTime", START - 100 * SECOND);
         },
         false},
        {"a rewarded video 364 days ago: the placement's interval",
         gameover({{"networks", {{"is"}}}, {"interval", 10}}),
         [](PublisherAdsTest& t) {
             t.record().set("firstlaunch", false);
             // The same 100 s against 10 s, with the reward two days more recent. The request
             // passes, so the change to the longer interval lies between 364 and 366 days.
             t.record().set("lastRewardedTime", START - 364 * DAY);
             t.record().set("lastFullscreenAdTime", START - 100 * SECOND);
         },
         true},
        {"notonfirst during the first launch",
         gameover({{"networks", {{"is"}}}, {"interval", 180}, {"notonfirst", true}}),
         [](PublisherAdsTest& t) {
             t.record().set("firstlaunch", true);
             // A day-old ad satisfies the interval of 180 s, which leaves notonfirst as the only
             // reason to refuse.
             t.record().set("lastFullscreenAdTime", START - DAY);
         },
         false},
        {"notonfirst after the first launch",
         gameover({{"networks", {{"is"}}}, {"interval", 180}, {"notonfirst", true}}),
         lastAdAgo(DAY), true},
        {"afterHours 24, 23 hours after the first launch",
         gameover({{"networks", {{"is"}}}, {"interval", 0}, {"afterHours", 24}}),
         [](PublisherAdsTest& t) {
             t.record().set("firstlaunch", false);
             // With an interval of 0 only afterHours can refuse: 23 hours have passed and 24 are
             // asked for. The next case moves both times back by two hours and passes.
             t.record().set("firstlaunchtime", START - 23 * HOUR);
             t.record().set("lastFullscreenAdTime", START - 23 * HOUR);
         },
         false},
        {"afterHours 24, 25 hours after the first launch",
         gameover({{"networks", {{"is"}}}, {"interval", 0}, {"afterHours", 24}}),
         [](PublisherAdsTest& t) {
             t.record().set("firstlaunch", false);
             t.record().set("firstlaunchtime", START - 25 * HOUR);
             t.record().set("lastFullscreenAdTime", START - 25 * HOUR);
         },
         true},
        {"placement switched off by strategy 0",
         gameover({{"networks", {{"is"}}}, {"interval", 0}, {"strategy", 0}}), lastAdAgo(DAY),
         false},
        {"no networks", gameover({{"networks", json::array()}, {"interval", 0}}), lastAdAgo(DAY),
         false},
        {"another placement only", {{"fsAds", {{"interlevel", is180}}}}, lastAdAgo(DAY), false},
        {"full-screen ads off remotely", gameover(is180),
         [](PublisherAdsTest& t) {
             t.pastFirstLaunch();
             // This second configuration has no fsAds, and the strategy applied before stays in
             // force, so the refusal comes from the switch alone.
             DIZeroroRezor::setRemoteConfig({{"fullscreenAds", 0}});
         },
         false},
        {"purchase in progress", gameover(is180),
         [](PublisherAdsTest& t) {
             t.pastFirstLaunch();
             // The check has to be gone before the next case. If the reset kept it, the last case
             // of this table could not go on.
             DIZeroroRezor::setPurchaseInProgressCheck([] { return true; });
         },
         false},
        {"after disableFSAds", gameover(is180),
         [](PublisherAdsTest& t) {
             t.pastFirstLaunch();
             // Disabling full-screen ads must likewise not survive the reset between cases.
             DIZeroroRezor::disableFSAds();
         },
         false},
        {"drawn list of another network",
         gameover({{"networks", {{"en"}, {"is"}}}, {"interval", 0}}),
         [](PublisherAdsTest& t) {
             t.pastFirstLaunch();
             // Scaled by 2147483647, 0.0 stays 0, which is even and picks index 0. That list names
             // only en, so the request is refused although the other list would have served it.
             t.randomValue = 0.0;  // an even draw: the first list
         },
         false},
        {"drawn list with this build's network",
         gameover({{"networks", {{"en"}, {"xx", "is"}}}, {"interval", 0}}),
         [](PublisherAdsTest& t) {
             t.pastFirstLaunch();
             // Scaled by 2147483647 this value is 1, which is odd and picks index 1. The list
             // begins with xx, which is passed over to reach is.
             t.randomValue = 1.0 / 2147483647.0;  // an odd draw: the second list
         },
         true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The framework runs these two once for the whole test, so the table repeats them to give
        // each case a new store, clock and mediation. TearDown comes first because SetUp has
        // already run.
        TearDown();
        SetUp();
        ready(c.remote);
        // Has to follow ready, since the record exists only after the start and ready would
        // overwrite a configuration set earlier.
        c.before(*this);
        std::vector<bool> answers;
        // The arguments are the placement, the answer, the callback run just before the ad shows,
        // and the time-out in seconds.
        DIZeroroRezor::showFullscreenAd(
            "gameover", [&](bool shown) { answers.push_back(shown); }, nullptr, 7);
        EXPECT_EQ(providerAsked(), c.goesOn);
        // A request that goes on has no answer yet, because the load is still open and only the
        // time-out is pending. A refused one is answered false before showFullscreenAd returns.
        if (c.goesOn) {
            EXPECT_TRUE(answers.empty());
            EXPECT_EQ(timers.pending(), 1u) << "the time-out runs";
        } else {
            EXPECT_EQ(answers, std::vector<bool>{false});
            EXPECT_EQ(timers.pending(), 0u) << "no time-out left behind";
        }
    }
}

TEST_F(PublisherAdsTest, NotOnFirstRestartsTheIntervalFromNow) {
    ready(gameover({{"networks", {{"is"}}}, {"interval", 180}, {"notonfirst", true}}));
    record().set("firstlaunch", true);
    record().set("lastFullscreenAdTime", START - DAY);
    // Starts as true so that a callback that is not run also fails the test.
    bool answer = true;
    DIZeroroRezor::showFullscreenAd("gameover", [&](bool shown) { answer = shown; });
    EXPECT_FALSE(answer);
    // The refusal itself stamps the current time. The ad a day ago no longer counts, and the next
    // request has to wait the full 180 s from here.
    EXPECT_EQ(record().value("lastFullscreenAdTime"), START);
}

// Follows one ad through its whole course: load, ready, the caller's pause, show, shown, closed.
// The time is recorded when the show succeeds and the answer is given when the ad closes.
TEST_F(PublisherAdsTest, AShownInterstitialAnswersTrueWhenClosed) {
    ready(gameover({{"networks", {{"is"}}}, {"interval", 0}}));
    pastFirstLaunch();
    std::vector<std::string> order;
    std::vector<bool> answers;
    DIZeroroRezor::showFullscreenAd(
        "gameover", [&](bool shown) { answers.push_back(shown); },
        [&] {
            // Records how many shows had been asked for when the callback ran, so startShow:0
            // proves that it came before the show and not after it.
            order.push_back("startShow:" +
                            std::to_string(service->count("showInterstitial:gameover")));
        },
        7);
    ASSERT_EQ(service->calls, std::vector<std::string>{"loadInterstitial"});
    // Stays inside the time-out of 7 s and separates the moment of the request from the moment of
    // the show, so the saved time can be told apart: START + 3000, not START.
    advance(3 * SECOND);
    service->emit(MediationEvent::InterstitialReady);
    EXPECT_EQ(order, std::vector<std::string>{"startShow:0"})
        << "the caller pauses before the ad shows";
    EXPECT_EQ(service->calls.back(), "showInterstitial:gameover");
    // The time-out covers only the loading. Left running, it could answer false while the ad is on
    // the screen.
    EXPECT_EQ(timers.pending(), 0u);
    service->emit(MediationEvent::InterstitialShowSucceeded);
    EXPECT_EQ(record().value("lastFullscreenAdTime"), START + 3 * SECOND);
    EXPECT_TRUE(answers.empty());
    service->emit(MediationEvent::InterstitialClosed);
    // A repeated close event must not answer again, because the first answer ended the request.
    service->emit(MediationEvent::InterstitialClosed);
    EXPECT_EQ(answers, std::vector<bool>{true});
}

TEST_F(PublisherAdsTest, AnInterstitialReadyAfterTheTimeOutIsNotShown) {
    ready(gameover({{"networks", {{"is"}}}, {"interval", 0}}));
    pastFirstLaunch();
    std::vector<bool> answers;
    int startShows = 0;
    DIZeroroRezor::showFullscreenAd(
        "gameover", [&](bool shown) { answers.push_back(shown); }, [&] { ++startShows; }, 7);
    // Reaching exactly 7 s is enough for the time-out to fire and answer false.
    advance(7 * SECOND);
    EXPECT_EQ(answers, std::vector<bool>{false});
    advance(1 * SECOND);
    // The load finishes one second too late. The caller has already gone on, so the ad is not
    // shown, the pause callback is not run and no second answer follows.
    service->emit(MediationEvent::InterstitialReady);
    EXPECT_EQ(service->count("showInterstitial:gameover"), 0);
    EXPECT_EQ(startShows, 0);
    EXPECT_EQ(answers.size(), 1u);
}

// A failed load asks for the next entry of the drawn list, and the request is answered false once
// the list is used up. A failed show ends the request at once.
TEST_F(PublisherAdsTest, FailedLoadsMoveOnAlongTheDrawnList) {
    struct Case {
        json networks;
        std::vector<MediationEvent> service;
        int loads;
        std::vector<bool> answers;
    };
    // json::array is spelled out for the pair because nlohmann::json reads {{"is", "is"}} as an
    // object with the key is. With two entries, one failure leads to a second load and no answer,
    // and two failures lead to false with no third load.
    for (const Case& c : {
             Case{json::array({json::array({"is", "is"})}),
                  {MediationEvent::InterstitialLoadFailed},
                  2,
                  {}},
             Case{json::array({json::array({"is", "is"})}),
                  {MediationEvent::InterstitialLoadFailed, MediationEvent::InterstitialLoadFailed},
                  2,
                  {false}},
             Case{{{"is"}},
                  {MediationEvent::InterstitialReady, MediationEvent::InterstitialShowFailed},
                  1,
                  {false}},
         }) {
        TearDown();
        SetUp();
        ready(gameover({{"networks", c.networks}, {"interval", 0}}));
        pastFirstLaunch();
        std::vector<bool> answers;
        DIZeroroRezor::showFullscreenAd("gameover", [&](bool shown) { answers.push_back(shown); });
        for (auto e : c.service)
            service->emit(e);
        EXPECT_EQ(service->count("loadInterstitial"), c.loads) << c.networks.dump();
        EXPECT_EQ(answers, c.answers) << c.networks.dump();
    }
}

TEST_F(PublisherAdsTest, WithoutAProviderEveryRequestIsAnsweredFalse) {
    // Only the start and the configuration are done, not initAdsProvider. The request could pass
    // the pacing, so the refusal comes from the absent provider, and no time-out may be left
    // running.
    start();
    DIZeroroRezor::setRemoteConfig(gameover({{"networks", {{"is"}}}, {"interval", 0}}));
    pastFirstLaunch();
    std::vector<bool> answers;
    DIZeroroRezor::showFullscreenAd("gameover", [&](bool shown) { answers.push_back(shown); });
    EXPECT_EQ(answers, std::vector<bool>{false});
    EXPECT_EQ(timers.pending(), 0u);
}

TEST_F(PublisherAdsTest, RequestsBeforeTheConfigurationWaitAndAreReplayedOnce) {
    // The waiting requests are released both by an empty configuration and by null, which reports
    // a failed request. Otherwise a player without a connection would wait for an answer without
    // end.
    for (bool failedRequest : {false, true}) {
        TearDown();
        SetUp();
        start();
        pastFirstLaunch();
        // A strategy saved by an earlier start.
        record().set("fsadstrategy", {{"gameover", {{"networks", {{"is"}}}, {"interval", 0}}}});
        // The restart reads the record back from the store, so it has to be written first. Without
        // the saved strategy the built-in one would apply, and the replayed request would be
        // refused.
        DIZeroroRezor::saveData();
        restart();
        // Here the provider exists before the configuration arrives, the reverse of ready, so the
        // requests below are held for lack of a configuration and not of a provider.
        DIZeroroRezor::initAdsProvider();
        std::vector<bool> answers;
        DIZeroroRezor::showFullscreenAd("gameover", [&](bool shown) { answers.push_back(shown); });
        DIZeroroRezor::showNativeBannerAd(DIZeroroRezor::BANNERAD_BOTTOM_RECT);
        EXPECT_TRUE(answers.empty());
        EXPECT_FALSE(providerAsked());
        EXPECT_TRUE(DIZeroroRezor::isBannerWaiting());
        if (failedRequest)
            DIZeroroRezor::setRemoteConfig(nullptr);
        else
            DIZeroroRezor::setRemoteConfig(json::object());
        EXPECT_TRUE(providerAsked()) << failedRequest;
        EXPECT_EQ(service->count("loadBanner:bottom"), 1) << failedRequest;
        EXPECT_FALSE(DIZeroroRezor::isBannerWaiting());
        // The drawn list has a single entry, so this failure uses it up and gives the replayed
        // request its one answer.
        service->emit(MediationEvent::InterstitialLoadFailed);
        EXPECT_EQ(answers, std::vector<bool>{false});
        // A second result must find the queue empty. If the requests were still held, both counts
        // below would rise to 2.
        DIZeroroRezor::setRemoteConfig(nullptr);  // nothing waits any more
        EXPECT_EQ(service->count("loadInterstitial"), 1);
        EXPECT_EQ(service->count("loadBanner:bottom"), 1);
    }
}

// ---- rewarded ads -------------------------------------------------------------------------
struct Outcomes {
    // The table fills this by position, so the order of the fields matters: {1, 0, 0, 1} means
    // completed once and startShow once.
    int complete = 0, incomplete = 0, failed = 0, startShow = 0;
};

// The callbacks write into o by reference, so o has to live until the last event of the request
// has been emitted.
void ask(Outcomes& o, bool defaultToRegular) {
    DIZeroroRezor::showRewardedAd([&o] { ++o.complete; }, [&o] { ++o.incomplete; },
                                  [&o] { ++o.failed; }, [&o] { ++o.startShow; }, defaultToRegular);
}

// Covers the choice between a rewarded video and an interstitial, and what each outcome leaves in
// the record. With maxRewInts 2, requests at counts 0 and 1 get an interstitial that is ready, and
// the request at count 2 gets the video.
TEST_F(PublisherAdsTest, RewardedTable) {
    struct Case {
        const char* name;
        int maxRewInts;
        int rewardedCount;
        bool videoAvailable;
        bool interstitialReady;
        // Allows an interstitial when no video is available. Without it such a request fails
        // without asking the mediation, even if an interstitial is ready.
        bool defaultToRegular;
        std::vector<MediationEvent> service;
        std::vector<std::string> calls;  // asked of the mediation
        // The pause callback comes at different moments. For a video it follows the opened event,
        // so a show that fails has 0; for an interstitial it comes before the show, so a failed
        // show still has 1.
        Outcomes expected;
        // A video counts even if it cannot show or closes without its reward. An interstitial
        // counts only when it was shown, so a failed load or a failed show leaves the number as it
        // was.
        int countAfter;
        // True only when a video gave its reward in time, which then sets both saved times. An
        // interstitial shown for a reward moves neither, and a reward event that arrives after the
        // close is ignored.
        bool rewardTimesSet;
    };
    using E = MediationEvent;
    const std::vector<Case> cases = {
        {"first of maxRewInts: an interstitial stands in",
         2,
         0,
         true,
         true,
         false,
         {E::InterstitialShowSucceeded, E::InterstitialClosed},
         {"showInterstitial:rewarded"},
         {1, 0, 0, 1},
         1,
         false},
        {"second of maxRewInts",
         2,
         1,
         true,
         true,
         false,
         {E::InterstitialShowSucceeded, E::InterstitialClosed},
         {"showInterstitial:rewarded"},
         {1, 0, 0, 1},
         2,
         false},
        {"after maxRewInts: a rewarded video",
         2,
         2,
         true,
         true,
         false,
         {E::RewardedVideoOpened, E::RewardedVideoRewarded, E::RewardedVideoClosed},
         {"showRewardedVideo"},
         {1, 0, 0, 1},
         3,
         true},
        {"video closed before its reward",
         0,
         5,
         true,
         false,
         false,
         {E::RewardedVideoOpened, E::RewardedVideoClosed, E::RewardedVideoRewarded},
         {"showRewardedVideo"},
         {0, 1, 0, 1},
         6,
         false},
        {"video that cannot show",
         0,
         0,
         true,
         false,
         false,
         {E::RewardedVideoShowFailed},
         {"showRewardedVideo"},
         {0, 0, 1, 0},
         1,
         false},
        {"no video, regular allowed, the load fails",
         0,
         0,
         false,
         false,
         true,
         {E::InterstitialLoadFailed, E::InterstitialLoadFailed},
         {"loadInterstitial"},
         {0, 0, 1, 0},
         0,
         false},
        {"no video, regular allowed, shown",
         0,
         0,
         false,
         false,
         true,
         {E::InterstitialReady, E::InterstitialShowSucceeded, E::InterstitialClosed},
         {"loadInterstitial", "showInterstitial:rewarded"},
         {1, 0, 0, 1},
         1,
         false},
        {"no video, regular allowed, its show fails",
         0,
         0,
         false,
         true,
         true,
         {E::InterstitialShowFailed, E::InterstitialClosed},
         {"showInterstitial:rewarded"},
         {0, 0, 1, 1},
         0,
         false},
        {"no video, regular not allowed", 0, 0, false, true, false, {}, {}, {0, 0, 1, 0}, 0, false},
    };
    // The events are emitted in the listed order after the request. Extra ones, such as the second
    // load failure or a close after a failed show, check that each request has only one outcome.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        ready({{"maxRewInts", c.maxRewInts}});
        record().set("rewardedCount", c.rewardedCount);
        record().set("lastRewardedTime", START - DAY);
        record().set("lastFullscreenAdTime", START - DAY);
        service->rewardedAvailable = c.videoAvailable;
        service->interstitialReady = c.interstitialReady;
        // Moves the clock away from START, so that a time written during the request, START +
        // 5000, differs from the old value of a day ago.
        advance(5 * SECOND);
        Outcomes o;
        ask(o, c.defaultToRegular);
        for (auto e : c.service)
            service->emit(e);
        // Compares the whole list, so an additional load or show also fails the case.
        EXPECT_EQ(service->calls, c.calls);
        EXPECT_EQ(o.complete, c.expected.complete);
        EXPECT_EQ(o.incomplete, c.expected.incomplete);
        EXPECT_EQ(o.failed, c.expected.failed);
        EXPECT_EQ(o.startShow, c.expected.startShow);
        EXPECT_EQ(record().value("rewardedCount"), c.countAfter);
        const std::int64_t expectTime = c.rewardTimesSet ? START + 5 * SECOND : START - DAY;
        EXPECT_EQ(record().value("lastRewardedTime"), expectTime);
        EXPECT_EQ(record().value("lastFullscreenAdTime"), expectTime);
    }
}

TEST_F(PublisherAdsTest, MaxRewIntsServesTheFirstRequestsOfTheInstallation) {
    ready({{"maxRewInts", 2}});
    service->rewardedAvailable = true;
    service->interstitialReady = true;
    // The count is kept in the record from one request to the next: the requests at 0 and 1 get
    // interstitials and the one at 2 gets the video. No count is set here, so a new record has to
    // begin at zero.
    for (int i = 0; i < 3; ++i) {
        Outcomes o;
        ask(o, false);
        if (i < 2) {
            service->emit(MediationEvent::InterstitialShowSucceeded);
            service->emit(MediationEvent::InterstitialClosed);
        } else {
            service->emit(MediationEvent::RewardedVideoRewarded);
            service->emit(MediationEvent::RewardedVideoClosed);
        }
        EXPECT_EQ(o.complete, 1) << i;
    }
    EXPECT_EQ(service->count("showInterstitial:rewarded"), 2);
    EXPECT_EQ(service->count("showRewardedVideo"), 1);
}

TEST_F(PublisherAdsTest, WithoutAProviderARewardedRequestFailsOnce) {
    start();
    DIZeroroRezor::setRemoteConfig(nullptr);
    Outcomes o;
    // An interstitial is allowed here, yet the request fails because there is no provider to ask,
    // and it fails exactly once.
    ask(o, true);
    EXPECT_EQ(o.failed, 1);
    EXPECT_FALSE(DIZeroroRezor::isRewardedAdAvailable(true));
}

TEST_F(PublisherAdsTest, RewardedAvailability) {
    struct Case {
        bool video, interstitial, defaultToRegular, expected;
    };
    // A video is enough by itself. An interstitial makes the answer true only when the caller
    // accepts a regular ad in place of a video.
    for (const Case& c : {Case{true, false, false, true}, Case{false, true, false, false},
                          Case{false, true, true, true}, Case{false, false, true, false}}) {
        ready({{"maxRewInts", 5}});  // a stand-in interstitial does not count as available
        record().set("lastRewardedTime", START - SECOND);
        service->rewardedAvailable = c.video;
        service->interstitialReady = c.interstitial;
        EXPECT_EQ(DIZeroroRezor::isRewardedAdAvailable(c.defaultToRegular), c.expected)
            << c.video << c.interstitial << c.defaultToRegular;
        // Only the ads state is dropped between these cases, while the record is carried on. The
        // timers have to be set again after the reset, as in restart.
        DIZeroroRezor::resetAdsForTests();
        DIZeroroRezor::setTimersForTests(&timers);
    }
}

// ---- the banner ---------------------------------------------------------------------------
TEST_F(PublisherAdsTest, BannerTable) {
    struct Case {
        const char* name;
        // Runs after an empty configuration has been applied and the provider made, so banners are
        // allowed unless this changes it.
        std::function<void(PublisherAdsTest&)> before;
        platform::display::Rectangle rect;
        const char* expected;  // the load asked of the mediation, or null
    };
    // The rectangle decides the position on the 1920 by 1080 screen given to init: y 1000 plus
    // height 80 ends at 1080, the lower edge, and y 0 is the upper edge.
    const std::vector<Case> cases = {
        {"bottom", [](PublisherAdsTest&) {}, {0, 1000, 1920, 80}, "loadBanner:bottom"},
        {"top", [](PublisherAdsTest&) {}, {0, 0, 1920, 80}, "loadBanner:top"},
        {"paying player",
         [](PublisherAdsTest& t) { t.record().set("payinguser", true); },
         {0, 1000, 1920, 80},
         nullptr},
        {"banner ads off remotely",
         [](PublisherAdsTest&) {
             DIZeroroRezor::setRemoteConfig({{"bannerAds", 0}});
         },
         {0, 1000, 1920, 80},
         nullptr},
        {"after disableBannerAds",
         [](PublisherAdsTest&) { DIZeroroRezor::disableBannerAds(); },
         {0, 1000, 1920, 80},
         nullptr},
        {"on again by a configuration with bannerAds",
         [](PublisherAdsTest&) {
             // A configuration that names bannerAds replaces the earlier switch-off, so a new
             // request loads again.
             DIZeroroRezor::disableBannerAds();
             DIZeroroRezor::setRemoteConfig({{"bannerAds", 1}});
         },
         {0, 1000, 1920, 80},
         "loadBanner:bottom"},
        {"a later configuration without bannerAds keeps it off",
         [](PublisherAdsTest&) {
             // The counterpart of the case before: a configuration without the key says nothing
             // about banners, so the switch-off stays.
             DIZeroroRezor::disableBannerAds();
             DIZeroroRezor::setRemoteConfig(json::object());
         },
         {0, 1000, 1920, 80},
         nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        ready(json::object());
        c.before(*this);
        // The preparation may itself have called the mediation, and only the calls of the banner
        // request are to be compared.
        service->calls.clear();
        DIZeroroRezor::showNativeBannerAd(c.rect);
        if (c.expected)
            EXPECT_EQ(service->calls, std::vector<std::string>{c.expected});
        else
            EXPECT_TRUE(service->calls.empty());
    }
}

TEST_F(PublisherAdsTest, ABannerThatWaitedIsNotShownAfterDisableBannerAds) {
    start();
    DIZeroroRezor::initAdsProvider();
    DIZeroroRezor::showNativeBannerAd(DIZeroroRezor::BANNERAD_BOTTOM_RECT);
    EXPECT_TRUE(DIZeroroRezor::isBannerWaiting());
    // Switching banners off also drops the banner that waits for the configuration.
    DIZeroroRezor::disableBannerAds();
    service->calls.clear();
    // This value allows banners again, as the table above shows for a new request. A load here
    // could therefore only come from the waiting request, and it must not come back.
    DIZeroroRezor::setRemoteConfig({{"bannerAds", 1}});
    EXPECT_EQ(service->count("loadBanner:bottom"), 0);
}

TEST_F(PublisherAdsTest, APaidBuildShowsNoAds) {
    // Has to be set before ready, because the start inside it passes this object to init.
    config["paid"] = true;
    ready(gameover({{"networks", {{"is"}}}, {"interval", 0}}));
    EXPECT_FALSE(record().has("fsadstrategy")) << "fsAds is not taken while paid";
    record().set("firstlaunch", false);
    std::vector<bool> answers;
    // The placement offered above would allow this ad for an unpaid build, so the refusal comes
    // from the paid flag. The request is still answered, since a caller may be waiting for it.
    DIZeroroRezor::showFullscreenAd("gameover", [&](bool shown) { answers.push_back(shown); });
    DIZeroroRezor::showNativeBannerAd(DIZeroroRezor::BANNERAD_BOTTOM_RECT);
    EXPECT_EQ(answers, std::vector<bool>{false});
    EXPECT_TRUE(service->calls.empty());
}

// ---- the ads provider ---------------------------------------------------------------------
TEST_F(PublisherAdsTest, TheProviderIsMadeOnceAndOnlyWithAnApplicationKey) {
    struct Case {
        const char* name;
        bool supported;
        bool withKey;
        // Null means that nothing is written to the record. False is a real saved answer, a
        // refusal, and has to be passed on like any other.
        json savedConsent;
        std::vector<std::string> calls;
    };
    // The expected calls are compared in order, so a saved consent has to reach the mediation
    // before init. With no key or no support, the mediation is not called at all.
    for (const Case& c : {
             Case{"first start",
                  true,
                  true,
                  nullptr,
                  {"init", "registerAdNetwork", "setAdvertiserTrackingEnabled:true"}},
             Case{"a saved consent is passed first",
                  true,
                  true,
                  false,
                  {"setConsent:false", "init", "registerAdNetwork",
                   "setAdvertiserTrackingEnabled:true"}},
             Case{"no application key", true, false, nullptr, {}},
             Case{"no mediation on the device", false, true, nullptr, {}},
         }) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        service->supported = c.supported;
        // Removed before start, since init is what receives the configuration.
        if (!c.withKey)
            config.erase("adsProviderAppKey");
        start();
        if (!c.savedConsent.is_null())
            record().set("eabTCF", c.savedConsent);
        DIZeroroRezor::initAdsProvider();
        // The second call must add nothing to the list, because the provider already exists or
        // could not be made.
        DIZeroroRezor::initAdsProvider();
        EXPECT_EQ(service->calls, c.calls);
        EXPECT_EQ(DIZeroroRezor::adsProvider() != nullptr, !c.calls.empty());
        if (!c.calls.empty()) {
            EXPECT_EQ(service->appKey, "a1b2c3d4e");
        }
    }
}

// ---- remote configuration -----------------------------------------------------------------
TEST_F(PublisherAdsTest, AnAnnouncedUpdateGoesToTheHandlerAndStopsThere) {
    struct Case {
        json remote;
        // Holds the version and the forced flag given to the handler, or nothing when the handler
        // must not be called.
        std::optional<std::pair<int, bool>> handled;
        // Also serves as the expected number of banner loads. An announced update stops the
        // processing before both steps, so the two are 0 together or 1 together.
        int reschedules;
    };
    // Only a number above the installed 374 announces an update. forceupdate has no effect at an
    // equal version, and "375" as text is not taken as a number.
    for (const Case& c :
         {Case{{{"version", 375}, {"forceupdate", true}}, std::pair{375, true}, 0},
          Case{{{"version", 375}}, std::pair{375, false}, 0},
          Case{{{"version", 374}, {"forceupdate", true}}, std::nullopt, 1},
          Case{{{"version", "375"}}, std::nullopt, 1}, Case{json::object(), std::nullopt, 1}}) {
        TearDown();
        SetUp();
        std::optional<std::pair<int, bool>> handled;
        // Done here and not through start, because this init also takes the update handler.
        DIZeroroRezor::setStore(store);
        orrinFramework::device::NativeScreen screen{1920, 1080};
        DIZeroroRezor::init(&screen, &config, [&](std::int32_t v, bool forced) {
            handled = {v, forced};
        });
        DIZeroroRezor::initAdsProvider();
        // Asked before the configuration arrives, so it waits and shows whether the processing got
        // as far as the replay.
        DIZeroroRezor::showNativeBannerAd(DIZeroroRezor::BANNERAD_BOTTOM_RECT);
        service->calls.clear();
        DIZeroroRezor::setRemoteConfig(c.remote);
        EXPECT_EQ(handled, c.handled) << c.remote.dump();
        // The counter is static and compared as an absolute number, so the reset between cases has
        // to bring it back to zero.
        EXPECT_EQ(DIZeroroRezor::comeBackReschedules, c.reschedules) << c.remote.dump();
        EXPECT_EQ(service->count("loadBanner:bottom"), c.reschedules) << "waiting banner replayed";
        // The configuration counts as received even when an update stopped the rest, so later
        // requests do not wait.
        EXPECT_TRUE(DIZeroroRezor::isAdConfigReady());
    }
}

TEST_F(PublisherAdsTest, KeysKeptClearedAndStored) {
    start();
    // Sends settings in mixed types to see how each is taken. The text "374" matches the installed
    // version here, whereas version and levelsVersion are accepted only as numbers.
    DIZeroroRezor::setRemoteConfig({{"gamedata", {{"specialofferstest", true}}},
                                    {"iapsale", {{"product", "gfl_bomb3_sale"}}},
                                    {"iappush", json::array({{{"start", 1}}})},
                                    {"reviewVersion", "374"},
                                    {"fullscreenAds", 0},
                                    {"maxRewInts", 2.7},
                                    {"consentVersion", "1.10"},
                                    {"promoGames", {"a", "b"}},
                                    {"promoIDs", {"x", "y"}},
                                    {"ppDate", 20270101}});
    // The sale is stored with allusers set to true although the configuration did not send it,
    // while the game data and the push sales are stored unchanged.
    EXPECT_EQ(DIZeroroRezor::getGameData(), json({{"specialofferstest", true}}));
    EXPECT_EQ(record().value("iapsaledata"),
              json({{"product", "gfl_bomb3_sale"}, {"allusers", true}}));
    EXPECT_EQ(record().value("iappushdata"), json::array({{{"start", 1}}}));
    EXPECT_TRUE(DIZeroroRezor::showHiddenIAPs());
    EXPECT_EQ(DIZeroroRezor::fullscreenAdStrategy(), 0);
    EXPECT_EQ(DIZeroroRezor::maxRewInts(), 2) << "an integer setting loses its fraction";
    EXPECT_EQ(DIZeroroRezor::consentVersion, "1.10");
    EXPECT_EQ(DIZeroroRezor::promoGames(), (std::vector<std::string>{"a", "b"}));
    EXPECT_EQ(record().value("ppDate"), 20270101);
    EXPECT_EQ(DIZeroroRezor::policyUpdateRequests, 0) << "the policy is not accepted yet";

    // A later configuration lacking keys: the deal, push sales and review flag are cleared, the
    // rest kept.
    record().set("pptosAccepted", true);
    // The accepted date is lower than the ppDate sent next, 20270102, so exactly one policy update
    // is requested. Before acceptance the same kind of difference asked for nothing.
    record().set("ppAcceptedDate", 20260101);
    DIZeroroRezor::setRemoteConfig({{"reviewVersion", 373}, {"ppDate", 20270102}});
    EXPECT_FALSE(DIZeroroRezor::showHiddenIAPs());
    EXPECT_TRUE(record().value("iapsaledata").is_null());
    EXPECT_TRUE(record().value("iappushdata").is_null());
    EXPECT_EQ(DIZeroroRezor::fullscreenAdStrategy(), 0);
    EXPECT_EQ(DIZeroroRezor::maxRewInts(), 2);
    EXPECT_EQ(DIZeroroRezor::getGameData(), json({{"specialofferstest", true}}));
    EXPECT_EQ(DIZeroroRezor::policyUpdateRequests, 1);
    // Without a ppDate there is nothing to compare, so the number of policy requests stays at 1
    // even though the accepted date is still the older one.
    DIZeroroRezor::setRemoteConfig(json::object());
    EXPECT_FALSE(DIZeroroRezor::showHiddenIAPs());
    EXPECT_EQ(DIZeroroRezor::policyUpdateRequests, 1);
}

TEST_F(PublisherAdsTest, TheSavedPlacementStrategySurvivesARestart) {
    const json fsAds = {{"gameover", {{"networks", {{"is"}}}, {"interval", 30}}}};
    start();
    // Before any configuration the built-in strategy applies. Its value differs from the one sent
    // below, so the last check cannot pass by falling back to it.
    EXPECT_EQ(DIZeroroRezor::fsAdStrategy()["gameover"]["networks"], json({{"en"}}));
    // saveData is not called in this test, so applying the configuration has to be enough to keep
    // the strategy.
    DIZeroroRezor::setRemoteConfig({{"fsAds", fsAds}});
    restart();
    // The strategy is kept across a start, but the fact that a configuration arrived is not, so
    // new requests wait again.
    EXPECT_FALSE(DIZeroroRezor::isAdConfigReady());
    EXPECT_EQ(DIZeroroRezor::fsAdStrategy(), fsAds);
}

TEST_F(PublisherAdsTest, ANewerLevelFileIsStartedOnlyWhenAboveTheSavedVersion) {
    struct Case {
        json levelsVersion;
        bool cache;
        std::optional<std::int32_t> started;
    };
    // With the installed version 374 and a new record, 3740 is not above the saved level version
    // and 3741 is. The same 3741 starts nothing when caching is off or when it comes as text.
    for (const Case& c : {Case{3741, true, 3741}, Case{3740, true, std::nullopt},
                          Case{3741, false, std::nullopt}, Case{"3741", true, std::nullopt}}) {
        TearDown();
        SetUp();
        config["cachelevelsxml"] = c.cache;
        start();
        std::optional<std::int32_t> started;
        // Installed before the configuration is applied, because the download is started while it
        // is being processed.
        DIZeroroRezor::setLevelsDownloader([&](std::int32_t v) { started = v; });
        DIZeroroRezor::setRemoteConfig({{"levelsVersion", c.levelsVersion}});
        EXPECT_EQ(started, c.started) << c.levelsVersion.dump() << c.cache;
        // Follows the downloader: it holds the version that was started and stays empty when none
        // was.
        EXPECT_EQ(DIZeroroRezor::nextLevelsVersion(), c.started);
    }
}

}  // namespace
