#pragma once
// The property tween engine: tweens of named numeric properties on a clock of real time, apart
// from the animation clocks, so pausing a Juggler (a level's pause) does not hold them. The
// runtime calls update() once a frame; time is read from the device clock (or a clock given to
// the engine), so tests drive it with a ManualClock.
//
// - A tween starts when it is made: after `delay` seconds each property runs from the value it
//   has then to its end value over `time` seconds, eased by name (names ignore case: "LINEAR",
//   "linear", "easeOutBack"). At the end onComplete is called without arguments.
// - A tween with no properties changes nothing and still completes after delay + time (a timer).
// - Overwriting: with `overwrite` (the default) a new tween takes its properties away from the
//   earlier tweens of the same target whose time spans overlap its own; an earlier tween left
//   with no property is dropped without completing. Timers are never overwritten.
// - removeTweens(target) drops the target's tweens; their completions are not called.
// - Targets are held weakly; a tween of a target that has gone keeps time and completes.
// - An unknown ease name fails the creating call with "Invalid transition: <name>". A property
//   the target lacks is found when the tween starts: that tween is dropped and update() fails
//   with "Invalid property: <name>" once every other tween has been moved.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/core/Clock.h"
#include "platform/tween/ThroughPointsCurve.h"
#include "platform/tween/Transitions.h"
#include "platform/tween/TweenKey.h"
#include "platform/tween/TweenTarget.h"

namespace platform::tween {

struct PropertyTweenOptions {
    double delay = 0;
    std::string ease = std::string(Transitions::LINEAR);
    std::function<void()> onComplete{};
    std::function<void()> onUpdate{};
    bool overwrite = true;
};

// A value reached through a reader and a writer instead of a TweenTarget property.
struct PropertyAccessor {
    std::string name;  // for overwriting and removeTweens(key, names); may be empty
    std::function<double()> get{};
    std::function<void(double)> set{};
    double endValue = 0;
};

class PropertyTweener {
public:
    using PropertyValues = std::vector<std::pair<std::string, double>>;
    using TweenId = std::uint64_t;

    // clock: where real time is read; null reads platform::core::Clock::device() at each read.
    explicit PropertyTweener(std::shared_ptr<const core::Clock> clock = nullptr);
    ~PropertyTweener();
    PropertyTweener(const PropertyTweener&) = delete;
    PropertyTweener& operator=(const PropertyTweener&) = delete;

    // The engine the runtime updates every frame.
    static PropertyTweener& shared();

    TweenId tween(std::shared_ptr<TweenTarget> target, double time, PropertyValues properties,
                  PropertyTweenOptions options = {});
    // Values reached through accessors; `key` identifies the tween for removeTweens.
    TweenId tweenAccessors(TweenKey key, double time, std::vector<PropertyAccessor> accessors,
                           PropertyTweenOptions options = {});
    // Moves the target's "x" and "y" along the curve in `time` seconds at constant pace (the ease
    // shapes the pace: linear keeps it constant). Overwrites and is removed as a tween of x and y.
    TweenId tweenThroughPoints(std::shared_ptr<TweenTarget> target, double time,
                               std::shared_ptr<const ThroughPointsCurve> curve,
                               PropertyTweenOptions options = {});
    // A tween without properties: onComplete after delay + time seconds.
    TweenId timer(TweenKey key, double time, std::function<void()> onComplete, double delay = 0);

    void removeTweens(TweenKey target);
    // Takes only these properties away from the target's tweens (a tween left empty is dropped).
    void removeTweens(TweenKey target, const std::vector<std::string_view>& properties);
    bool remove(TweenId id);
    void removeAll();
    bool isTweening(TweenKey target) const;
    bool contains(TweenId id) const;
    std::size_t size() const { return _count; }

    // Moves every tween to the current real time; completions run in the order tweens were made.
    void update();
    // The engine's present time in seconds.
    double now() const;

private:
    struct Entry;
    TweenId add(std::unique_ptr<Entry> entry);
    void overwrite(const Entry& newer);
    template <class Pred>
    void dropIf(Pred pred);
    void compact();

    std::shared_ptr<const core::Clock> _clock;
    std::vector<std::unique_ptr<Entry>> _entries;  // null slots while updating
    std::vector<std::unique_ptr<Entry>> _dropped;  // removed while updating
    std::size_t _count = 0;
    TweenId _nextId = 1;
    int _updating = 0;
    bool _holes = false;
};

}  // namespace platform::tween
