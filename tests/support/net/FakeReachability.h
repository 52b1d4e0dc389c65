/*
 * check() settles the answer at once and queues it with its callback; poll() then hands the queued
 * answers out in the order of the checks.
 */
#pragma once
// A Reachability whose answers the test sets: per host:port, else the default (reachable).
// Answers are delivered from poll(), like the device's.
#include <deque>
#include <map>
#include <string>
#include <vector>

#include "platform/net/Reachability.h"

namespace support::net {

class FakeReachability final : public platform::net::Reachability {
public:
    void setReachable(const std::string& host, int port, bool reachable) {
        _answers[host + ":" + std::to_string(port)] = reachable;
    }
    void setDefault(bool reachable) { _default = reachable; }
    const std::vector<std::string>& checked() const { return _checked; }

    void check(const std::string& host, int port, Callback onAnswer) override {
        const std::string key = host + ":" + std::to_string(port);
        _checked.push_back(key);
        auto it = _answers.find(key);
        // The answer is fixed here: a later setReachable() or setDefault() does not change a check
        // already queued.
        _queue.emplace_back(std::move(onAnswer), it == _answers.end() ? _default : it->second);
    }
    void poll() override {
        // The queue is emptied before the callbacks run, so a check() made inside one is answered
        // by the next poll(), not this one.
        auto batch = std::move(_queue);
        _queue.clear();
        for (auto& [cb, reachable] : batch)
            if (cb)
                cb(reachable);
    }
    std::size_t pending() const override { return _queue.size(); }

private:
    std::map<std::string, bool> _answers;
    std::vector<std::string> _checked;
    std::deque<std::pair<Callback, bool>> _queue;
    bool _default = true;
};

}  // namespace support::net
