#pragma once
// The desktop web view service: its views load over the given HTTP client (the device's when
// none) and show their pages' choices on the given card.
#include <memory>

#include "platform/webview/WebViewService.h"

namespace platform::net {
class HttpClient;
}

namespace platform::webview {

class WebViewCard;

class DesktopWebViewService final : public WebViewService {
public:
    DesktopWebViewService(std::shared_ptr<WebViewCard> card,
                          std::shared_ptr<net::HttpClient> http = nullptr)
        : _card(std::move(card)), _http(std::move(http)) {}

    // Ready at once; done comes on the next frame, as from a phone.
    void initPlatform(std::function<void()> done) override;
    std::shared_ptr<WebView> create(const WebViewOptions& options) override;

private:
    std::shared_ptr<WebViewCard> _card;
    std::shared_ptr<net::HttpClient> _http;
};

}  // namespace platform::webview
