/*
 * Keeps canned replies, waiting requests and a log of URLs in memory, so a test decides both the
 * answer and the moment it arrives.
 */
#pragma once
// An HTTP client with fixed replies by exact URL (anything else: a refused connection),
// delivered from poll() like the device's client.
#include <map>
#include <string>
#include <vector>

#include "platform/net/HttpClient.h"

namespace support::assets {

class FixedHttpClient final : public platform::net::HttpClient {
public:
    // Replies are looked up during poll(), so one set after send() still counts; setting the same
    // URL again replaces the earlier reply.
    void reply(const std::string& url, int status, std::string body) {
        _replies[url] = {status, std::move(body)};
    }
    // In send order, including repeats and requests cancelled later.
    const std::vector<std::string>& requested() const { return _requested; }

    platform::net::RequestId send(platform::net::HttpRequest request,
                                  platform::net::HttpCallback onDone) override;
    bool cancel(platform::net::RequestId id) override;
    void poll() override;
    // Only stored; poll() delivers the same way in either state.
    void setBackground(bool b) override { _background = b; }
    bool inBackground() const override { return _background; }
    std::size_t pending() const override { return _queue.size(); }

private:
    struct Pending {
        platform::net::RequestId id;
        std::string url;
        platform::net::HttpCallback callback;
    };
    std::map<std::string, std::pair<int, std::string>> _replies;
    std::vector<Pending> _queue;
    std::vector<std::string> _requested;
    platform::net::RequestId _next = 1;
    bool _background = false;
};

}  // namespace support::assets
