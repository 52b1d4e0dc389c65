#pragma once
// An animation clock: holds animatable objects (tweens, delayed calls, movies, other clocks) and
// advances them all when it is advanced.
//
// - Objects are held strongly until they leave: by remove(), by purge(), or by asking for it
//   themselves (a tween or delayed call when it completes, a movie when it leaves the stage).
// - An advance walks the objects held when it began: an object added during it starts on the
//   next advance; an object removed during it is not advanced again (safe inside the object's
//   own callbacks). Adding an object already held does nothing.
// - Clocks nest: a Juggler is an animatable, so a level's clock is added to the main clock and
//   stands still while it is taken off again (the level's pause).
// - An exception from one object does not keep the others from being advanced; the first one is
//   re-thrown when the advance ends.
// - An advance of 0 s (after timeScale) changes nothing; advance with the frame's time.
// - One thread: clocks are advanced and changed on the game's thread only.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/tween/Animatable.h"
#include "platform/tween/DelayedCall.h"
#include "platform/tween/Transitions.h"
#include "platform/tween/Tween.h"
#include "platform/tween/TweenKey.h"
#include "platform/tween/TweenTarget.h"

namespace platform::tween {

// What Juggler::tween sets besides the properties (designated initialisers read well:
// juggler.tween(sprite, 0.3, {{"alpha", 0}}, {.delay = 0.1, .onComplete = done})).
struct TweenOptions {
    std::string transition = std::string(Transitions::LINEAR);
    double delay = 0;
    int repeatCount = 1;
    double repeatDelay = 0;
    bool reverse = false;
    bool roundToInt = false;
    Tween::Callback onStart{};
    Tween::Callback onUpdate{};
    Tween::Callback onRepeat{};
    Tween::Callback onComplete{};
};

class Juggler : public Animatable, private Animatable::Owner {
public:
    using PropertyValues = std::vector<std::pair<std::string, double>>;

    Juggler() = default;
    ~Juggler() override;
    Juggler(const Juggler&) = delete;
    Juggler& operator=(const Juggler&) = delete;

    void add(std::shared_ptr<Animatable> object);
    void remove(const Animatable* object);
    void remove(const std::shared_ptr<Animatable>& object) { remove(object.get()); }
    bool contains(const Animatable* object) const;
    bool contains(const std::shared_ptr<Animatable>& object) const {
        return contains(object.get());
    }

    // Tweens whose target is `target` (by TweenKey).
    void removeTweens(TweenKey target);
    bool containsTweens(TweenKey target) const;
    // Delayed calls made with that key.
    void removeDelayedCalls(TweenKey key);
    bool containsDelayedCalls(TweenKey key) const;
    // Drops every object.
    void purge();

    // Calls `call` after `delay` seconds (repeatCount times, 0 = until removed).
    std::shared_ptr<DelayedCall> delayCall(DelayedCall::Call call, double delay,
                                           int repeatCount = 1, TweenKey key = {});
    // Calls `call` every `interval` seconds, the first time after one interval.
    std::shared_ptr<DelayedCall> repeatCall(DelayedCall::Call call, double interval,
                                            int repeatCount = 0, TweenKey key = {});
    // Makes a tween of the given properties, adds it and returns it.
    std::shared_ptr<Tween> tween(std::shared_ptr<TweenTarget> target, double time,
                                 PropertyValues properties, TweenOptions options = {});

    void advanceTime(double passedSeconds) override;

    // Seconds this clock has been advanced (after scaling).
    double elapsedTime() const { return _elapsedTime; }
    // Multiplies every advance; 0 holds the clock.
    double timeScale() const { return _timeScale; }
    void setTimeScale(double scale) { _timeScale = scale; }
    // Objects held (those removed during an advance no longer count).
    std::size_t size() const { return _count; }

private:
    void onRemovalRequested(Animatable* object) override;
    void compact();
    template <class Pred>
    void removeIf(Pred pred);

    std::vector<std::shared_ptr<Animatable>> _objects;  // null slots while advancing
    std::vector<std::shared_ptr<Animatable>> _dropped;  // removed while advancing
    std::size_t _count = 0;
    int _advancing = 0;
    bool _holes = false;
    double _elapsedTime = 0;
    double _timeScale = 1;
};

}  // namespace platform::tween
