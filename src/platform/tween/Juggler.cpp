/*
 * Keeps shared references to animatable objects and passes scaled time to them in turn. Membership
 * is recorded twice, in _objects and in each object's owner list, and the two must change
 * together. While a walk is running, removal leaves a null slot and parks the object in _dropped,
 * and compact() clears both once the outermost walk ends; otherwise the slot is erased at once.
 * Objects leave through remove(), which also serves their own removal requests, or through
 * removeIf() when matched by key or purged.
 */
#include "platform/tween/Juggler.h"

#include <algorithm>
#include <exception>

namespace platform::tween {

Juggler::~Juggler() {
    // Objects may outlive the clock through other references; detaching them keeps a later removal
    // request from reaching a destroyed owner.
    for (auto& o : _objects) {
        if (o)
            o->detachOwner(this);
    }
}

void Juggler::add(std::shared_ptr<Animatable> object) {
    // Holding itself would make advanceTime() recurse into itself, and a second slot for one
    // object would advance it twice per walk, so both are refused along with null. Attaching the
    // owner below is what makes contains() true.
    if (!object || object.get() == this || contains(object.get()))
        return;
    object->attachOwner(this);
    _objects.push_back(std::move(object));
    ++_count;
}

void Juggler::remove(const Animatable* object) {
    if (!contains(object))
        return;
    auto it = std::find_if(_objects.begin(), _objects.end(),
                           [object](const auto& o) { return o.get() == object; });
    if (it == _objects.end())
        return;
    // Held until this call is over: dropping the last reference may run destructors that
    // come back to this clock.
    std::shared_ptr<Animatable> holder = std::move(*it);
    holder->detachOwner(this);
    --_count;
    // During a walk the slot stays as null so that the indexes the walk uses keep their meaning;
    // erasing would shift a later object into a place already passed.
    if (_advancing > 0) {
        _holes = true;
        _dropped.push_back(std::move(holder));
    } else {
        _objects.erase(it);
    }
}

bool Juggler::contains(const Animatable* object) const {
    // Every held object names this clock among its owners, and only those do.
    return object != nullptr && object->isOwnedBy(this);
}

template <class Pred>
void Juggler::removeIf(Pred pred) {
    // Matches are collected here and released at return or by compact(), so no destructor runs
    // while _objects is being looped over.
    std::vector<std::shared_ptr<Animatable>> dropped;
    for (auto& o : _objects) {
        if (o && pred(*o)) {
            o->detachOwner(this);
            dropped.push_back(std::move(o));
            --_count;
            _holes = true;
        }
    }
    if (_advancing > 0) {
        for (auto& d : dropped)
            _dropped.push_back(std::move(d));
    } else {
        compact();
    }
}

void Juggler::removeTweens(TweenKey target) {
    if (target.isNull())
        return;
    removeIf([&](Animatable& o) {
        auto* t = dynamic_cast<Tween*>(&o);
        return t && t->targetKey() == target;
    });
}

bool Juggler::containsTweens(TweenKey target) const {
    if (target.isNull())
        return false;
    return std::any_of(_objects.begin(), _objects.end(), [&](const auto& o) {
        // Null slots left by a removal during a walk cast to null and so count as no match.
        auto* t = dynamic_cast<const Tween*>(o.get());
        return t && t->targetKey() == target;
    });
}

void Juggler::removeDelayedCalls(TweenKey key) {
    if (key.isNull())
        return;
    removeIf([&](Animatable& o) {
        auto* c = dynamic_cast<DelayedCall*>(&o);
        return c && c->key() == key;
    });
}

bool Juggler::containsDelayedCalls(TweenKey key) const {
    if (key.isNull())
        return false;
    return std::any_of(_objects.begin(), _objects.end(), [&](const auto& o) {
        auto* c = dynamic_cast<const DelayedCall*>(o.get());
        return c && c->key() == key;
    });
}

void Juggler::purge() {
    removeIf([](Animatable&) { return true; });
}

std::shared_ptr<DelayedCall> Juggler::delayCall(DelayedCall::Call call, double delay,
                                                int repeatCount, TweenKey key) {
    auto c = std::make_shared<DelayedCall>(std::move(call), delay, repeatCount, key);
    add(c);
    return c;
}

std::shared_ptr<DelayedCall> Juggler::repeatCall(DelayedCall::Call call, double interval,
                                                 int repeatCount, TweenKey key) {
    return delayCall(std::move(call), interval, repeatCount, key);
}

std::shared_ptr<Tween> Juggler::tween(std::shared_ptr<TweenTarget> target, double time,
                                      PropertyValues properties, TweenOptions options) {
    auto t = std::make_shared<Tween>(std::move(target), time, std::move(options.transition));
    for (auto& [name, value] : properties)
        t->animate(std::move(name), value);
    t->setDelay(options.delay);
    t->setRepeatCount(options.repeatCount);
    t->setRepeatDelay(options.repeatDelay);
    t->setReverse(options.reverse);
    t->setRoundToInt(options.roundToInt);
    t->setOnStart(std::move(options.onStart));
    t->setOnUpdate(std::move(options.onUpdate));
    t->setOnRepeat(std::move(options.onRepeat));
    t->setOnComplete(std::move(options.onComplete));
    add(t);
    return t;
}

void Juggler::advanceTime(double passedSeconds) {
    // A scale of 0.5 turns a 0.2 s frame into 0.1 s for the objects and for _elapsedTime; a nested
    // clock applies its own scale on top.
    double time = passedSeconds * _timeScale;
    if (time == 0)
        return;
    _elapsedTime += time;
    if (_objects.empty())
        return;

    std::exception_ptr firstError;
    // A counter, not a flag: a callback may advance this same clock again, and the inner walk must
    // not compact slots the outer one is still indexing.
    ++_advancing;
    // Only the objects held now; an object added during the walk waits for the next advance.
    const std::size_t n = _objects.size();
    for (std::size_t i = 0; i < n; ++i) {
        // Removed objects stay alive in _dropped until the walk ends, so a raw pointer is safe.
        Animatable* object = _objects[i].get();
        if (!object)
            continue;
        try {
            object->advanceTime(time);
        } catch (...) {
            if (!firstError)
                firstError = std::current_exception();
        }
    }
    --_advancing;
    if (_advancing == 0 && _holes)
        compact();
    if (firstError)
        std::rethrow_exception(firstError);
}

void Juggler::onRemovalRequested(Animatable* object) {
    remove(object);
}

void Juggler::compact() {
    std::erase_if(_objects, [](const auto& o) { return !o; });
    _holes = false;
    // Released last: their destructors may call back into this clock.
    auto dropped = std::move(_dropped);
    _dropped.clear();
}

}  // namespace platform::tween
