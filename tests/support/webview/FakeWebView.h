#pragma once
// Web view doubles for tests: the service hands out FakeWebViews, whose page the test drives
// (a load that succeeds or fails, script messages); the card records what it shows and answers
// when the test says so.
#include <memory>
#include <vector>

#include "platform/webview/WebView.h"
#include "platform/webview/WebViewCard.h"
#include "platform/webview/WebViewService.h"

namespace support::webview {

class FakeWebView final : public platform::webview::WebView {
public:
    std::vector<std::string> loads, scripts;
    platform::webview::WebViewOptions options;
    std::string shownUrl;

    void setHandlers(Handlers h) override { _handlers = std::move(h); }
    void clearHandlers() override { _handlers = {}; }
    void load(const std::string& url) override { loads.push_back(url); }
    std::string url() const override { return shownUrl; }
    void evaluateJavascript(const std::string& s) override { scripts.push_back(s); }
    void dispose() override {
        _disposed = true;
        _handlers = {};
    }
    bool isDisposed() const override { return _disposed; }

    // The page at url finished loading (it then shows that address).
    void finishLoad(const std::string& url) {
        shownUrl = url;
        if (_handlers.onLoaded)
            _handlers.onLoaded(url);
    }
    void message(const std::string& m) {
        if (_handlers.onMessage)
            _handlers.onMessage(m);
    }
    void fail(int code) {
        if (_handlers.onError)
            _handlers.onError(code, "failed");
    }
    bool listened() const { return bool(_handlers.onMessage); }

private:
    Handlers _handlers;
    bool _disposed = false;
};

class FakeWebViewService final : public platform::webview::WebViewService {
public:
    std::vector<std::shared_ptr<FakeWebView>> views;
    std::vector<std::function<void()>> pendingInits;
    // Whether initPlatform answers at once or waits for finishInit().
    bool initAtOnce = true;

    void initPlatform(std::function<void()> done) override {
        if (initAtOnce) {
            if (done)
                done();
        } else {
            pendingInits.push_back(std::move(done));
        }
    }
    std::shared_ptr<platform::webview::WebView> create(
        const platform::webview::WebViewOptions& o) override {
        auto v = std::make_shared<FakeWebView>();
        v->options = o;
        views.push_back(v);
        return v;
    }
    void finishInit() {
        auto inits = std::move(pendingInits);
        pendingInits.clear();
        for (auto& i : inits)
            if (i)
                i();
    }
    std::shared_ptr<FakeWebView> last() const { return views.empty() ? nullptr : views.back(); }
};

class FakeWebViewCard final : public platform::webview::WebViewCard {
public:
    std::vector<platform::webview::CardContent> shown;
    int closes = 0;

    void show(const platform::webview::CardContent& c, std::function<void(int)> onChoice) override {
        shown.push_back(c);
        _onChoice = std::move(onChoice);
    }
    void close() override {
        ++closes;
        _onChoice = nullptr;
    }
    bool isShown() const override { return bool(_onChoice); }
    // The player picks a choice of the card shown.
    bool choose(int index) {
        auto f = std::move(_onChoice);
        _onChoice = nullptr;
        if (!f)
            return false;
        f(index);
        return true;
    }

private:
    std::function<void(int)> _onChoice;
};

}  // namespace support::webview
