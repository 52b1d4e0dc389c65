/*
 * Takes the privacy flow from the region check through the consent page to the start of ads, with
 * fakes for the server connection, the publisher, the network and the web view. The manager asks
 * the publisher whether an answer exists, opens a page when one is needed, and reports the end
 * through one of two events: consent closed, after which ads may start, or no internet connection.
 * The fakes keep their state in public fields, which tests set before a call and read after it.
 * Several tests are tables that rebuild the whole fixture for each row.
 */
#include <gtest/gtest.h>

#include "orrinFramework/managers/ConsentManager.h"
#include "orrinFramework/managers/DeviceNetworkManager.h"
#include "orrinFramework/managers/PrivacyManager.h"
#include "orrinFramework/motion/MainJuggler.h"
#include "orrinFramework/platforms/AndroidBackButton.h"
#include "platform/core/ServiceContext.h"
#include "platform/tween/Juggler.h"
#include "support/webview/FakeWebView.h"

namespace {

using orrinFramework::managers::ConsentManager;
using orrinFramework::managers::DeviceNetworkManager;
using orrinFramework::managers::PrivacyManager;
using orrinFramework::util::EventSender;

// Stands in for the game's connection. The region flags are written by the manager and read back
// by the tests, and the ids event is dispatched by hand.
class Connector final : public orrinFramework::interfaces::IProjectAPIConnector {
public:
    bool responsive = true, checked = false, inside = true, registered = true;
    int playerUpdates = 0;
    EventSender ids, screens;
    bool isAppResponsive() const override { return responsive; }
    std::string serverURL() const override { return "http://127.0.0.1:1337"; }
    std::string playerId() const override { return "p1"; }
    void updatePlayer() override { ++playerUpdates; }
    void updateDevice() override {}
    void saveData() override {}
    bool checkedForGDPR() const override { return checked; }
    void setCheckedForGDPR(bool v) override { checked = v; }
    bool isATTAsked() const override { return false; }
    void setIsATTAsked(bool) override {}
    bool isInsideGDPR() const override { return inside; }
    void setIsInsideGDPR(bool v) override { inside = v; }
    bool isPlayerRegistered() const override { return registered; }
    std::shared_ptr<orrinFramework::interfaces::IPrivacyManager> privacyManager() const override {
        return nullptr;
    }
    EventSender& onUserIDsGathered() override { return ids; }
    void handleAndroidBackButton(std::function<void()>) override {}
    EventSender& screenChangedEvent() override { return screens; }
};

// Records what the manager asks of it and keeps the handlers, so that a test plays the user and
// decides when to accept or change settings.
class Publisher final : public orrinFramework::interfaces::IPrivacyPublisher {
public:
    bool accepted = true, asked = false;
    std::optional<bool> saved;
    std::optional<nlohmann::json> gdprReply;  // nothing: the call failed
    int alerts = 0, adsStarts = 0, gdprCalls = 0, policyOpens = 0, bannerHides = 0;
    std::function<void()> onAccept;
    std::function<void(bool)> onSettingsChange;
    std::vector<nlohmann::json> consents;

    bool isPPAccepted() const override { return accepted; }
    void showPPAccept(std::function<void()> h) override {
        ++alerts;
        onAccept = std::move(h);
    }
    void showPrivacySettings(std::function<void(bool)> h) override {
        onSettingsChange = std::move(h);
    }
    void openPrivacyPolicy() override { ++policyOpens; }
    bool isConsentAsked() const override { return asked; }
    // The handler runs only when the answer differs from the saved one. An empty optional differs
    // from both values, so a first answer counts as new; true after true does not, false after
    // true does.
    void answer(bool a, const std::function<void(bool)>& h) {
        const bool isNew = saved != a;
        saved = a;
        asked = true;
        if (h && isNew)
            h(a);
    }
    void consentOptIn(std::function<void(bool)> h) override { answer(true, h); }
    void consentOptOut(std::function<void(bool)> h) override { answer(false, h); }
    void checkIDFA() override {}
    void initAdsProvider() override { ++adsStarts; }
    void hideBanner() override { ++bannerHides; }
    // Replies before returning, so a test can check the outcome straight after the call.
    void callIsGDPR(std::function<void(const std::optional<nlohmann::json>&)> done) override {
        ++gdprCalls;
        done(gdprReply);
    }
    void sendConsent(const nlohmann::json& r) override { consents.push_back(r); }
    std::string consentDateText() const override { return "now"; }
};

// Reachability is a plain switch; change events are not needed here, so subscribing does nothing.
class Network final : public DeviceNetworkManager::NetworkInfo {
public:
    bool reachable = true;
    bool isSupported() const override { return true; }
    bool isReachable() const override { return reachable; }
    void subscribe(std::function<void()>) override {}
    void unsubscribe() override {}
};

// Members are public because the lambdas in the page table reach them through a PrivacyTest
// reference, which protected access would not allow from a derived test class.
class PrivacyTest : public ::testing::Test {
public:
    // Table tests call this again for each row on top of gtest's own call, so it creates the fakes
    // anew and sets the counters to zero.
    void SetUp() override {
        platform::core::ServiceContext::resetForTests();
        webviews = std::make_shared<support::webview::FakeWebViewService>();
        network = std::make_shared<Network>();
        connector = std::make_shared<Connector>();
        publisher = std::make_shared<Publisher>();
        juggler = std::make_shared<platform::tween::Juggler>();
        consentClosed = noInternet = 0;
        orrinFramework::motion::MainJuggler::install(juggler);
        platform::webview::WebViewService::setDevice(webviews);
        DeviceNetworkManager::setNetworkInfo(network);
        // Built last, when the clock, the web view device and the network it relies on are in
        // place.
        manager = std::make_shared<PrivacyManager>(connector, publisher);
        manager->consentClosed().addListener([this] { ++consentClosed; });
        manager->noInternetConnection().addListener([this] { ++noInternet; });
    }
    void TearDown() override {
        // Table tests reach this twice in a row, once from the last row and once from gtest, so
        // the steps must bear being repeated.
        manager.reset();
        platform::webview::WebViewService::setDevice(nullptr);
        platform::core::ServiceContext::resetForTests();
        // Opening the page switches this static flag off, and a test that ends with the page still
        // open would pass that on to the next one.
        orrinFramework::platforms::AndroidBackButton::enabled = true;
    }
    std::shared_ptr<support::webview::FakeWebView> page() { return webviews->last(); }
    // Built on the same address as serverURL(); a message counts only when the page was loaded
    // from here.
    std::string pageUrl() const { return "http://127.0.0.1:1337/iab_tcf/index.html"; }
    // The page shows (it loaded and said so).
    void open() {
        ASSERT_TRUE(page());
        // The load comes first because it gives the page its address, against which the "opened"
        // message is checked.
        page()->finishLoad(pageUrl());
        page()->message("opened");
    }

    std::shared_ptr<platform::tween::Juggler> juggler =
        std::make_shared<platform::tween::Juggler>();
    std::shared_ptr<support::webview::FakeWebViewService> webviews =
        std::make_shared<support::webview::FakeWebViewService>();
    std::shared_ptr<Network> network = std::make_shared<Network>();
    std::shared_ptr<Connector> connector = std::make_shared<Connector>();
    std::shared_ptr<Publisher> publisher = std::make_shared<Publisher>();
    std::shared_ptr<PrivacyManager> manager;
    int consentClosed = 0, noInternet = 0;
};

TEST_F(PrivacyTest, TheConsentDecisionTable) {
    // settled means an answer already exists; ready means the player is registered and the app
    // responsive when the ids arrive.
    struct Case {
        bool settled, ready;
        bool listenerAfter;  // with a listener on the ids event before
        int adsPrepared;
        bool page;
    };
    // An existing answer prepares ads whether or not the game is ready, but the listener is
    // removed only when it is ready. Without an answer the listener goes in both cases, and the
    // page opens only when ready.
    const Case cases[] = {{true, false, true, 1, false},
                          {true, true, false, 1, false},
                          {false, false, false, 0, false},
                          {false, true, false, 0, true}};
    for (const auto& c : cases) {
        SetUp();
        publisher->asked = c.settled;
        connector->checked = true;
        // Switched back by the row's own value before the event is sent, so the decision is made
        // at that moment and not at the check.
        connector->registered = false;  // the check listens for the ids first
        manager->checkGDPR();
        ASSERT_TRUE(connector->ids.isListened());
        connector->registered = c.ready;
        connector->responsive = c.ready;
        // Only closings caused by the event are counted, not those from the check itself.
        const int before = consentClosed;
        connector->ids.dispatch();
        EXPECT_EQ(connector->ids.isListened(), c.listenerAfter) << c.settled << c.ready;
        EXPECT_EQ(consentClosed - before, c.adsPrepared) << c.settled << c.ready;
        EXPECT_EQ(webviews->views.size(), c.page ? 1u : 0u) << c.settled << c.ready;
        TearDown();
    }
}

TEST_F(PrivacyTest, TheRegionCheck) {
    // Only a reply with "result" settles the check. A reply without it and a failed call both
    // leave the player inside the region and unchecked, yet ads start at once; an explicit true
    // holds them back until consent is given.
    struct Case {
        std::optional<nlohmann::json> reply;
        bool checked, inside;
        bool adsAtOnce;
    };
    const Case cases[] = {{nlohmann::json{{"result", false}}, true, false, true},
                          {nlohmann::json{{"result", true}}, true, true, false},
                          {nlohmann::json{{"other", 1}}, false, true, true},
                          {std::nullopt, false, true, true}};
    for (const auto& c : cases) {
        SetUp();
        // Keeps the consent page from opening, so that the rows show the effect of the reply
        // alone.
        connector->responsive = false;  // before the first gate
        publisher->gdprReply = c.reply;
        manager->init();
        EXPECT_EQ(connector->checked, c.checked);
        EXPECT_EQ(connector->inside, c.inside);
        EXPECT_EQ(consentClosed, c.adsAtOnce ? 1 : 0);
        EXPECT_EQ(publisher->adsStarts, c.adsAtOnce ? 1 : 0);
        // The player is updated only when the reply settled the region.
        EXPECT_EQ(connector->playerUpdates, c.checked ? 1 : 0);
        manager->init();  // once succeeded, never asked again
        // A settled check is remembered, so the count stays at 1; after an unusable reply the
        // second init asks again and makes it 2.
        EXPECT_EQ(publisher->gdprCalls, c.checked ? 1 : 2);
        TearDown();
    }
}

TEST_F(PrivacyTest, AnAnswerPreparesAdsFirstAndSendsTheRowOnlyWhenNew) {
    connector->checked = true;
    // saved is set but asked stays false, so the page opens although an answer is on record.
    publisher->saved = true;  // an earlier answer, under an older version
    manager->onFirstGateDestroyed({});
    ASSERT_TRUE(page());
    EXPECT_EQ(page()->loads, std::vector<std::string>{pageUrl()});
    EXPECT_EQ(page()->options.cachePolicy, 2);
    EXPECT_TRUE(manager->consentOpen());
    // The back button is off while the page is open and comes back with the answer.
    EXPECT_FALSE(orrinFramework::platforms::AndroidBackButton::enabled);
    open();
    page()->message("accepted");
    EXPECT_FALSE(manager->consentOpen());
    EXPECT_TRUE(orrinFramework::platforms::AndroidBackButton::enabled);
    EXPECT_EQ(consentClosed, 1);
    // The closing event is raised all the same; only the row to the server depends on a changed
    // answer.
    EXPECT_TRUE(publisher->consents.empty()) << "the same answer as before";

    // The first answer set this to true, and the page would not open a second time without the
    // reset.
    publisher->asked = false;
    manager->onFirstGateDestroyed({});
    open();
    // Differs from the saved true, so exactly one row is sent.
    page()->message("denied");
    ASSERT_EQ(publisher->consents.size(), 1u);
    EXPECT_EQ(publisher->consents[0]["accepted"], false);
    EXPECT_EQ(publisher->consents[0]["type"], "personalisedAds");
    EXPECT_EQ(publisher->consents[0]["playerId"]["objectId"], "p1");
    EXPECT_EQ(consentClosed, 2);
}

TEST_F(PrivacyTest, PageOutcomes) {
    // act plays what the page does after it was opened; the two numbers are how often each closing
    // event follows.
    struct Case {
        const char* what;
        std::function<void(PrivacyTest&)> act;
        int adsPrepared, noInternet;
    };
    // Errors -6 and -2 and a page that stays silent count as no internet, while -8 and a plain
    // "closed" let the ads go ahead. The last row ends with the page still open, so neither event
    // is raised.
    const Case cases[] = {
        {"no opened within 20 s",
         [](PrivacyTest& t) {
             t.page()->finishLoad(t.pageUrl());
             t.juggler->advanceTime(19.9);
             EXPECT_TRUE(t.manager->consentOpen());
             // 19.9 + 0.2 = 20.1 s, just past the limit of 20.
             t.juggler->advanceTime(0.2);
         },
         0, 1},
        {"opened stops the clock",
         [](PrivacyTest& t) {
             t.open();
             // Three times the limit: once the page has reported itself, the user may take as long
             // as needed.
             t.juggler->advanceTime(60);
             EXPECT_TRUE(t.manager->consentOpen());
             t.page()->message("closed");
         },
         1, 0},
        {"connection failed", [](PrivacyTest& t) { t.page()->fail(-6); }, 0, 1},
        {"host lookup failed", [](PrivacyTest& t) { t.page()->fail(-2); }, 0, 1},
        {"time-out error", [](PrivacyTest& t) { t.page()->fail(-8); }, 1, 0},
        {"a message from another address",
         [](PrivacyTest& t) {
             // The load sets the address, so the message after it is ignored and no answer is
             // stored.
             t.page()->finishLoad("http://elsewhere.invalid/iab_tcf/index.html");
             t.page()->message("accepted");
             EXPECT_TRUE(t.manager->consentOpen());
             EXPECT_FALSE(t.publisher->saved.has_value());
         },
         0, 0},
    };
    for (const auto& c : cases) {
        SetUp();
        connector->checked = true;
        manager->onFirstGateDestroyed({});
        ASSERT_TRUE(page()) << c.what;
        c.act(*this);
        EXPECT_EQ(consentClosed, c.adsPrepared) << c.what;
        EXPECT_EQ(noInternet, c.noInternet) << c.what;
        TearDown();
    }
}

TEST_F(PrivacyTest, ASecondShowWhileOpenIsRefusedAndAddsNoListener) {
    connector->checked = true;
    manager->onFirstGateDestroyed({});
    manager->onFirstGateDestroyed({});
    EXPECT_EQ(webviews->views.size(), 1u);
    // The shared consent manager refuses as well when it is called directly, so the guard does not
    // depend on the caller.
    EXPECT_FALSE(ConsentManager::getInstance()->showConsent({}, "x", {}, {}, false));
    open();
    page()->message("closed");
    // Had the refused calls registered their handlers, one closing would count several times.
    EXPECT_EQ(consentClosed, 1) << "one close handler";
}

TEST_F(PrivacyTest, WithoutNetworkOrWebViewNothingOpens) {
    connector->checked = true;
    network->reachable = false;
    manager->onFirstGateDestroyed({});
    // The network is checked before a web view is created, so no view exists afterwards.
    EXPECT_EQ(noInternet, 1);
    EXPECT_TRUE(webviews->views.empty());
    network->reachable = true;
    // With the network back but no web view device, nothing opens, and this is not taken for a
    // finished consent either.
    platform::webview::WebViewService::setDevice(nullptr);
    manager->onFirstGateDestroyed({});
    EXPECT_FALSE(manager->consentOpen());
    EXPECT_EQ(consentClosed, 0);
}

TEST_F(PrivacyTest, PrivacyOptionsChangeTheAnswerOnTheSecondLayer) {
    connector->checked = true;
    // Outside the region there is no consent to change, so the privacy policy opens instead of the
    // settings.
    connector->inside = false;
    manager->showPrivacyOptionsToUser();
    EXPECT_EQ(publisher->policyOpens, 1) << "outside the region: the policy page";
    connector->inside = true;
    manager->showPrivacyOptionsToUser();
    EXPECT_EQ(publisher->bannerHides, 1);
    ASSERT_TRUE(publisher->onSettingsChange);
    // Plays the user asking to change the answer in the settings, which is what opens the page.
    publisher->onSettingsChange(true);
    ASSERT_TRUE(page());
    // Only the load is finished, without an "opened" message: the script that shows the second
    // layer runs as soon as the page has loaded.
    page()->finishLoad(pageUrl());
    EXPECT_EQ(page()->scripts, std::vector<std::string>{"showConsentExternal()"});
}

TEST_F(PrivacyTest, AcceptanceCallsTheHandlerThenRaisesTheEvent) {
    // Without acceptance the gate shows the alert first and keeps the handler until the user
    // agrees.
    publisher->accepted = false;
    int events = 0;
    std::vector<std::string> order;
    manager->acceptedPPEvent().addListener([&] {
        order.push_back("event");
        ++events;
    });
    manager->onFirstGateDestroyed([&] { order.push_back("handler"); });
    ASSERT_EQ(publisher->alerts, 1);
    // Plays the user's acceptance; the caller's handler has to be done before listeners of the
    // event hear of it.
    publisher->onAccept();
    EXPECT_EQ(order, (std::vector<std::string>{"handler", "event"}));
}

}  // namespace
