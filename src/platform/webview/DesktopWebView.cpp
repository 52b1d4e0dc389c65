/*
 * Fetches a page over HTTP, reads its choices out of the body and plays them through a card
 * instead of rendering the page. A load ends in onError or onLoaded; after onLoaded come the
 * page's own messages, then its opening layer. Picking a choice sends its messages to onMessage
 * and shows the layer again, while evaluateJavascript can switch to another layer. Handlers may
 * call dispose() in the middle of this, so _disposed is tested again after they run.
 */
#include "platform/webview/DesktopWebView.h"

#include <algorithm>
#include <cctype>

#include "platform/core/Log.h"
#include "platform/net/HttpClient.h"
#include "platform/webview/WebViewCard.h"

namespace platform::webview {

namespace {
std::string lower(std::string s) {
    // Takes unsigned char because std::tolower is undefined for negative values, which a plain
    // char can hold for non-ASCII bytes.
    std::transform(s.begin(), s.end(), s.begin(),
                   [](unsigned char c) { return char(std::tolower(c)); });
    return s;
}
}  // namespace

DesktopWebView::DesktopWebView(std::shared_ptr<net::HttpClient> http,
                               std::shared_ptr<WebViewCard> card)
    : _http(std::move(http)), _card(std::move(card)) {}

int DesktopWebView::errorCode(const net::HttpResponse& r) {
    switch (r.outcome) {
        case net::HttpOutcome::Completed:
            return 0;
        case net::HttpOutcome::HttpError:
            return ERROR_UNKNOWN;
        case net::HttpOutcome::SecurityError:
            return ERROR_FAILED_SSL_HANDSHAKE;
        case net::HttpOutcome::IoError:
            break;
    }
    // Only an IoError gets this far. The timeout flag is tested before the text, and the text is
    // matched by fragments: "Connection refused" becomes lower case, contains "connect" and gives
    // ERROR_CONNECT.
    if (r.timedOut)
        return ERROR_TIMEOUT;
    const std::string e = lower(r.error);
    if (e.find("resolve") != std::string::npos)
        return ERROR_HOST_LOOKUP;
    if (e.find("connect") != std::string::npos || e.find("refused") != std::string::npos)
        return ERROR_CONNECT;
    return ERROR_UNKNOWN;
}

void DesktopWebView::load(const std::string& url) {
    if (_disposed)
        return;
    if (_request && _http)
        _http->cancel(*_request);
    _request.reset();
    const std::string scheme = lower(url.substr(0, url.find(':')));
    if ((scheme != "http" && scheme != "https") || !_http) {
        if (_handlers.onError)
            _handlers.onError(ERROR_BAD_URL, "unsupported address");
        return;
    }
    auto request = net::HttpRequest::of(net::Method::Get, url);
    request.idleTimeoutSeconds = IDLE_TIMEOUT_SECONDS;
    // A weak pointer keeps a pending request from prolonging the view's life; a reply that arrives
    // after its destruction is dropped.
    const std::weak_ptr<DesktopWebView> weak = weak_from_this();
    _request = _http->send(std::move(request), [weak, url](const net::HttpResponse& response) {
        if (auto self = weak.lock())
            self->onReply(url, response);
    });
}

void DesktopWebView::onReply(const std::string& url, const net::HttpResponse& response) {
    // Cleared before any handler runs, so a load() made from one does not cancel a request that
    // has already finished.
    _request.reset();
    if (_disposed)
        return;
    if (!response.ok()) {
        const int code = errorCode(response);
        const std::string what = response.outcome == net::HttpOutcome::HttpError
                                     ? "HTTP " + std::to_string(response.status)
                                     : response.error;
        core::Log::info("webview", "load failed (" + std::to_string(code) + "): " + what);
        if (_handlers.onError)
            _handlers.onError(code, what);
        return;
    }
    _url = url;
    _page = PageChoices::read(response.body);
    if (!_page)
        core::Log::warning("webview", "page not readable: " + url);
    if (_handlers.onLoaded)
        _handlers.onLoaded(url);
    if (_disposed || !_page)
        return;
    // A copy, so the loop stays valid if _page is replaced while a handler runs.
    const auto onLoad = _page->onLoad;
    for (const auto& m : onLoad) {
        raiseMessage(m);
        if (_disposed)
            return;
    }
    for (const auto& layer : _page->layers)
        if (layer.function.empty()) {
            showLayer(layer);
            break;
        }
}

void DesktopWebView::showLayer(const PageLayer& layer) {
    if (!_card || _disposed)
        return;
    CardContent content{layer.title.empty() ? _page->title : layer.title, layer.text, {}};
    for (const auto& c : layer.choices)
        content.choices.push_back(c.label);
    const std::weak_ptr<DesktopWebView> weak = weak_from_this();
    // The layer is captured by value, so the open card does not depend on _page for its choices.
    _card->show(content, [weak, layer](int index) {
        auto self = weak.lock();
        if (!self || self->_disposed || index < 0 || std::size_t(index) >= layer.choices.size())
            return;
        for (const auto& m : layer.choices[std::size_t(index)].messages) {
            self->raiseMessage(m);
            if (self->_disposed)
                return;
        }
        // The page stays up until its owner closes it.
        self->showLayer(layer);
    });
}

void DesktopWebView::raiseMessage(const std::string& message) {
    if (_handlers.onMessage) {
        const auto handler = _handlers.onMessage;  // the handler may clear or dispose
        handler(message);
    }
}

void DesktopWebView::evaluateJavascript(const std::string& script) {
    if (_disposed || !_page)
        return;
    if (const auto* layer = _page->layerForScript(script))
        showLayer(*layer);
}

void DesktopWebView::dispose() {
    if (_disposed)
        return;
    // Set before the cancel and close calls, so a callback they trigger finds the view disposed
    // and returns.
    _disposed = true;
    if (_request && _http)
        _http->cancel(*_request);
    _request.reset();
    _handlers = {};
    if (_card)
        _card->close();
}

}  // namespace platform::webview
