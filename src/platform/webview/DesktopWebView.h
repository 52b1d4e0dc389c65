#pragma once
// The desktop stand-in of a phone's web view. It loads the page over HTTP (only http and
// https), so a missing host, a refused connection, a time-out or an HTTP error fail as on a
// phone; a page that loaded raises its on-load messages (as its script would) and shows its
// first layer of choices on a card; a choice raises its messages; running one of the page's
// functions ("showConsentExternal()") shows that function's layer (see PageChoices).
#include <memory>
#include <optional>

#include "platform/net/Http.h"
#include "platform/webview/PageChoices.h"
#include "platform/webview/WebView.h"

namespace platform::net {
class HttpClient;
}

namespace platform::webview {

class WebViewCard;

class DesktopWebView final : public WebView, public std::enable_shared_from_this<DesktopWebView> {
public:
    static constexpr int ERROR_FAILED_SSL_HANDSHAKE = -11;
    static constexpr int IDLE_TIMEOUT_SECONDS = 15;

    DesktopWebView(std::shared_ptr<net::HttpClient> http, std::shared_ptr<WebViewCard> card);

    void setHandlers(Handlers handlers) override { _handlers = std::move(handlers); }
    void clearHandlers() override { _handlers = {}; }
    void load(const std::string& url) override;
    std::string url() const override { return _url; }
    void evaluateJavascript(const std::string& script) override;
    void dispose() override;
    bool isDisposed() const override { return _disposed; }

    // The error code a failed load reports.
    static int errorCode(const net::HttpResponse& response);

private:
    void onReply(const std::string& url, const net::HttpResponse& response);
    void showLayer(const PageLayer& layer);
    void raiseMessage(const std::string& message);

    std::shared_ptr<net::HttpClient> _http;
    std::shared_ptr<WebViewCard> _card;
    Handlers _handlers;
    std::string _url;
    std::optional<net::RequestId> _request;
    std::optional<PageChoices> _page;
    bool _disposed = false;
};

}  // namespace platform::webview
