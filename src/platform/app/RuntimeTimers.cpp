#include "platform/app/RuntimeTimers.h"

#include <algorithm>
#include <vector>

namespace platform::app {

RuntimeTimers::Id RuntimeTimers::add(double delay, double interval, Callback callback) {
    Id id = _next++;
    _timers.emplace(id, Timer{_now + std::max(0.0, delay), interval, std::move(callback)});
    return id;
}

RuntimeTimers::Id RuntimeTimers::setTimeout(double delaySeconds, Callback callback) {
    return add(delaySeconds, 0.0, std::move(callback));
}

RuntimeTimers::Id RuntimeTimers::setInterval(double intervalSeconds, Callback callback) {
    // A zero interval would fire on every frame without a pause; keep a floor.
    double interval = std::max(intervalSeconds, 1e-3);
    return add(interval, interval, std::move(callback));
}

void RuntimeTimers::clear(Id id) {
    _timers.erase(id);
}

void RuntimeTimers::advanceTo(double nowSeconds) {
    if (nowSeconds > _now)
        _now = nowSeconds;
    std::vector<std::pair<double, Id>> due;
    for (const auto& [id, t] : _timers)
        if (t.due <= _now)
            due.emplace_back(t.due, id);
    std::sort(due.begin(), due.end());
    for (const auto& [when, id] : due) {
        auto it = _timers.find(id);
        if (it == _timers.end())
            continue;  // cleared by an earlier callback
        Callback cb = it->second.callback;
        if (it->second.interval > 0) {
            // An interval fires at most once per advance; missed beats are skipped, not burst.
            double next = it->second.due + it->second.interval;
            it->second.due = next > _now ? next : _now + it->second.interval;
        } else {
            _timers.erase(it);
        }
        cb();
    }
}

}  // namespace platform::app
