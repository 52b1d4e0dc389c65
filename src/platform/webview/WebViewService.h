#pragma once
// The device's web view service: web views over a rectangle of the screen (device pixels),
// made once the service's platform is initialised.
#include <functional>
#include <memory>

#include "platform/display/Rectangle.h"

namespace platform::webview {

class WebView;

struct WebViewOptions {
    display::Rectangle viewPort;
    bool blockNewTargets = true;  // links that would open a new window do nothing
    int cachePolicy = 0;          // the phone's cache mode (2: cache only when offline)
};

class WebViewService {
public:
    virtual ~WebViewService() = default;
    // Calls done (on the main thread) once web views can be made.
    virtual void initPlatform(std::function<void()> done) = 0;
    virtual std::shared_ptr<WebView> create(const WebViewOptions& options) = 0;

    // The service in use: none on a device without web views, or what a test installs.
    static std::shared_ptr<WebViewService> device();
    static void setDevice(std::shared_ptr<WebViewService> service);
};

}  // namespace platform::webview
