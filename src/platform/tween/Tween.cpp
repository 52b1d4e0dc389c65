/*
 * Runs a set of property changes over time from a single clock value, _currentTime, which is
 * negative during a delay and climbs to _totalTime in each cycle. advanceTime drives everything:
 * it moves that value, calls start when it first passes 0, computes the eased progress, lets
 * writeProperties apply it to the target and then handles the end of a cycle. One call may cross
 * several cycles. Callbacks run in the middle of this and may change the tween, so state is
 * settled before they are called.
 */
#include "platform/tween/Tween.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <stdexcept>

namespace platform::tween {

namespace {

constexpr double MIN_TIME = 0.0001;
constexpr double NaN = std::numeric_limits<double>::quiet_NaN();

bool isColourName(std::string_view name) {
    return name.find("color") != std::string_view::npos ||
           name.find("Color") != std::string_view::npos;
}

// Mixes each 8-bit channel by itself, as mixing the packed number would carry from one channel
// into the next. Black to 0xFFFFFF at progress 0.5 gives 127.5 per channel, rounded to 128, so
// 0x808080. Negative inputs become 0, since their conversion to an unsigned type is undefined.
double mixRgb(double start, double end, double progress) {
    auto s = static_cast<std::uint32_t>(std::max(0.0, start));
    auto e = static_cast<std::uint32_t>(std::max(0.0, end));
    std::uint32_t out = 0;
    for (int shift = 16; shift >= 0; shift -= 8) {
        double a = static_cast<double>((s >> shift) & 0xFFu);
        double b = static_cast<double>((e >> shift) & 0xFFu);
        // Back and elastic easings overshoot; a channel must not bleed into its neighbour.
        double v = std::clamp(std::round(a + (b - a) * progress), 0.0, 255.0);
        out |= static_cast<std::uint32_t>(v) << shift;
    }
    return static_cast<double>(out);
}

}  // namespace

Tween::Tween(std::shared_ptr<TweenTarget> target, double time, std::string transition) {
    reset(std::move(target), time, std::move(transition));
}

void Tween::reset(std::shared_ptr<TweenTarget> target, double time, std::string transition) {
    _targetKey = TweenKey(target);
    _target = target;
    _properties.clear();
    _transitionName = std::move(transition);
    _transitionFunction.reset();
    _customTransition = false;
    // Never zero, because advanceTime divides by it; zero, negative and NaN times all become
    // MIN_TIME.
    _totalTime = std::max(MIN_TIME, time);
    _currentTime = 0;
    _progress = 0;
    _delay = 0;
    _repeatDelay = 0;
    _repeatCount = 1;
    _currentCycle = -1;
    _reverse = false;
    _roundToInt = false;
    _onStart = _onUpdate = _onRepeat = _onComplete = nullptr;
}

void Tween::animate(std::string property, double endValue) {
    for (auto& p : _properties) {
        if (p.name == property) {
            // Only the end changes. A start value already read stays, so progress goes on from the
            // original start.
            p.end = endValue;
            return;
        }
    }
    // Must be worked out before the name is moved from. The NaN start marks a value not read yet.
    bool rgb = isColourName(property);
    _properties.push_back(Property{std::move(property), NaN, endValue, rgb});
}

void Tween::moveTo(double x, double y) {
    animate("x", x);
    animate("y", y);
}

void Tween::scaleTo(double factor) {
    animate("scaleX", factor);
    animate("scaleY", factor);
}

void Tween::fadeTo(double alpha) {
    animate("alpha", alpha);
}

void Tween::rotateTo(double radians) {
    animate("rotation", radians);
}

bool Tween::animatesProperty(std::string_view property) const {
    return std::any_of(_properties.begin(), _properties.end(),
                       [&](const Property& p) { return p.name == property; });
}

double Tween::getEndValue(std::string_view property) const {
    for (auto& p : _properties) {
        if (p.name == property)
            return p.end;
    }
    return NaN;
}

bool Tween::isComplete() const {
    // The count matters because it drops to 1 only for the last cycle. A tween stopped by fail
    // also counts as complete.
    return _currentTime >= _totalTime && _repeatCount == 1;
}

void Tween::setTransition(std::string name) {
    _transitionName = std::move(name);
    _customTransition = false;
    _transitionFunction.reset();
    // Before the start the name is only stored, and start looks it up. A running tween needs the
    // function at its next update, so the look-up happens here.
    if (_currentCycle >= 0) {
        _transitionFunction = Transitions::find(_transitionName);
        if (!_transitionFunction)
            fail("Invalid transition: " + _transitionName);
    }
}

void Tween::setTransitionFunction(Transitions::Function function) {
    _transitionName = "custom";
    _customTransition = true;
    _transitionFunction = std::make_shared<const Transitions::Function>(std::move(function));
}

void Tween::setDelay(double seconds) {
    // Shifts the clock by the change in delay, which keeps the time already waited. With delay 1
    // and clock -0.4, a new delay of 2 gives -1.4: 0.6 seconds are still behind it.
    _currentTime = _currentTime + _delay - seconds;
    _delay = seconds;
}

void Tween::fail(const std::string& message) {
    // A tween that cannot run leaves its clocks, so the error is reported once, not every frame.
    _repeatCount = 1;
    // Together with a count of 1 this is the finished state that advanceTime tests first, so it
    // returns before using a missing easing.
    _currentTime = _totalTime;
    requestRemovalFromClock();
    throw std::invalid_argument(message);
}

void Tween::start() {
    if (!_customTransition) {
        _transitionFunction = Transitions::find(_transitionName);
        if (!_transitionFunction)
            fail("Invalid transition: " + _transitionName);
    }
    if (auto target = _target.lock()) {
        for (auto& p : _properties) {
            double v = 0;
            if (!target->getTweenProperty(p.name, v))
                fail("Invalid property: " + p.name);
            p.start = v;
        }
    }
}

void Tween::writeProperties(TweenTarget* target) {
    for (auto& p : _properties) {
        if (std::isnan(p.start)) {
            // Animated after the start: starts from the value it has now.
            double v = 0;
            if (!target->getTweenProperty(p.name, v))
                fail("Invalid property: " + p.name);
            // The progress already reached applies at once: a property at 10, added at progress
            // 0.5 with end 20, is first written as 15.
            p.start = v;
        }
        double value =
            p.rgb ? mixRgb(p.start, p.end, _progress) : p.start + (p.end - p.start) * _progress;
        if (_roundToInt && !p.rgb)
            value = std::round(value);
        target->setTweenProperty(p.name, value);
    }
}

void Tween::advanceTime(double passedSeconds) {
    const bool owned = hasOwner();
    double time = passedSeconds;
    while (time != 0) {
        // The exact comparison works because the clock is set to _totalTime itself when it runs
        // past it.
        if (_repeatCount == 1 && _currentTime == _totalTime)
            return;
        double previousTime = _currentTime;
        double restTime = _totalTime - _currentTime;
        // Time beyond the end of this cycle goes to the next pass. With a total of 1, three cycles
        // and no repeat delay, an advance of 2.5 ends two cycles and leaves the clock at 0.5 in
        // the third.
        double carryOver = time > restTime ? time - restTime : 0.0;
        _currentTime += time;
        if (_currentTime <= 0)
            return;  // the delay is not over yet
        if (_currentTime > _totalTime)
            _currentTime = _totalTime;

        if (_currentCycle < 0 && previousTime <= 0 && _currentTime > 0) {
            // Counted before start runs, so a second start is impossible, and a setTransition call
            // from onStart looks up its easing at once.
            ++_currentCycle;
            start();
            if (_onStart) {
                // A copy is called because the callback may replace _onStart, or reset the tween,
                // while it runs.
                auto cb = _onStart;
                cb();
            }
        }

        double ratio = _currentTime / _totalTime;
        // Cycles count from 0, so the odd ones run backwards: a quarter of the way through cycle 1
        // the easing gets 0.75.
        bool reversed = _reverse && (_currentCycle % 2 == 1);
        const auto& ease = *_transitionFunction;
        _progress = reversed ? ease(1.0 - ratio) : ease(ratio);
        if (auto target = _target.lock())
            writeProperties(target.get());
        if (_onUpdate) {
            auto cb = _onUpdate;
            cb();
        }

        if (previousTime < _totalTime && _currentTime >= _totalTime) {
            if (_repeatCount == 0 || _repeatCount > 1) {
                // A repeat delay is negative time, like the first delay, and the carried-over time
                // is spent on it first. A count of 0 is never lowered, so it repeats without end.
                _currentTime = -_repeatDelay;
                ++_currentCycle;
                if (_repeatCount > 1)
                    --_repeatCount;
                if (_onRepeat) {
                    auto cb = _onRepeat;
                    cb();
                }
            } else {
                // Kept aside: the callback may reset the tween or give it new callbacks.
                auto cb = _onComplete;
                // Comes before the callback, so that a callback which puts the tween back on a
                // clock does not have it taken off again afterwards.
                requestRemovalFromClock();
                if (cb)
                    cb();
                return;
            }
        }
        // Taken off its clock in a callback: the rest of this advance is not its business.
        if (owned && !hasOwner())
            return;
        time = carryOver;
    }
}

}  // namespace platform::tween
