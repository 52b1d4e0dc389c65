#pragma once
// A scripted HttpClient for the game's tests: it records every request, answers from rules
// (first matching rule wins; a once-rule is used up) or leaves the request pending until the
// test completes it, and delivers like the device client: only from poll(), held completions
// waiting while in the background. A completed download writes the reply body to its file.
#include <deque>
#include <map>
#include <optional>
#include <vector>

#include "platform/net/HttpClient.h"

namespace support::net {

class FakeHttpClient final : public platform::net::HttpClient {
public:
    struct Sent {
        platform::net::RequestId id;
        platform::net::HttpRequest request;
    };

    static std::shared_ptr<FakeHttpClient> create() { return std::make_shared<FakeHttpClient>(); }

    // ---- scripting ----------------------------------------------------------------------
    // Requests of that method whose address (query included) starts with urlPrefix get reply.
    void respond(platform::net::Method method, std::string urlPrefix,
                 platform::net::HttpResponse reply);
    void respondOnce(platform::net::Method method, std::string urlPrefix,
                     platform::net::HttpResponse reply);
    // Ahead of every rule given so far.
    void respondFirst(platform::net::Method method, std::string urlPrefix,
                      platform::net::HttpResponse reply, bool once = false);
    void clearRules() { _rules.clear(); }
    // Completes a pending request (delivered at the next poll()). False when none is pending.
    bool complete(platform::net::RequestId id, platform::net::HttpResponse reply);

    static platform::net::HttpResponse ok(std::string body, int status = 200);
    static platform::net::HttpResponse httpError(int status, std::string body);
    static platform::net::HttpResponse ioError(std::string what = "connection refused",
                                               bool timedOut = false);
    static platform::net::HttpResponse securityError(
        std::string what = "certificate verify failed");

    // ---- inspection ---------------------------------------------------------------------
    const std::vector<Sent>& sent() const { return _sent; }
    // The full address of a request as the device client would send it.
    static std::string fullUrl(const platform::net::HttpRequest& request);
    std::vector<platform::net::RequestId> waiting() const;  // pending, unanswered

    // ---- HttpClient ---------------------------------------------------------------------
    platform::net::RequestId send(platform::net::HttpRequest request,
                                  platform::net::HttpCallback onDone) override;
    bool cancel(platform::net::RequestId id) override;
    void poll() override;
    void setBackground(bool inBackground) override { _background = inBackground; }
    bool inBackground() const override { return _background; }
    std::size_t pending() const override {
        return _waiting.size() + _finished.size() + _held.size();
    }

private:
    struct Rule {
        platform::net::Method method;
        std::string prefix;
        platform::net::HttpResponse reply;
        bool once;
    };
    struct Waiting {
        platform::net::HttpRequest request;
        platform::net::HttpCallback callback;
    };
    struct Finished {
        platform::net::RequestId id;
        bool hold;
        platform::net::HttpCallback callback;
        platform::net::HttpResponse response;
    };
    void finish(platform::net::RequestId id, Waiting w, platform::net::HttpResponse reply);

    std::vector<Rule> _rules;
    std::vector<Sent> _sent;
    std::map<platform::net::RequestId, Waiting> _waiting;
    std::deque<Finished> _finished;
    std::deque<Finished> _held;
    std::deque<Finished>* _delivering = nullptr;
    platform::net::RequestId _nextId = 1;
    bool _background = false;
};

}  // namespace support::net
