#pragma once
// Reachability on libcurl's multi interface: a connect-only transfer per check, nothing sent.
#include <deque>
#include <map>
#include <memory>

#include "platform/net/Reachability.h"

namespace platform::net {

class CurlReachability final : public Reachability {
public:
    explicit CurlReachability(int timeoutSeconds = 5);
    ~CurlReachability() override;
    CurlReachability(const CurlReachability&) = delete;
    CurlReachability& operator=(const CurlReachability&) = delete;

    void check(const std::string& host, int port, Callback onAnswer) override;
    void poll() override;
    std::size_t pending() const override { return _attempts.size() + _answers.size(); }

    // Sleeps until network activity or the time passes (tools and tests).
    void wait(int milliseconds);

private:
    int _timeoutSeconds;
    void* _multi = nullptr;               // CURLM*
    std::map<void*, Callback> _attempts;  // CURL* -> callback
    std::deque<std::pair<Callback, bool>> _answers;
};

}  // namespace platform::net
