/*
 * Counts clock time toward a delay and fires the stored call when the total is reached. A
 * repeating timer carries excess time into its next period; the final firing takes the timer off
 * its clocks.
 */
#include "platform/tween/DelayedCall.h"

#include <algorithm>

namespace platform::tween {

namespace {
// A period of zero could not be crossed from below, so the call would never fire; reset() raises
// shorter delays to this.
constexpr double MIN_TIME = 0.0001;
}

DelayedCall::DelayedCall(Call call, double delay, int repeatCount, TweenKey key) {
    reset(std::move(call), delay, repeatCount, key);
}

void DelayedCall::reset(Call call, double delay, int repeatCount, TweenKey key) {
    _call = std::move(call);
    _totalTime = std::max(MIN_TIME, delay);
    _currentTime = 0;
    _repeatCount = repeatCount < 0 ? 1 : repeatCount;
    _key = key;
}

void DelayedCall::advanceTime(double passedSeconds) {
    const bool owned = hasOwner();
    double time = passedSeconds;
    while (true) {
        double previousTime = _currentTime;
        _currentTime = std::min(_currentTime + time, _totalTime);
        if (!(previousTime < _totalTime && _currentTime >= _totalTime))
            return;
        if (_repeatCount == 0 || _repeatCount > 1) {
            if (_repeatCount > 0)
                --_repeatCount;
            _currentTime = 0;
            auto call = _call;
            if (call)
                call();
            // A timer stopped from its own call does not fire again in this advance.
            if (owned && !hasOwner())
                return;
            // With a period of 1 s, an advance of 2.5 s from 0 leaves 1.5 s, then 0.5 s: two
            // calls, and 0.5 s stays on the count.
            time = previousTime + time - _totalTime;
            if (time <= 0)
                return;
        } else {
            auto call = _call;
            // Taken off before the call runs, so the call may add this same timer to a clock
            // again.
            requestRemovalFromClock();
            if (call)
                call();
            return;
        }
    }
}

}  // namespace platform::tween
