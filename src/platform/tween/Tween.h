#pragma once
// A tween of named numeric properties of one target, advanced by an animation clock (Juggler).
//
// - Properties are read and written through TweenTarget by name ("x", "alpha", "scale", any name
//   the target's class knows). A name holding "color"/"Color" is tweened per RGB channel.
//   Every other property, rotation included, runs in a straight line from start to end, so a
//   tween from 0 to 2 pi turns a full circle.
// - Time starts at -delay; the tween starts when its time passes 0: only then are the easing
//   looked up and the start values read, so a tween made early animates from where the target is
//   when it starts.
// - The target is held weakly: once it is gone the tween keeps its time and its callbacks (they
//   are expected to test their own objects, like every late callback) but writes nothing.
// - When it completes, the tween asks its clocks to drop it and then calls onComplete. A tween
//   taken off a clock and added again continues where it stopped; reset() reuses it.
// - repeatCount 0 repeats until removed; reverse plays every second cycle backwards.
// - A start with an unknown easing or a property the target lacks fails with
//   "Invalid transition: <name>" or "Invalid property: <name>"; the tween leaves its clocks first.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/tween/Animatable.h"
#include "platform/tween/Transitions.h"
#include "platform/tween/TweenKey.h"
#include "platform/tween/TweenTarget.h"

namespace platform::tween {

class Tween : public Animatable {
public:
    using Callback = std::function<void()>;

    Tween(std::shared_ptr<TweenTarget> target, double time,
          std::string transition = std::string(Transitions::LINEAR));

    // Makes the tween new again (no properties, no callbacks, time at -delay = 0).
    void reset(std::shared_ptr<TweenTarget> target, double time,
               std::string transition = std::string(Transitions::LINEAR));

    // Animates a property to endValue; a property already animated gets the new end value.
    void animate(std::string property, double endValue);
    void moveTo(double x, double y);
    void scaleTo(double factor);  // scaleX and scaleY
    void fadeTo(double alpha);
    void rotateTo(double radians);
    bool animatesProperty(std::string_view property) const;
    // The end value of a property, NaN when it is not animated.
    double getEndValue(std::string_view property) const;

    void advanceTime(double passedSeconds) override;

    // Completed its last cycle.
    bool isComplete() const;
    // The target while it lives.
    std::shared_ptr<TweenTarget> target() const { return _target.lock(); }
    // The identity of the target, kept after the target has gone.
    TweenKey targetKey() const { return _targetKey; }

    const std::string& transition() const { return _transitionName; }
    void setTransition(std::string name);
    // Uses this function instead of a named easing.
    void setTransitionFunction(Transitions::Function function);

    double totalTime() const { return _totalTime; }
    // Seconds into the current cycle; negative while the delay runs.
    double currentTime() const { return _currentTime; }
    // The eased progress of the last update.
    double progress() const { return _progress; }
    double delay() const { return _delay; }
    void setDelay(double seconds);
    int repeatCount() const { return _repeatCount; }
    void setRepeatCount(int count) { _repeatCount = count; }
    double repeatDelay() const { return _repeatDelay; }
    void setRepeatDelay(double seconds) { _repeatDelay = seconds; }
    bool reverse() const { return _reverse; }
    void setReverse(bool value) { _reverse = value; }
    bool roundToInt() const { return _roundToInt; }
    void setRoundToInt(bool value) { _roundToInt = value; }

    void setOnStart(Callback callback) { _onStart = std::move(callback); }
    void setOnUpdate(Callback callback) { _onUpdate = std::move(callback); }
    void setOnRepeat(Callback callback) { _onRepeat = std::move(callback); }
    void setOnComplete(Callback callback) { _onComplete = std::move(callback); }

private:
    struct Property {
        std::string name;
        double start;
        double end;
        bool rgb;
    };
    void start();
    void writeProperties(TweenTarget* target);
    void fail(const std::string& message);

    std::weak_ptr<TweenTarget> _target;
    TweenKey _targetKey;
    std::vector<Property> _properties;
    std::string _transitionName;
    std::shared_ptr<const Transitions::Function> _transitionFunction;
    bool _customTransition = false;
    double _totalTime = 0;
    double _currentTime = 0;
    double _progress = 0;
    double _delay = 0;
    double _repeatDelay = 0;
    int _repeatCount = 1;
    int _currentCycle = -1;
    bool _reverse = false;
    bool _roundToInt = false;
    Callback _onStart, _onUpdate, _onRepeat, _onComplete;
};

}  // namespace platform::tween
