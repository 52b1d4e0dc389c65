#pragma once
// One native web view: a page over a rectangle of the screen. It loads an address, runs script
// in the page, and raises the page's script messages, its load errors (the error codes of the
// phone's web view client) and the end of each load. Handlers are called on the main thread;
// after dispose() nothing is raised.
#include <functional>
#include <string>

namespace platform::webview {

class WebView {
public:
    // The phone's web view client error codes.
    static constexpr int ERROR_UNKNOWN = -1;
    static constexpr int ERROR_HOST_LOOKUP = -2;
    static constexpr int ERROR_CONNECT = -6;
    static constexpr int ERROR_TIMEOUT = -8;
    static constexpr int ERROR_BAD_URL = -12;

    struct Handlers {
        std::function<void(const std::string& message)> onMessage;
        std::function<void(int code, const std::string& description)> onError;
        std::function<void(const std::string& url)> onLoaded;
    };

    virtual ~WebView() = default;
    virtual void setHandlers(Handlers handlers) = 0;
    // Stops raising anything to the handlers set so far.
    virtual void clearHandlers() = 0;
    virtual void load(const std::string& url) = 0;
    // The address of the page shown ("" before a page has loaded).
    virtual std::string url() const = 0;
    virtual void evaluateJavascript(const std::string& script) = 0;
    virtual void dispose() = 0;
    virtual bool isDisposed() const = 0;
};

}  // namespace platform::webview
