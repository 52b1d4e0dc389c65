#pragma once
// The device's HTTP client on libcurl's multi interface. poll() advances every transfer without
// blocking and delivers what finished. TLS peers are always verified.
#include <deque>
#include <map>
#include <memory>
#include <string>

#include "platform/net/HttpClient.h"

namespace platform::net {

class CurlHttpClient final : public HttpClient {
public:
    struct Options {
        // No bytes for this long ends a request (default of HttpRequest::idleTimeoutSeconds).
        int idleTimeoutSeconds = 15;
        std::string userAgent = "Glimmerfall2";
        long maxRedirects = 5;
    };

    CurlHttpClient();
    explicit CurlHttpClient(Options options);
    ~CurlHttpClient() override;
    CurlHttpClient(const CurlHttpClient&) = delete;
    CurlHttpClient& operator=(const CurlHttpClient&) = delete;

    RequestId send(HttpRequest request, HttpCallback onDone) override;
    bool cancel(RequestId id) override;
    void poll() override;
    void advance() override;
    void setBackground(bool inBackground) override { _background = inBackground; }
    bool inBackground() const override { return _background; }
    std::size_t pending() const override;

    // Sleeps until network activity or the time passes (tools and tests; the game never waits).
    void wait(int milliseconds);

private:
    struct Transfer;
    struct Finished {
        RequestId id;
        bool hold;
        HttpCallback callback;
        HttpResponse response;
    };

    void finish(Transfer& t, int curlCode);
    void fail(RequestId id, HttpRequest& request, HttpCallback& onDone, std::string error);
    void deliver(std::deque<Finished>& batch);

    Options _options;
    void* _multi = nullptr;  // CURLM*
    RequestId _nextId = 1;
    std::map<RequestId, std::unique_ptr<Transfer>> _transfers;
    std::deque<Finished> _finished;               // done, waiting for the next delivery
    std::deque<Finished> _held;                   // done while in the background, held on request
    std::deque<Finished>* _delivering = nullptr;  // the batch whose callbacks are running
    bool _background = false;
};

}  // namespace platform::net
