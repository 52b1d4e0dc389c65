/*
 * Drives a simulated ad service that shows interstitials and rewarded videos as cards and banners
 * as strips on a stage, following a script of delays and failures. The fixture supplies the
 * service's overlay, scheduler, stage size and banner height, and collects the events it listens
 * for as text in one list. Delayed answers arrive only when a test advances the manual clock,
 * which lets it look just before and just after the due time. Button taps are injected into the
 * stage as touches. Saved state, script and request log lie in a temporary folder, through which a
 * later service can read what an earlier one stored.
 */
#include "platform/ads/DesktopAdMediation.h"

#include <fstream>
#include <map>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "platform/ads/AdCard.h"
#include "platform/display/Sprite.h"
#include "platform/display/Stage.h"
#include "support/device/TempFolder.h"

namespace {

using platform::ads::AdCard;
using platform::ads::BannerEdge;
using platform::ads::DesktopAdMediation;
using platform::ads::MediationEvent;

// Delayed calls run when the test moves time on.
class ManualScheduler {
public:
    // Delays count from the scheduler's own time, so a call is stored under the absolute moment at
    // which it falls due.
    void schedule(double seconds, std::function<void()> call) {
        _pending.emplace(_now + seconds, std::move(call));
    }
    // Runs what is due up to and including the new time, earliest first. advance(0) therefore runs
    // calls scheduled without delay. Calls scheduled by a running call join in if they are due in
    // time: from 0, advance(5) runs a call at 2 and also one it schedules for 2 seconds later, at
    // 4.
    void advance(double seconds) {
        const double until = _now + seconds;
        while (!_pending.empty() && _pending.begin()->first <= until) {
            auto it = _pending.begin();
            // Time stands at the call's own due moment while it runs, so any delay it asks for
            // counts from there and not from the end of the advance.
            _now = it->first;
            // The call is moved out and its entry erased before it runs, because it may schedule
            // further calls and so change the map, and it must not be found again.
            auto call = std::move(it->second);
            _pending.erase(it);
            call();
        }
        // Time reaches the target even when nothing was due, so that later delays start from
        // there.
        _now = until;
    }

private:
    double _now = 0;
    // A multimap keeps several calls due at the same moment and runs them in the order they were
    // added.
    std::multimap<double, std::function<void()>> _pending;
};

class DesktopAdMediationTest : public ::testing::Test {
protected:
    static constexpr double W = 800, H = 600, BANNER = 50;

    // Builds a new service on the fixture's folder, overlay and clock. The scheduler and listeners
    // hold a pointer to the fixture, so a service must not be used after it. The event list is
    // shared by all services of a test, which is why tests that loop over cases clear it.
    std::shared_ptr<DesktopAdMediation> make() {
        DesktopAdMediation::Host host;
        host.overlay = overlay;
        host.schedule = [this](double s, std::function<void()> f) {
            clock.schedule(s, std::move(f));
        };
        host.stageSize = [] { return platform::display::Point{W, H}; };
        host.bannerHeight = [] { return BANNER; };
        auto m = std::make_shared<DesktopAdMediation>(folder.path(), host);
        // The listener captures e by value, since the loop variable is gone by the time an event
        // fires.
        for (auto e :
             {MediationEvent::InterstitialReady, MediationEvent::InterstitialLoadFailed,
              MediationEvent::InterstitialShowSucceeded, MediationEvent::InterstitialOpened,
              MediationEvent::InterstitialClosed, MediationEvent::InterstitialShowFailed,
              MediationEvent::RewardedVideoOpened, MediationEvent::RewardedVideoRewarded,
              MediationEvent::RewardedVideoClosed, MediationEvent::RewardedVideoShowFailed,
              MediationEvent::BannerLoaded, MediationEvent::BannerLoadFailed})
            m->addListener(e, [this, e] { events.push_back(platform::ads::eventName(e)); });
        return m;
    }
    // Tests call this before make(), because a fresh service must already reflect the files in its
    // first answers.
    void writeFile(const std::string& name, const std::string& text) {
        std::filesystem::create_directories(folder.path() / "ads");
        std::ofstream(folder.path() / "ads" / name) << text;
    }
    // A press and release at a point of the stage.
    void tapStage(double x, double y) {
        // Press and release are processed in separate steps, so the target sees a began phase
        // before the ended one.
        stage->injectTouch(platform::display::TouchPhase::Began, x, y);
        stage->processTouches();
        stage->injectTouch(platform::display::TouchPhase::Ended, x, y);
        stage->processTouches();
    }
    void tapButton(const std::shared_ptr<platform::display::Sprite>& button) {
        // The bounds are taken in stage coordinates, the same ones the injected touches use, and
        // the tap goes to their centre.
        auto r = button->getBounds(stage.get());
        tapStage(r.x + r.width / 2, r.y + r.height / 2);
    }

    support::device::TempFolder folder;
    ManualScheduler clock;
    // Must stay declared before overlay: members are initialised in declaration order, and
    // overlay's initialiser adds itself to this stage.
    std::shared_ptr<platform::display::Stage> stage = platform::display::Stage::create(W, H);
    std::shared_ptr<platform::display::Sprite> overlay = [this] {
        auto s = platform::display::Sprite::create();
        stage->addChild(s);
        return s;
    }();
    std::vector<std::string> events;
};

TEST_F(DesktopAdMediationTest, InterstitialLoadsFollowTheScript) {
    struct Case {
        const char* name;
        double loadSeconds;
        bool fails;
        const char* expected;
    };
    for (const Case& c : {Case{"quick", 0.5, false, "interstitialReady"},
                          Case{"slow", 5.0, false, "interstitialReady"},
                          Case{"failing", 1.0, true, "interstitialLoadFailed"}}) {
        SCOPED_TRACE(c.name);
        events.clear();
        auto m = make();
        DesktopAdMediation::Script s;
        s.interstitialLoadSeconds = c.loadSeconds;
        s.interstitialLoadFails = c.fails;
        m->setScript(s);
        m->loadInterstitial();
        // Stops a hundredth of a second short of the delay; the next step of 0.02 ends a hundredth
        // past it.
        clock.advance(c.loadSeconds - 0.01);
        EXPECT_TRUE(events.empty()) << "answered before its delay";
        clock.advance(0.02);
        EXPECT_EQ(events, std::vector<std::string>{c.expected});
        EXPECT_EQ(m->isInterstitialReady(), !c.fails);
    }
}

TEST_F(DesktopAdMediationTest, AnInterstitialShowsAsACardUntilItsCloseButtonIsTapped) {
    auto m = make();
    m->loadInterstitial();
    clock.advance(2);
    // Drops the ready event, so that the exact comparison below covers the showing alone.
    events.clear();
    m->showInterstitial("gameover");
    ASSERT_NE(m->currentCard(), nullptr);
    EXPECT_EQ(m->currentCard()->parent(), overlay.get());
    EXPECT_EQ(m->currentCard()->rewardButton(), nullptr);
    // Both events arrive inside showInterstitial, without the clock moving, and opened comes
    // before succeeded.
    EXPECT_EQ(events,
              (std::vector<std::string>{"interstitialOpened", "interstitialShowSucceeded"}));
    EXPECT_FALSE(m->isInterstitialReady()) << "a shown interstitial is used up";

    tapStage(5, 5);  // the backdrop takes the tap and nothing happens
    EXPECT_NE(m->currentCard(), nullptr);
    tapButton(m->currentCard()->closeButton());
    // Closing takes effect within the tap: the card is gone and the overlay empty without any
    // advance.
    EXPECT_EQ(m->currentCard(), nullptr);
    EXPECT_EQ(overlay->numChildren(), 0);
    EXPECT_EQ(events.back(), "interstitialClosed");
}

TEST_F(DesktopAdMediationTest, ShowingWithoutALoadedInterstitialFails) {
    struct Case {
        const char* name;
        bool loaded;
        bool showFails;
    };
    // Both ways to fail must look alike to the caller: no interstitial loaded, and one loaded
    // whose showing is scripted to fail.
    for (const Case& c : {Case{"nothing loaded", false, false}, Case{"show fails", true, true}}) {
        SCOPED_TRACE(c.name);
        events.clear();
        auto m = make();
        DesktopAdMediation::Script s;
        s.interstitialShowFails = c.showFails;
        m->setScript(s);
        if (c.loaded) {
            m->loadInterstitial();
            // Advancing by exactly the delay is enough, since calls due at the target time are
            // included.
            clock.advance(s.interstitialLoadSeconds);
            ASSERT_TRUE(m->isInterstitialReady());
            events.clear();
        }
        m->showInterstitial("gameover");
        EXPECT_TRUE(events.empty()) << "answered between frames, not inside the call";
        // The failure was scheduled with no delay, so a zero step delivers it.
        clock.advance(0);
        EXPECT_EQ(events, std::vector<std::string>{"interstitialShowFailed"});
        EXPECT_EQ(m->currentCard(), nullptr);
    }
}

TEST_F(DesktopAdMediationTest, RewardedVideoOutcomesByButton) {
    struct Case {
        const char* name;
        bool reward;
        std::vector<std::string> expected;
    };
    for (const Case& c :
         {Case{"played to the end",
               true,
               {"rewardedVideoOpened", "rewardedVideoRewarded", "rewardedVideoClosed"}},
          Case{"closed early", false, {"rewardedVideoOpened", "rewardedVideoClosed"}}}) {
        SCOPED_TRACE(c.name);
        events.clear();
        auto m = make();
        ASSERT_TRUE(m->isRewardedVideoAvailable());
        m->showRewardedVideo();
        ASSERT_NE(m->currentCard(), nullptr);
        ASSERT_NE(m->currentCard()->rewardButton(), nullptr);
        // Either button ends the video, but only the reward button adds the rewarded event, and it
        // falls between opened and closed.
        tapButton(c.reward ? m->currentCard()->rewardButton() : m->currentCard()->closeButton());
        EXPECT_EQ(events, c.expected);
        EXPECT_EQ(m->currentCard(), nullptr);
        EXPECT_FALSE(m->isRewardedVideoAvailable()) << "the next video is still on its way";
        // Showing a video uses it up, and the next becomes available once the reload delay has
        // passed.
        clock.advance(m->script().rewardedReloadSeconds);
        EXPECT_TRUE(m->isRewardedVideoAvailable());
    }
}

TEST_F(DesktopAdMediationTest, RewardedVideoFailsWhenUnavailableOrScriptedToFail) {
    // Variant 0 sets rewardedAvailable to false and variant 1 sets rewardedShowFails to true; the
    // conditional below picks the field and the comparison supplies its value. Both must end in
    // the same failure event and no card.
    for (int variant = 0; variant < 2; ++variant) {
        events.clear();
        auto m = make();
        DesktopAdMediation::Script s;
        (variant == 0 ? s.rewardedAvailable : s.rewardedShowFails) = variant == 1;
        m->setScript(s);
        m->showRewardedVideo();
        clock.advance(0);
        EXPECT_EQ(events, std::vector<std::string>{"rewardedVideoShowFailed"}) << variant;
        EXPECT_EQ(m->currentCard(), nullptr);
    }
}

TEST_F(DesktopAdMediationTest, UnattendedCardsCloseByThemselves) {
    struct Case {
        bool autoReward;
        const char* last;
        bool rewarded;
    };
    for (const Case& c :
         {Case{true, "rewardedVideoClosed", true}, Case{false, "rewardedVideoClosed", false}}) {
        events.clear();
        auto m = make();
        DesktopAdMediation::Script s;
        s.autoCloseSeconds = 3;
        s.autoReward = c.autoReward;
        m->setScript(s);
        m->showRewardedVideo();
        // With closing set at 3 seconds the card must still stand at 2.9 and be gone at 3.1.
        clock.advance(2.9);
        EXPECT_NE(m->currentCard(), nullptr);
        clock.advance(0.2);
        EXPECT_EQ(m->currentCard(), nullptr);
        EXPECT_EQ(events.back(), c.last);
        const bool gotReward =
            std::find(events.begin(), events.end(), "rewardedVideoRewarded") != events.end();
        // The closed event comes last in both cases, so the reward has to be looked for in the
        // whole list.
        EXPECT_EQ(gotReward, c.rewarded);
    }
}

TEST_F(DesktopAdMediationTest, TheBannerStripsAtEitherEdge) {
    struct Case {
        BannerEdge edge;
        double y;
    };
    for (const Case& c : {Case{BannerEdge::Bottom, H - BANNER}, Case{BannerEdge::Top, 0}}) {
        events.clear();
        auto m = make();
        m->loadBanner(c.edge);
        // The load has been requested but not answered, so this call creates no strip; the test
        // asks again after bannerLoaded.
        m->displayBanner();
        EXPECT_EQ(m->bannerStrip(), nullptr) << "nothing to display before the load";
        clock.advance(m->script().bannerLoadSeconds);
        EXPECT_EQ(events, std::vector<std::string>{"bannerLoaded"});
        m->displayBanner();
        ASSERT_NE(m->bannerStrip(), nullptr);
        EXPECT_EQ(m->bannerStrip()->parent(), overlay.get());
        // The strip's top edge is checked: 600 - 50 = 550 for the bottom banner and 0 for the top
        // one.
        EXPECT_DOUBLE_EQ(m->bannerStrip()->y(), c.y);
        EXPECT_DOUBLE_EQ(m->bannerStrip()->height(), BANNER);
        // Hiding takes the strip off the overlay but keeps it, whereas destroying lets go of it
        // altogether.
        m->hideBanner();
        EXPECT_EQ(m->bannerStrip()->parent(), nullptr);
        m->destroyBanner();
        EXPECT_EQ(m->bannerStrip(), nullptr);
    }
}

TEST_F(DesktopAdMediationTest, ABannerDestroyedWhileLoadingNeverArrives) {
    auto m = make();
    m->loadBanner(BannerEdge::Bottom);
    m->destroyBanner();
    // The failing load further down answers within the same five seconds with its delay left at
    // the default, so the silence here comes from destroying the banner.
    clock.advance(5);
    EXPECT_TRUE(events.empty());
    DesktopAdMediation::Script s;
    s.bannerLoadFails = true;
    m->setScript(s);
    m->loadBanner(BannerEdge::Bottom);
    clock.advance(5);
    EXPECT_EQ(events, std::vector<std::string>{"bannerLoadFailed"});
    // After a failed load there is nothing to display, and asking for it creates no strip.
    m->displayBanner();
    EXPECT_EQ(m->bannerStrip(), nullptr);
}

TEST_F(DesktopAdMediationTest, ConsentAndTrackingSurviveARestart) {
    {
        // The inner block ends this service before the next is made, so what the second one knows
        // can only have come from the folder.
        auto m = make();
        EXPECT_FALSE(m->consent().has_value());
        m->setConsent(false);
        std::string answer;
        m->requestTrackingAuthorisation([&](const std::string& a) { answer = a; });
        // The tracking answer goes through the scheduler, so the callback has run only after this
        // step.
        clock.advance(0);
        EXPECT_EQ(answer, "authorised");
    }
    auto again = make();
    // A stored refusal must differ from no answer at all: the optional holds a value, and that
    // value is false.
    ASSERT_TRUE(again->consent().has_value());
    EXPECT_FALSE(*again->consent());
    EXPECT_EQ(again->trackingAuthorisationStatus(), "authorised");
}

TEST_F(DesktopAdMediationTest, DamagedFilesLeaveTheDefaults) {
    struct Case {
        const char* name;
        std::string state;
        std::string script;
    };
    // The oversized text is blanks followed by a valid empty object, so its length alone is the
    // reason to refuse it. The nested brackets are valid JSON too, and the wrong kinds parse well
    // but hold text, numbers or null where another type is expected.
    for (const Case& c :
         {Case{"not JSON", "{consent", "[1,"},
          Case{"wrong kinds", R"({"consent":"yes","tracking":"maybe"})",
               R"({"interstitialLoaded":1,"bannerLoadSeconds":"soon","rewardedAvailable":null})"},
          Case{"too large", std::string(DesktopAdMediation::MAX_FILE_BYTES + 10, ' ') + "{}",
               std::string(DesktopAdMediation::MAX_FILE_BYTES + 10, ' ') + "{}"},
          Case{"too deep", std::string(40, '[') + std::string(40, ']'),
               std::string(40, '[') + std::string(40, ']')}}) {
        SCOPED_TRACE(c.name);
        writeFile(DesktopAdMediation::STATE_FILE, c.state);
        writeFile(DesktopAdMediation::SCRIPT_FILE, c.script);
        auto m = make();
        // Comparing with a fresh Script instead of fixed numbers keeps the test valid when a
        // default changes.
        const DesktopAdMediation::Script defaults;
        EXPECT_FALSE(m->consent().has_value());
        EXPECT_EQ(m->trackingAuthorisationStatus(), "not_determined");
        EXPECT_EQ(m->isInterstitialReady(), defaults.interstitialLoaded);
        EXPECT_EQ(m->script().bannerLoadSeconds, defaults.bannerLoadSeconds);
        EXPECT_EQ(m->isRewardedVideoAvailable(), defaults.rewardedAvailable);
    }
}

TEST_F(DesktopAdMediationTest, AScriptFileDrivesTheService) {
    writeFile(DesktopAdMediation::SCRIPT_FILE,
              R"({"interstitialLoaded":true,"rewardedAvailable":false,"bannerLoadSeconds":1e9,
                  "autoCloseSeconds":2})");
    // The script is read on construction, so an interstitial is ready without any load call. The
    // two seconds for closing lie within the limit and are kept, unlike the banner's 1e9.
    auto m = make();
    EXPECT_TRUE(m->isInterstitialReady());
    EXPECT_FALSE(m->isRewardedVideoAvailable());
    EXPECT_EQ(m->script().bannerLoadSeconds, DesktopAdMediation::MAX_DELAY_SECONDS)
        << "an endless delay is cut short";
    EXPECT_EQ(m->script().autoCloseSeconds, 2);
}

TEST_F(DesktopAdMediationTest, EveryCallIsLoggedAsARequest) {
    auto m = make();
    m->init("a1b2c3d4e", {"banner", "interstitial"});
    m->loadInterstitial();
    m->setConsent(true);
    // The log is read while the service is still alive, so each request must have reached the file
    // by the time its call returns.
    std::ifstream in(folder.path() / "ads" / DesktopAdMediation::REQUEST_LOG);
    std::vector<std::string> calls;
    std::string all, line;
    while (std::getline(in, line)) {
        all += line;
        // Each line is a JSON object of its own, so it is parsed by itself; the file as a whole is
        // not one document.
        calls.push_back(nlohmann::json::parse(line).at("call").get<std::string>());
    }
    EXPECT_EQ(calls, (std::vector<std::string>{"init", "loadInterstitial", "setConsent"}));
    EXPECT_EQ(all.find("a1b2c3d4e"), std::string::npos)
        << "the application key stays out of the log";
}

}  // namespace
