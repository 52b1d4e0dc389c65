/*
 * Drives the desktop web view against a local HTTP server and a fake card, checking that a page is
 * reduced to a title, text and buttons whose answers come back as messages. The web view tests
 * load a URL through Fixture, which polls the HTTP client until a load or an error is recorded,
 * then press choices on the card and compare what the handlers heard. A second load in one fixture
 * needs reset first, because load stops waiting as soon as an earlier result is still recorded.
 * The page reader is also called directly, with oversized input.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <iterator>

#include "platform/net/CurlHttpClient.h"
#include "platform/webview/DesktopWebView.h"
#include "platform/webview/PageChoices.h"
#include "support/net/TestHttpServer.h"
#include "support/webview/FakeWebView.h"

using namespace std::chrono_literals;
using platform::net::CurlHttpClient;
using platform::webview::DesktopWebView;
using platform::webview::PageChoices;
using platform::webview::WebView;

namespace {

// Reads the real page from the source tree at each request. If the file cannot be opened the
// stream yields no characters, so the page is empty and the test stops at its first assertion.
std::string consentPage() {
    std::ifstream in(std::string(GF_SOURCE_DIR) + "/backend/static/iab_tcf/index.html");
    return {std::istreambuf_iterator<char>(in), {}};
}

// The double space and the line break inside the paragraph check that white space is collapsed. A
// data-message holding two words becomes two messages, and data-function is the name by which a
// script call brings up the second layer.
const char* PAGE =
    R"(<html><head><title>T</title><meta name="webview-onload" content="opened"/></head>
<body><div data-layer="1"><h1 data-title="">Question</h1><p data-text="">Say  yes
 or no</p><button data-message="ACCEPT_ALL accepted">Yes</button><button data-message="denied">No</button></div>
<div data-layer="2" data-function="second"><button data-message="closed">Close</button></div></body></html>)";

struct Loaded {
    std::vector<std::string> messages, loads;
    std::vector<int> errors;
};

struct Fixture {
    support::net::TestHttpServer server{[](httplib::Server& s, support::net::TestHttpServer&) {
        s.Get("/page", [](const httplib::Request&, httplib::Response& r) {
            r.set_content(PAGE, "text/html");
        });
        s.Get("/consent", [](const httplib::Request&, httplib::Response& r) {
            r.set_content(consentPage(), "text/html");
        });
        s.Get("/broken", [](const httplib::Request&, httplib::Response& r) {
            r.set_content("<html><body><p>never closed", "text/html");
        });
    }};
    std::shared_ptr<CurlHttpClient> http = std::make_shared<CurlHttpClient>();
    std::shared_ptr<support::webview::FakeWebViewCard> card =
        std::make_shared<support::webview::FakeWebViewCard>();
    std::shared_ptr<DesktopWebView> view = std::make_shared<DesktopWebView>(http, card);
    Loaded heard;

    Fixture() { reset(); }
    // A fresh view on the same server (a server that never served a request cannot be
    // stopped cleanly, so each test keeps one).
    void reset() {
        heard = {};
        card = std::make_shared<support::webview::FakeWebViewCard>();
        view = std::make_shared<DesktopWebView>(http, card);
        WebView::Handlers h;
        // The handlers keep a pointer to this fixture, so it must stay at one address while the
        // view can still call them.
        h.onMessage = [this](const std::string& m) { heard.messages.push_back(m); };
        h.onError = [this](int code, const std::string&) { heard.errors.push_back(code); };
        h.onLoaded = [this](const std::string& u) { heard.loads.push_back(u); };
        view->setHandlers(h);
    }
    void load(const std::string& url) {
        view->load(url);
        // The loop ends on the first load or error, or after 10 s so that a silent view fails the
        // test's expectations instead of hanging. An error reported during view->load itself skips
        // the loop.
        const auto end = std::chrono::steady_clock::now() + 10s;
        while (heard.errors.empty() && heard.loads.empty() &&
               std::chrono::steady_clock::now() < end) {
            http->poll();
            http->wait(10);
        }
    }
};

}  // namespace

TEST(DesktopWebView, LoadFailuresComeAsThePhonesErrorCodes) {
    struct Case {
        std::string url;  // "" : the fixture server's path
        std::string path;
        int code;
    };
    // The top-level name invalid is reserved and does not resolve, which gives the lookup failure.
    // The path /missing has no handler, so the server answers 404, and that maps to the unknown
    // error.
    const Case cases[] = {
        {"http://nohost.invalid/iab_tcf/index.html", "", WebView::ERROR_HOST_LOOKUP},
        {"http://127.0.0.1:" + std::to_string(support::net::TestHttpServer::closedPort()) + "/x",
         "", WebView::ERROR_CONNECT},
        {"", "/missing", WebView::ERROR_UNKNOWN},
        {"file:///etc/passwd", "", WebView::ERROR_BAD_URL},
    };
    Fixture f;
    for (const auto& c : cases) {
        // Without a fresh view and record, the error of the previous case would end the wait at
        // once and be compared again.
        f.reset();
        f.load(c.url.empty() ? f.server.url(c.path) : c.url);
        EXPECT_EQ(f.heard.errors, std::vector<int>{c.code}) << c.url << c.path;
        EXPECT_TRUE(f.heard.messages.empty());
        EXPECT_TRUE(f.card->shown.empty());
        EXPECT_EQ(f.view->url(), "");
    }
}

TEST(DesktopWebView, ALoadedPageSaysItIsOpenedAndOffersItsChoices) {
    Fixture f;
    const auto url = f.server.url("/page");
    f.load(url);
    EXPECT_EQ(f.heard.loads, std::vector<std::string>{url});
    EXPECT_EQ(f.view->url(), url);
    EXPECT_EQ(f.heard.messages, std::vector<std::string>{"opened"});
    ASSERT_EQ(f.card->shown.size(), 1u);
    EXPECT_EQ(f.card->shown[0].title, "Question");
    EXPECT_EQ(f.card->shown[0].text, "Say yes or no");
    EXPECT_EQ(f.card->shown[0].choices, (std::vector<std::string>{"Yes", "No"}));
    // One press sends both words of the button in their order. The layer is then offered again,
    // which is why shown grows from one entry to two.
    f.card->choose(0);
    EXPECT_EQ(f.heard.messages, (std::vector<std::string>{"opened", "ACCEPT_ALL", "accepted"}));
    EXPECT_EQ(f.card->shown.size(), 2u) << "the page stays until its owner closes it";

    // No layer carries this function name, so nothing new is shown, while second() matches the
    // other div and adds a third entry.
    f.view->evaluateJavascript("unknown()");
    EXPECT_EQ(f.card->shown.size(), 2u);
    f.view->evaluateJavascript("second()");
    ASSERT_EQ(f.card->shown.size(), 3u);
    EXPECT_EQ(f.card->shown[2].choices, std::vector<std::string>{"Close"});
    f.view->dispose();
    EXPECT_FALSE(f.card->isShown());
    EXPECT_FALSE(f.card->choose(0));
    EXPECT_EQ(f.heard.messages.size(), 3u) << "nothing after dispose";
}

TEST(DesktopWebView, TheBackEndsConsentPageAnswersWithTheGamesMessages) {
    Fixture f;
    f.load(f.server.url("/consent"));
    ASSERT_EQ(f.heard.messages, std::vector<std::string>{"opened"});
    ASSERT_EQ(f.card->shown.size(), 1u);
    // The table below indexes choices 0 to 2, so a different number must stop the test here.
    ASSERT_EQ(f.card->shown[0].choices.size(), 3u);
    struct Case {
        bool second;
        int choice;
        std::vector<std::string> messages;
    };
    const Case cases[] = {{false, 0, {"ACCEPT_ALL", "accepted"}},
                          {false, 1, {"denied"}},
                          {false, 2, {"closed"}},
                          {true, 0, {"SAVE", "accepted"}},
                          {true, 1, {"SAVE", "denied"}}};
    // The page is loaded once for all cases. The first-layer cases come first because nothing in
    // this loop brings that layer back after showConsentExternal.
    for (const auto& c : cases) {
        if (c.second)
            f.view->evaluateJavascript("showConsentExternal()");
        // Cleared after the script call, so that only the messages of the press are compared.
        f.heard.messages.clear();
        f.card->choose(c.choice);
        EXPECT_EQ(f.heard.messages, c.messages) << c.second << c.choice;
    }
}

TEST(DesktopWebView, AnUnreadablePageLoadsButOffersNothing) {
    Fixture f;
    // The markup is left open, so it yields no layers, yet the transfer itself succeeded and is
    // still reported as a load.
    f.load(f.server.url("/broken"));
    EXPECT_EQ(f.heard.loads.size(), 1u);
    EXPECT_TRUE(f.heard.messages.empty());
    EXPECT_TRUE(f.card->shown.empty());
}

TEST(PageChoices, LimitsKeepAHostilePageSmall) {
    std::string many = "<html><body><div data-layer='1'>";
    // Each of the 50 buttons has 11 messages, the m word and ten letters, and a label of 2000
    // bytes, enough to reach the limits. The whole page is about 100 KB and has to stay below
    // MAX_PAGE_BYTES to be read at all.
    for (int i = 0; i < 50; ++i)
        many += "<b data-message='m" + std::to_string(i) + " a b c d e f g h i j'>" +
                std::string(2000, 'x') + "</b>";
    many += "</div></body></html>";
    const auto page = PageChoices::read(many);
    ASSERT_TRUE(page);
    ASSERT_EQ(page->layers.size(), 1u);
    EXPECT_EQ(page->layers[0].choices.size(), PageChoices::MAX_CHOICES);
    EXPECT_EQ(page->layers[0].choices[0].messages.size(), PageChoices::MAX_MESSAGES);
    EXPECT_LE(page->layers[0].choices[0].label.size(), PageChoices::MAX_TEXT_BYTES);
    // One byte above the page limit gives no result at all, not a shortened page.
    EXPECT_FALSE(PageChoices::read(std::string(PageChoices::MAX_PAGE_BYTES + 1, ' ')));
}
