/*
 * Tests how the ads provider turns the mediation service's callbacks into its own events. A fake
 * service records the calls made to it and emits answers on demand, while the fixture collects the
 * names the provider raises, in order. The common thread is that one request gets one outcome:
 * once an answer has settled it, later callbacks for that request must raise nothing. The last
 * test checks that a destroyed provider leaves no callbacks behind on the service, which outlives
 * it.
 */
#include "ads/IronSourceAdsProvider.h"

#include <gtest/gtest.h>

#include "ads/AdsProviderEventType.h"
#include "support/ads/FakeAdMediation.h"

namespace {

using ads::AdsProviderEventType;
using platform::ads::MediationEvent;

class IronSourceAdsProviderTest : public ::testing::Test {
protected:
    void SetUp() override {
        // One listener per event name appends that name to the shared list, so a test can compare
        // both what was raised and in which order. The name is captured by value because the loop
        // variable is gone when the event arrives.
        for (const char* name :
             {AdsProviderEventType::INTERSTITIAL_SHOWN, AdsProviderEventType::INTERSTITIAL_CLOSED,
              AdsProviderEventType::INTERSTITIAL_READY_TO_SHOW,
              AdsProviderEventType::INTERSTITIAL_FAILED,
              AdsProviderEventType::INTERSTITIAL_SHOW_FAILED,
              AdsProviderEventType::REWARDED_VIDEO_REWARDED,
              AdsProviderEventType::REWARDED_VIDEO_CANCELED,
              AdsProviderEventType::REWARDED_VIDEO_FAILED,
              AdsProviderEventType::REWARDED_VIDEO_START_SHOW})
            provider->addEventListener(
                name, [this, name](platform::display::Event&) { events.push_back(name); });
    }

    // Has to stay above the provider: members are initialised in declaration order, and the
    // provider is built from this pointer.
    std::shared_ptr<support::ads::FakeAdMediation> service =
        std::make_shared<support::ads::FakeAdMediation>();
    std::shared_ptr<ads::IronSourceAdsProvider> provider =
        std::make_shared<ads::IronSourceAdsProvider>(service);
    std::vector<std::string> events;
};

TEST_F(IronSourceAdsProviderTest, InitStartsTheThreeAdUnitsAtOnce) {
    EXPECT_FALSE(provider->initialized());
    provider->init("a1b2c3d4e");
    EXPECT_TRUE(provider->initialized());
    EXPECT_EQ(service->appKey, "a1b2c3d4e");
    EXPECT_EQ(service->adUnits,
              (std::vector<std::string>{"banner", "interstitial", "rewardedvideo"}));
}

TEST_F(IronSourceAdsProviderTest, ALoadedInterstitialIsAnnouncedInsideTheCall) {
    service->interstitialReady = true;
    // The listener copies this flag when it runs. As the flag is cleared right after
    // startShowInterstitial returns, announcedInside becomes true only if the event came
    // synchronously, before the return.
    bool insideCall = true;
    bool announcedInside = false;
    provider->addEventListener(AdsProviderEventType::INTERSTITIAL_READY_TO_SHOW,
                               [&](platform::display::Event&) { announcedInside = insideCall; });
    provider->startShowInterstitial("gameover");
    insideCall = false;
    EXPECT_TRUE(announcedInside);
    // An interstitial that is ready already is announced without asking the service to load
    // another.
    EXPECT_EQ(service->count("loadInterstitial"), 0);
    provider->showInterstitial();
    // showInterstitial takes no argument; the placement passed to startShowInterstitial is
    // remembered and used here.
    EXPECT_EQ(service->calls.back(), "showInterstitial:gameover");
}

TEST_F(IronSourceAdsProviderTest, InterstitialLoadOutcomes) {
    struct Case {
        MediationEvent answer;
        const char* raised;
    };
    for (const Case& c : {Case{MediationEvent::InterstitialReady, "interstitial_start_show"},
                          Case{MediationEvent::InterstitialLoadFailed, "interstitial_failed"}}) {
        events.clear();
        provider->startShowInterstitial("gameover");
        EXPECT_EQ(service->calls.back(), "loadInterstitial");
        // Asking for a load raises nothing by itself; the outcome is announced when the service
        // answers.
        EXPECT_TRUE(events.empty());
        service->emit(c.answer);
        EXPECT_EQ(events, std::vector<std::string>{c.raised});
        // Both load callbacks are let go after the first answer.
        EXPECT_EQ(service->listenerCount(MediationEvent::InterstitialReady), 0u);
        EXPECT_EQ(service->listenerCount(MediationEvent::InterstitialLoadFailed), 0u);
        // A late ready after the request was settled must not raise a second event, so the count
        // stays at one for both outcomes.
        service->emit(MediationEvent::InterstitialReady);
        EXPECT_EQ(events.size(), 1u);
    }
}

TEST_F(IronSourceAdsProviderTest, InterstitialShowEvents) {
    provider->showInterstitial();
    service->emit(MediationEvent::InterstitialOpened);
    service->emit(MediationEvent::InterstitialShowSucceeded);
    service->emit(MediationEvent::InterstitialShowSucceeded);  // listened to once
    service->emit(MediationEvent::InterstitialClosed);
    // Four service events give two raised ones: the opening and the two successes together count
    // as a single interstitial_shown, and the close adds the second.
    EXPECT_EQ(events,
              (std::vector<std::string>{"interstitial_shown", "interstitial_closed_by_user"}));
    events.clear();
    provider->showInterstitial();
    service->emit(MediationEvent::InterstitialShowFailed);
    EXPECT_EQ(events, std::vector<std::string>{"interstitial_show_failed"});
}

TEST_F(IronSourceAdsProviderTest, RewardedVideoOutcomes) {
    struct Case {
        const char* name;
        // Has the same name as the fixture's fake service but holds the callbacks to emit. In the
        // loop c.service is this list, while the plain service is still the fake.
        std::vector<MediationEvent> service;
        std::vector<std::string> raised;
    };
    // The first of reward, close or show failure settles the outcome, and what follows is ignored.
    // In the second row the close comes first, so the video counts as canceled and the late reward
    // raises nothing. The start event comes from the opened callback, so the rows without it do
    // not expect one.
    for (const Case& c : {
             Case{"rewarded, then closed",
                  {MediationEvent::RewardedVideoOpened, MediationEvent::RewardedVideoRewarded,
                   MediationEvent::RewardedVideoClosed},
                  {"rewarded_video_start_show", "rewarded_video_rewarded"}},
             Case{"closed before the reward arrived",
                  {MediationEvent::RewardedVideoOpened, MediationEvent::RewardedVideoClosed,
                   MediationEvent::RewardedVideoRewarded},
                  {"rewarded_video_start_show", "rewarded_video_canceled"}},
             Case{"show failed",
                  {MediationEvent::RewardedVideoShowFailed, MediationEvent::RewardedVideoClosed},
                  {"rewarded_video_failed"}},
             Case{"failure after the reward is not raised",
                  {MediationEvent::RewardedVideoRewarded, MediationEvent::RewardedVideoShowFailed,
                   MediationEvent::RewardedVideoClosed},
                  {"rewarded_video_rewarded"}},
         }) {
        SCOPED_TRACE(c.name);
        events.clear();
        // The same provider serves all rows, so each new show must also forget the outcome settled
        // in the row before.
        provider->showRewardedVideo();
        for (auto e : c.service)
            service->emit(e);
        EXPECT_EQ(events, c.raised);
    }
}

TEST_F(IronSourceAdsProviderTest, BannerLoadsAtItsEdgeAndShowsOnlyWhenLoaded) {
    struct Case {
        const char* position;
        const char* load;
        MediationEvent answer;
        bool displayed;
    };
    // Any position other than top loads at the bottom, which the middle row covers. A failed load
    // leads to no display.
    for (const Case& c :
         {Case{"top", "loadBanner:top", MediationEvent::BannerLoaded, true},
          Case{"bottom", "loadBanner:bottom", MediationEvent::BannerLoaded, true},
          Case{"middle", "loadBanner:bottom", MediationEvent::BannerLoaded, true},
          Case{"bottom", "loadBanner:bottom", MediationEvent::BannerLoadFailed, false}}) {
        service->calls.clear();
        provider->showBanner(c.position);
        EXPECT_EQ(service->calls, std::vector<std::string>{c.load});
        service->emit(c.answer);
        // In the failed row this also shows that a success arriving after the failure does not
        // bring the banner up.
        service->emit(MediationEvent::BannerLoaded);  // a second load answer is not listened to
        EXPECT_EQ(service->count("displayBanner"), c.displayed ? 1 : 0) << c.position;
    }
    service->calls.clear();
    provider->hideBanner();
    // The order matters to the check: the banner is hidden first and then destroyed.
    EXPECT_EQ(service->calls, (std::vector<std::string>{"hideBanner", "destroyBanner"}));
}

TEST_F(IronSourceAdsProviderTest, AuthorisationIsAskedOnlyWhileUndetermined) {
    for (const char* status : {"not_determined", "authorised", "denied"}) {
        service->calls.clear();
        service->tracking = status;
        int answers = 0;
        provider->requestAuthorisation([&](const std::string&) { ++answers; });
        const bool asked = std::string(status) == "not_determined";
        EXPECT_EQ(service->count("requestTrackingAuthorisation"), asked ? 1 : 0) << status;
        // With the status already decided, the callback is not called at all, so a caller must not
        // wait for it before going on.
        EXPECT_EQ(answers, asked ? 1 : 0) << status;
    }
}

TEST_F(IronSourceAdsProviderTest, TheProviderLetsGoOfTheServiceWhenDestroyed) {
    provider->startShowInterstitial("gameover");
    provider->showRewardedVideo();
    EXPECT_GT(service->listenerCount(MediationEvent::InterstitialReady), 0u);
    // Drops the fixture's reference, which ends the provider. A callback left on the service would
    // then point at a freed object, hence the zero counts and the emit below.
    provider.reset();
    for (auto e : {MediationEvent::InterstitialReady, MediationEvent::RewardedVideoOpened,
                   MediationEvent::RewardedVideoClosed})
        EXPECT_EQ(service->listenerCount(e), 0u);
    service->emit(MediationEvent::InterstitialReady);  // nothing left to call
}

}  // namespace
