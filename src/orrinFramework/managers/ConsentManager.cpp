#include "orrinFramework/managers/ConsentManager.h"

#include "orrinFramework/interfaces/IPrivacyPublisher.h"
#include "orrinFramework/motion/MainJuggler.h"
#include "orrinFramework/platforms/AndroidBackButton.h"
#include "platform/core/ServiceContext.h"
#include "platform/tween/DelayedCall.h"
#include "platform/tween/Juggler.h"
#include "platform/webview/WebView.h"
#include "platform/webview/WebViewService.h"

namespace orrinFramework::managers {

namespace {
struct Instance {
    std::shared_ptr<ConsentManager> manager;
};
std::shared_ptr<ConsentManager>& slot() {
    return platform::core::ServiceContext::current().get<Instance>().manager;
}
}  // namespace

std::shared_ptr<ConsentManager> ConsentManager::getInstance() {
    if (!slot())
        slot() = std::make_shared<ConsentManager>();
    return slot();
}

void ConsentManager::resetForTests() {
    if (auto s = slot())
        s->disposeWebView();
    slot().reset();
}

ConsentManager::ConsentManager()
    : _webViewClosed(util::EventSender::create(this)), _log(util::EventSender::create(this)) {}

ConsentManager::~ConsentManager() {
    if (_timeout)
        motion::MainJuggler::get().remove(_timeout);
    if (_webView) {
        _webView->clearHandlers();
        _webView->dispose();
    }
}

bool ConsentManager::showConsent(const platform::display::Rectangle& viewPort,
                                 const std::string& serverPath, Callback callback,
                                 FailCallback failCallback, bool secondLayer) {
    if (_webView || _opening)
        return false;
    auto service = platform::webview::WebViewService::device();
    if (!service)
        return false;
    _callback = std::move(callback);
    _failCallback = std::move(failCallback);
    _pageUrl = serverPath + PAGE_PATH;
    _opening = true;
    const std::weak_ptr<ConsentManager> weak = weak_from_this();
    service->initPlatform([weak, viewPort, secondLayer] {
        if (auto self = weak.lock())
            self->open(viewPort, secondLayer);
    });
    return true;
}

void ConsentManager::open(const platform::display::Rectangle& viewPort, bool secondLayer) {
    _opening = false;
    auto service = platform::webview::WebViewService::device();
    if (!service || _webView)
        return;
    _log->dispatch(std::string(START_OPENING));
    platforms::AndroidBackButton::enabled = false;
    platform::webview::WebViewOptions options;
    options.viewPort = viewPort;
    options.blockNewTargets = true;
    options.cachePolicy = CACHE_POLICY;
    _webView = service->create(options);
    if (!_webView) {
        disposeWebView();
        return;
    }
    const std::weak_ptr<ConsentManager> weak = weak_from_this();
    platform::webview::WebView::Handlers handlers;
    handlers.onMessage = [weak](const std::string& m) {
        if (auto self = weak.lock())
            self->onMessage(m);
    };
    handlers.onError = [weak](int code, const std::string&) {
        if (auto self = weak.lock())
            self->onError(code);
    };
    if (secondLayer)
        handlers.onLoaded = [weak](const std::string& url) {
            if (auto self = weak.lock())
                self->onLoaded(url);
        };
    _webView->setHandlers(std::move(handlers));
    _webView->load(_pageUrl);
    _timeout = motion::MainJuggler::get().delayCall(
        [weak] {
            if (auto self = weak.lock())
                self->onTimeout();
        },
        TIMEOUT_SECONDS);
}

void ConsentManager::onMessage(const std::string& message) {
    if (!_callback || !_webView || _webView->url() != _pageUrl)
        return;
    if (message == ACCEPTED || message == DENIED) {
        auto callback = _callback;
        auto publisher = _publisher;
        disposeWebView();
        if (publisher) {
            if (message == ACCEPTED)
                publisher->consentOptIn(callback);
            else
                publisher->consentOptOut(callback);
        }
        dropCallbacks();
    } else if (message == CLOSED) {
        disposeWebView();
        dropCallbacks();
    } else if (message == OPENED) {
        if (_timeout)
            motion::MainJuggler::get().remove(_timeout);
        _timeout.reset();
        _log->dispatch(std::string(OPENED));
    } else if (message == SAVE || message == ACCEPT_ALL) {
        _log->dispatch(message);
    }
}

void ConsentManager::onLoaded(const std::string& url) {
    if (_webView && url == _pageUrl && _webView->url() == _pageUrl)
        _webView->evaluateJavascript(SECOND_LAYER_SCRIPT);
}

void ConsentManager::onTimeout() {
    _timeout.reset();
    auto fail = _failCallback;
    if (fail)
        fail(ConsentManagerError(ConsentManagerError::TIMEOUT));
    disposeWebView();
    dropCallbacks();
}

void ConsentManager::onError(int code) {
    auto fail = _failCallback;
    if (fail)
        fail(ConsentManagerError(code == platform::webview::WebView::ERROR_HOST_LOOKUP ||
                                         code == platform::webview::WebView::ERROR_CONNECT
                                     ? ConsentManagerError::TIMEOUT
                                     : ConsentManagerError::ERROR));
    disposeWebView();
    dropCallbacks();
}

void ConsentManager::disposeWebView() {
    if (_timeout)
        motion::MainJuggler::get().remove(_timeout);
    _timeout.reset();
    if (_webView) {
        auto view = std::move(_webView);
        _webView.reset();
        view->clearHandlers();
        view->dispose();
    }
    platforms::AndroidBackButton::enabled = true;
    _webViewClosed->dispatch();
}

void ConsentManager::dropCallbacks() {
    _callback = nullptr;
    _failCallback = nullptr;
}

}  // namespace orrinFramework::managers
