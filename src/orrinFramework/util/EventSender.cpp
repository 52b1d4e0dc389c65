#include "orrinFramework/util/EventSender.h"

#include <algorithm>
#include <atomic>

namespace orrinFramework::util {

std::uint64_t EventSender::Listener::nextToken() {
    static std::atomic<std::uint64_t> counter{0};
    return ++counter;
}

EventSender::EventSender(Sender sender) : _state(std::make_shared<State>()) {
    _state->sender = sender;
}

EventSender::~EventSender() = default;

EventSender::Listener EventSender::addListener(Listener listener) {
    if (_state->destroyed)
        return listener;
    auto& list = _state->listeners;
    if (std::find(list.begin(), list.end(), listener) == list.end())
        list.push_back(listener);
    return listener;
}

void EventSender::listenOnce(Listener listener) {
    if (_state->destroyed)
        return;
    _state->once.push_back(std::move(listener));
}

void EventSender::removeListener(const Listener& listener) {
    if (_state->destroyed)
        return;
    auto& list = _state->listeners;
    auto it = std::find(list.begin(), list.end(), listener);
    if (it != list.end())
        list.erase(it);
}

bool EventSender::hasListener(const Listener& listener) const {
    if (_state->destroyed)
        return false;
    const auto& list = _state->listeners;
    return std::find(list.begin(), list.end(), listener) != list.end();
}

bool EventSender::isListened() const {
    if (_state->destroyed)
        return false;
    return !_state->listeners.empty() || !_state->once.empty();
}

void EventSender::dispatch(const Argument& argument) {
    // Hold the state: a listener may drop the last reference to this object's owner.
    std::shared_ptr<State> state = _state;
    if (state->destroyed)
        return;

    // Persistent listeners over a copy: additions and removals count from the next dispatch.
    const std::vector<Listener> copy = state->listeners;
    for (const Listener& l : copy)
        l.invoke(state->sender, argument);

    // Once-listeners over the live list: one appended during this dispatch is reached in this
    // same walk; a nested dispatch or removeAllListeners empties it and so ends the walk.
    for (std::size_t i = 0; i < state->once.size(); ++i) {
        Listener l = state->once[i];  // the call may grow the list
        l.invoke(state->sender, argument);
    }
    state->once.clear();
}

void EventSender::freeListeners() {
    if (_state->destroyed)
        return;
    _state->listeners = {};
}

void EventSender::removeAllListeners() {
    if (_state->destroyed)
        return;
    _state->listeners.clear();
    _state->once.clear();
}

void EventSender::destroy() {
    _state->sender = Sender{};
    _state->listeners.clear();
    _state->once.clear();
    _state->destroyed = true;
}

}  // namespace orrinFramework::util
