/*
 * Moves numeric values from a start to an end over clock time, through target properties or
 * through reader and writer functions. The creating methods build an Entry, let overwrite() strip
 * clashing properties from older entries, and append it with add(); the timer and curve forms are
 * built on tweenAccessors(). update() then reads the clock once, samples start values at an
 * entry's first due update, writes eased values and retires finished entries. Slots emptied during
 * an update stay null and their entries wait in _dropped until compact() runs, which keeps the
 * walk's indexes and entry pointers valid.
 */
#include "platform/tween/PropertyTweener.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <limits>
#include <stdexcept>

#include "platform/core/ServiceContext.h"

namespace platform::tween {

namespace {
constexpr double NaN = std::numeric_limits<double>::quiet_NaN();
// Clock readings are sums of frame times; a tween due "now" must not miss its frame by one ulp.
constexpr double EPSILON = 1e-9;
}  // namespace

struct PropertyTweener::Entry {
    struct Property {
        std::string name;
        // NaN marks a start value not yet read; update() skips such a property, as happens when
        // the target is gone by the first due update.
        double start = NaN;
        double end = 0;
        std::function<double()> get;  // accessor form; empty for target properties
        std::function<void(double)> set;
    };

    TweenId id = 0;
    TweenKey key;
    std::weak_ptr<TweenTarget> target;
    std::vector<Property> properties;
    bool isTimer = false;  // made without properties: never overwritten
    double begin = 0;      // engine time at which the properties start to move
    double time = 0;
    std::shared_ptr<const Transitions::Function> ease;
    std::function<void()> onComplete;
    std::function<void()> onUpdate;
    bool started = false;

    double end() const { return begin + time; }
    // Spans of positive length that only touch do not overlap: 0 to 1 s and 1 to 2 s leave each
    // other alone. If either has no length the ends count, since a strict test would miss an
    // instant tween at 1 s against a span ending at 1 s.
    bool overlaps(const Entry& o) const {
        if (time <= 0 || o.time <= 0)
            return begin <= o.end() && o.begin <= end();
        return begin < o.end() && o.begin < end();
    }
};

PropertyTweener::PropertyTweener(std::shared_ptr<const core::Clock> clock)
    : _clock(std::move(clock)) {}

PropertyTweener::~PropertyTweener() = default;

PropertyTweener& PropertyTweener::shared() {
    return core::ServiceContext::current().get<PropertyTweener>();
}

double PropertyTweener::now() const {
    return _clock ? _clock->realSeconds() : core::Clock::device().realSeconds();
}

namespace {
// An empty name means linear. Callers resolve the ease before touching the tween list, so an
// unknown name fails without disturbing running tweens.
std::shared_ptr<const Transitions::Function> resolveEase(const std::string& name) {
    auto f = Transitions::find(name.empty() ? Transitions::LINEAR : std::string_view(name), true);
    if (!f)
        throw std::invalid_argument("Invalid transition: " + name);
    return f;
}
}  // namespace

PropertyTweener::TweenId PropertyTweener::tween(std::shared_ptr<TweenTarget> target, double time,
                                                PropertyValues properties,
                                                PropertyTweenOptions options) {
    auto e = std::make_unique<Entry>();
    e->ease = resolveEase(options.ease);
    e->key = TweenKey(target);
    e->target = target;
    for (auto& [name, value] : properties) {
        Entry::Property p;
        p.name = std::move(name);
        p.end = value;
        e->properties.push_back(std::move(p));
    }
    e->isTimer = e->properties.empty();
    // A negative delay counts as 0. A delay of 2 s requested at 10 s on the clock gives begin 12,
    // and a time of 3 s then gives end() 15.
    e->begin = now() + std::max(0.0, options.delay);
    e->time = std::max(0.0, time);
    e->onComplete = std::move(options.onComplete);
    e->onUpdate = std::move(options.onUpdate);
    // Done before add(), or the new entry would match its own key and span and lose its own
    // properties.
    if (options.overwrite && !e->isTimer)
        overwrite(*e);
    return add(std::move(e));
}

PropertyTweener::TweenId PropertyTweener::tweenAccessors(TweenKey key, double time,
                                                         std::vector<PropertyAccessor> accessors,
                                                         PropertyTweenOptions options) {
    auto e = std::make_unique<Entry>();
    e->ease = resolveEase(options.ease);
    e->key = key;
    for (auto& a : accessors) {
        // The throw comes before overwrite(), so an accessor lacking either function leaves older
        // tweens as they were.
        if (!a.get || !a.set)
            throw std::invalid_argument("Invalid property: " + a.name);
        Entry::Property p;
        p.name = std::move(a.name);
        p.end = a.endValue;
        p.get = std::move(a.get);
        p.set = std::move(a.set);
        e->properties.push_back(std::move(p));
    }
    e->isTimer = e->properties.empty();
    e->begin = now() + std::max(0.0, options.delay);
    e->time = std::max(0.0, time);
    e->onComplete = std::move(options.onComplete);
    e->onUpdate = std::move(options.onUpdate);
    if (options.overwrite && !e->isTimer)
        overwrite(*e);
    return add(std::move(e));
}

PropertyTweener::TweenId PropertyTweener::tweenThroughPoints(
    std::shared_ptr<TweenTarget> target, double time,
    std::shared_ptr<const ThroughPointsCurve> curve, PropertyTweenOptions options) {
    if (!curve)
        curve = std::make_shared<ThroughPointsCurve>(std::vector<ThroughPointsCurve::Point>{});
    const TweenKey key(target);
    // The entry made by tweenAccessors() has no target of its own, so the setters reach it through
    // this weak pointer, while the key and the axis names let overwrite() and removeTweens() match
    // it.
    const std::weak_ptr<TweenTarget> weak = target;
    // Both accessors run 0 -> 1 with the same eased progress; each writes its axis of the point
    // at that fraction of the curve's length.
    auto axis = [&](const char* name, bool isX) {
        return PropertyAccessor{name, [] { return 0.0; },
                                [weak, curve, isX, name](double f) {
                                    if (auto t = weak.lock()) {
                                        const auto p = curve->pointAt(f);
                                        t->setTweenProperty(name, isX ? p.x : p.y);
                                    }
                                },
                                1.0};
    };
    return tweenAccessors(key, time, {axis("x", true), axis("y", false)}, std::move(options));
}

PropertyTweener::TweenId PropertyTweener::timer(TweenKey key, double time,
                                                std::function<void()> onComplete, double delay) {
    // The empty accessor list makes the entry a timer: it takes no properties from other tweens
    // with this key, but removeTweens(key) still drops it.
    return tweenAccessors(
        key, time, {}, PropertyTweenOptions{.delay = delay, .onComplete = std::move(onComplete)});
}

PropertyTweener::TweenId PropertyTweener::add(std::unique_ptr<Entry> entry) {
    // Ids count up from 1. An entry added during an update lands past the range that update walks,
    // so it waits for the next one.
    entry->id = _nextId++;
    TweenId id = entry->id;
    _entries.push_back(std::move(entry));
    ++_count;
    return id;
}

void PropertyTweener::overwrite(const Entry& newer) {
    if (newer.key.isNull())
        return;
    for (auto& slot : _entries) {
        Entry* old = slot.get();
        if (!old || old->isTimer || !(old->key == newer.key) || !old->overlaps(newer))
            continue;
        // If an older tween moves x and y and the newer one moves x, the older keeps y and goes
        // on. Unnamed accessors cannot be matched and stay.
        std::erase_if(old->properties, [&](const Entry::Property& p) {
            if (p.name.empty())
                return false;
            return std::any_of(newer.properties.begin(), newer.properties.end(),
                               [&](const Entry::Property& q) { return q.name == p.name; });
        });
    }
    // A tween whose every property was taken over has nothing left to do, nor to report.
    dropIf([](const Entry& e) { return !e.isTimer && e.properties.empty(); });
}

template <class Pred>
void PropertyTweener::dropIf(Pred pred) {
    std::vector<std::unique_ptr<Entry>> dropped;
    for (auto& slot : _entries) {
        if (slot && pred(*slot)) {
            dropped.push_back(std::move(slot));
            --_count;
            _holes = true;
        }
    }
    // During an update the entries must outlive this call in _dropped, since one of them may be
    // the entry whose callback is running.
    if (_updating > 0) {
        for (auto& d : dropped)
            _dropped.push_back(std::move(d));
    } else {
        compact();
    }
}

void PropertyTweener::compact() {
    std::erase_if(_entries, [](const auto& e) { return !e; });
    _holes = false;
    auto dropped = std::move(_dropped);
    _dropped.clear();
}

void PropertyTweener::removeTweens(TweenKey target) {
    if (target.isNull())
        return;
    // Timers with this key go too, as isTimer is not tested; the overload taking names spares
    // them.
    dropIf([&](const Entry& e) { return e.key == target; });
}

void PropertyTweener::removeTweens(TweenKey target, const std::vector<std::string_view>& names) {
    if (target.isNull())
        return;
    for (auto& slot : _entries) {
        if (!slot || !(slot->key == target))
            continue;
        std::erase_if(slot->properties, [&](const Entry::Property& p) {
            return std::find(names.begin(), names.end(), std::string_view(p.name)) != names.end();
        });
    }
    dropIf([&](const Entry& e) { return e.key == target && !e.isTimer && e.properties.empty(); });
}

bool PropertyTweener::remove(TweenId id) {
    bool found = contains(id);
    if (found)
        dropIf([id](const Entry& e) { return e.id == id; });
    return found;
}

void PropertyTweener::removeAll() {
    dropIf([](const Entry&) { return true; });
}

bool PropertyTweener::isTweening(TweenKey target) const {
    if (target.isNull())
        return false;
    return std::any_of(_entries.begin(), _entries.end(),
                       [&](const auto& e) { return e && e->key == target; });
}

bool PropertyTweener::contains(TweenId id) const {
    return std::any_of(_entries.begin(), _entries.end(),
                       [&](const auto& e) { return e && e->id == id; });
}

void PropertyTweener::update() {
    if (_entries.empty())
        return;
    const double t = now();
    std::exception_ptr firstError;
    ++_updating;
    const std::size_t n = _entries.size();
    for (std::size_t i = 0; i < n; ++i) {
        Entry* e = _entries[i].get();
        if (!e || t < e->begin)
            continue;
        try {
            auto target = e->target.lock();
            // Entries run in the order they were added, so a tween that ends in this pass writes
            // its final value before a follow-up added later reads its start.
            if (!e->started) {
                e->started = true;
                for (auto& p : e->properties) {
                    if (p.get) {
                        p.start = p.get();
                    } else if (target) {
                        double v = 0;
                        if (!target->getTweenProperty(p.name, v))
                            throw std::invalid_argument("Invalid property: " + p.name);
                        p.start = v;
                    }
                }
            }
            double elapsed = std::max(0.0, t - e->begin);
            // For begin 2, time 0.5 and t 2.25 the ratio is 0.5, and with linear easing a run from
            // 10 to 20 gives 15. A time of 0 takes the first branch, which avoids dividing by
            // zero.
            double ratio = elapsed + EPSILON >= e->time ? 1.0 : elapsed / e->time;
            double eased = (*e->ease)(ratio);
            for (auto& p : e->properties) {
                if (std::isnan(p.start))
                    continue;  // target gone before the start
                double v = p.start + (p.end - p.start) * eased;
                if (p.set)
                    p.set(v);
                else if (target)
                    target->setTweenProperty(p.name, v);
            }
            if (e->onUpdate) {
                auto cb = e->onUpdate;
                cb();
            }
            // The update callback may have removed this tween.
            if (ratio >= 1.0 && _entries[i].get() == e) {
                // The entry leaves the list before its completion runs, so contains() is already
                // false for it and a new tween made in the callback takes nothing from it. If the
                // callback throws, the slot is already null and the catch below does not lower
                // _count twice.
                auto cb = std::move(e->onComplete);
                _dropped.push_back(std::move(_entries[i]));
                --_count;
                _holes = true;
                if (cb)
                    cb();
            }
        } catch (...) {
            if (!firstError)
                firstError = std::current_exception();
            // A failure in reading, easing, writing or onUpdate retires the entry without
            // completing it, so it does not throw again on the next frame.
            if (_entries[i].get() == e) {
                _dropped.push_back(std::move(_entries[i]));
                --_count;
                _holes = true;
            }
        }
    }
    --_updating;
    if (_updating == 0 && _holes)
        compact();
    if (firstError)
        std::rethrow_exception(firstError);
}

}  // namespace platform::tween
