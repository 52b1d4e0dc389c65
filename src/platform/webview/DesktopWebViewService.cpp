#include "platform/webview/DesktopWebViewService.h"

#include "platform/core/MainThread.h"
#include "platform/net/HttpClient.h"
#include "platform/webview/DesktopWebView.h"

namespace platform::webview {

void DesktopWebViewService::initPlatform(std::function<void()> done) {
    if (done)
        core::MainThread::post(std::move(done));
}

std::shared_ptr<WebView> DesktopWebViewService::create(const WebViewOptions&) {
    return std::make_shared<DesktopWebView>(_http ? _http : net::HttpClient::device(), _card);
}

}  // namespace platform::webview
