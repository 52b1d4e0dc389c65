/*
 * Keeps listeners in registration order and runs them for an event, first on the dispatching
 * object and then, if the event bubbles, up the chain of bubble parents. Entries are shared
 * between the registry and the snapshot a running dispatch takes, so removal both erases an entry
 * from the registry and sets its removed flag, which the snapshot loop checks. Additions reach
 * only the registry and wait for a later snapshot.
 */
#include "platform/display/EventDispatcher.h"

#include <algorithm>

namespace platform::display {

ListenerId EventDispatcher::nextId() {
    static ListenerId counter = 0;
    // Incrementing first makes the first id 1, which leaves 0 free as the answer for an empty
    // listener. The counter is shared by all dispatchers, so an id from one does not match an
    // entry of another.
    return ++counter;
}

ListenerId EventDispatcher::addEventListener(std::string_view type, Listener listener) {
    if (!listener)
        return 0;
    auto id = nextId();
    _entries.push_back(
        std::make_shared<Entry>(Entry{std::string(type), std::move(listener), id, nullptr, 0}));
    return id;
}

ListenerId EventDispatcher::addEventListener(std::string_view type, const void* owner,
                                             Listener listener, std::uint64_t key) {
    if (!listener)
        return 0;
    if (owner == nullptr)
        return addEventListener(type, std::move(listener));
    for (auto& e : _entries) {
        if (!e->removed && e->owner == owner && e->key == key && e->type == type) {
            // The entry is changed in place, so the listener keeps its id and its position in the
            // running order. A snapshot that holds this entry runs the new function if its turn
            // has not come yet.
            e->listener = std::move(listener);
            return e->id;
        }
    }
    auto id = nextId();
    _entries.push_back(
        std::make_shared<Entry>(Entry{std::string(type), std::move(listener), id, owner, key}));
    return id;
}

void EventDispatcher::removeEventListener(std::string_view type, ListenerId id) {
    std::erase_if(_entries, [&](const std::shared_ptr<Entry>& e) {
        // Both must match: an id given with a different type removes nothing.
        if (e->id == id && e->type == type)
            return e->removed = true;
        return false;
    });
}

void EventDispatcher::removeEventListener(std::string_view type, const void* owner,
                                          std::uint64_t key) {
    std::erase_if(_entries, [&](const std::shared_ptr<Entry>& e) {
        // Token listeners are stored with a null owner and key 0, so without the null check a call
        // with a null owner would erase all of them for this type.
        if (e->owner == owner && e->owner != nullptr && e->key == key && e->type == type)
            return e->removed = true;
        return false;
    });
}

void EventDispatcher::removeEventListenersOf(const void* owner) {
    if (owner == nullptr)
        return;
    std::erase_if(_entries, [&](const std::shared_ptr<Entry>& e) {
        if (e->owner == owner)
            return e->removed = true;
        return false;
    });
}

void EventDispatcher::removeEventListeners(std::string_view type) {
    std::erase_if(_entries, [&](const std::shared_ptr<Entry>& e) {
        if (type.empty() || e->type == type)
            return e->removed = true;
        return false;
    });
}

bool EventDispatcher::hasEventListener(std::string_view type) const {
    return std::any_of(_entries.begin(), _entries.end(), [&](auto& e) { return e->type == type; });
}

bool EventDispatcher::hasEventListener(std::string_view type, ListenerId id) const {
    return std::any_of(_entries.begin(), _entries.end(),
                       [&](auto& e) { return e->type == type && e->id == id; });
}

bool EventDispatcher::hasEventListener(std::string_view type, const void* owner,
                                       std::uint64_t key) const {
    return std::any_of(_entries.begin(), _entries.end(), [&](auto& e) {
        return e->type == type && e->owner == owner && e->key == key;
    });
}

void EventDispatcher::invokeListeners(Event& event) {
    if (_entries.empty())
        return;
    std::vector<std::shared_ptr<Entry>> snapshot;
    for (auto& e : _entries)
        if (e->type == event.type())
            snapshot.push_back(e);
    if (snapshot.empty())
        return;
    // Holds this object, where keepAlive gives a reference, until the loop ends, since a listener
    // may drop the last outside one.
    auto guard = keepAlive();
    event._currentTarget = this;
    for (auto& e : snapshot) {
        if (e->removed)
            continue;
        auto listener = e->listener;  // the listener may replace or remove itself while it runs
        listener(event);
        if (event._stopsImmediatePropagation)
            break;
    }
}

void EventDispatcher::dispatchEvent(Event& event) {
    event._target = this;
    // Clears stops left by an earlier dispatch so that the same event object can be sent again.
    event._stopsPropagation = event._stopsImmediatePropagation = false;
    if (!event.bubbles()) {
        invokeListeners(event);
        return;
    }
    // The chain is fixed before any listener runs, so moving objects around during the
    // dispatch changes nothing about who hears this event; every member stays alive until the end.
    std::vector<EventDispatcher*> chain;
    std::vector<std::shared_ptr<const void>> guards;
    for (EventDispatcher* d = this; d != nullptr; d = d->bubbleParent()) {
        chain.push_back(d);
        guards.push_back(d->keepAlive());
    }
    for (auto* d : chain) {
        d->invokeListeners(event);
        if (event._stopsPropagation)
            break;
    }
}

void EventDispatcher::dispatchEventWith(std::string_view type, bool bubbles, std::any data) {
    Event e(std::string(type), bubbles, std::move(data));
    dispatchEvent(e);
}

}  // namespace platform::display
