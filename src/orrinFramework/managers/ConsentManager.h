#pragma once
// The consent page: a web page of the back end's host, in a native web view over the screen,
// that asks for personalised ads and answers by script messages. One per process.
//
// - Messages count only while the view shows exactly the page's address, so a page elsewhere
//   (a link followed, a redirect) cannot answer for the player; the second layer's script runs
//   only there too.
// - The page must say "opened" within 20 s of the main animation clock, or it is closed as
//   timed out; a missing host or refused connection counts as a time-out, other errors as
//   "error".
// - While the page is open the back key is off.
#include <functional>
#include <memory>

#include "orrinFramework/managers/ConsentManagerError.h"
#include "orrinFramework/util/EventSender.h"
#include "platform/display/Rectangle.h"

namespace platform::tween {
class DelayedCall;
}
namespace platform::webview {
class WebView;
}
namespace orrinFramework::interfaces {
class IPrivacyPublisher;
}

namespace orrinFramework::managers {

class ConsentManager : public std::enable_shared_from_this<ConsentManager> {
public:
    static constexpr const char* ACCEPTED = "accepted";
    static constexpr const char* DENIED = "denied";
    static constexpr const char* CLOSED = "closed";
    static constexpr const char* OPENED = "opened";
    static constexpr const char* START_OPENING = "start_opening";
    static constexpr const char* SAVE = "SAVE";
    static constexpr const char* ACCEPT_ALL = "ACCEPT_ALL";
    static constexpr const char* PAGE_PATH = "/iab_tcf/index.html";
    static constexpr const char* SECOND_LAYER_SCRIPT = "showConsentExternal()";
    static constexpr double TIMEOUT_SECONDS = 20;
    static constexpr int CACHE_POLICY = 2;

    using Callback = std::function<void(bool)>;
    using FailCallback = std::function<void(const ConsentManagerError&)>;

    static std::shared_ptr<ConsentManager> getInstance();
    // A fresh instance for the next getInstance() (tests).
    static void resetForTests();

    ConsentManager();
    ~ConsentManager();
    ConsentManager(const ConsentManager&) = delete;
    ConsentManager& operator=(const ConsentManager&) = delete;

    // Where the answers are saved (the game's publisher utility).
    void setPublisher(std::shared_ptr<interfaces::IPrivacyPublisher> publisher) {
        _publisher = std::move(publisher);
    }
    // False when a page is open (or opening) or the device has no web view.
    bool showConsent(const platform::display::Rectangle& viewPort, const std::string& serverPath,
                     Callback callback, FailCallback failCallback, bool secondLayer);
    bool consentOpen() const { return _webView != nullptr; }
    // Raised (no argument) whenever the page is disposed.
    util::EventSender& webViewClosed() { return *_webViewClosed; }
    // Raised with a text: "start_opening", "opened", "SAVE" or "ACCEPT_ALL".
    util::EventSender& log() { return *_log; }
    const std::string& pageUrl() const { return _pageUrl; }

private:
    void open(const platform::display::Rectangle& viewPort, bool secondLayer);
    void onMessage(const std::string& message);
    void onError(int code);
    void onLoaded(const std::string& url);
    void onTimeout();
    void disposeWebView();
    void dropCallbacks();

    std::shared_ptr<interfaces::IPrivacyPublisher> _publisher;
    std::shared_ptr<platform::webview::WebView> _webView;
    std::shared_ptr<platform::tween::DelayedCall> _timeout;
    Callback _callback;
    FailCallback _failCallback;
    std::string _pageUrl;
    bool _opening = false;
    std::shared_ptr<util::EventSender> _webViewClosed;
    std::shared_ptr<util::EventSender> _log;
};

}  // namespace orrinFramework::managers
