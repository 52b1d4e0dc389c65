#pragma once
// Plain timers of the runtime, in real time, independent of the display framework's animation
// clock: they keep running while the framework is stopped (a restart "500 ms after coming
// back" must fire although nothing animates). They fire on the main thread at the start of a
// frame, in the order they fall due.
#include <cstdint>
#include <functional>
#include <map>

namespace platform::app {

class RuntimeTimers {
public:
    using Id = std::uint64_t;
    using Callback = std::function<void()>;

    // Fires once, `delaySeconds` after now (as given to the last advance, or 0).
    Id setTimeout(double delaySeconds, Callback callback);
    // Fires every `intervalSeconds` until cleared.
    Id setInterval(double intervalSeconds, Callback callback);
    // Harmless for an unknown or already fired id.
    void clear(Id id);
    std::size_t pending() const { return _timers.size(); }

    // Moves time to `nowSeconds` and fires what fell due, earliest first. A timer set from a
    // callback falls due no earlier than the next advance.
    void advanceTo(double nowSeconds);
    double now() const { return _now; }

private:
    struct Timer {
        double due;
        double interval;  // 0 for one shot
        Callback callback;
    };
    Id add(double delay, double interval, Callback callback);

    std::map<Id, Timer> _timers;
    Id _next = 1;
    double _now = 0;
};

}  // namespace platform::app
