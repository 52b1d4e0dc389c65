/*
 * Stores the latest answer of a reachability check and tells listeners when it flips. The checks
 * themselves are left to subclasses, which report through setReachable.
 */
#include "platform/device/NetworkReachability.h"

#include <algorithm>

namespace platform::device {

NetworkReachability::ListenerId NetworkReachability::addChangeListener(Listener listener) {
    const ListenerId id = _nextId++;
    _listeners.emplace_back(id, std::move(listener));
    return id;
}

bool NetworkReachability::removeChangeListener(ListenerId id) {
    return std::erase_if(_listeners, [id](const auto& l) { return l.first == id; }) > 0;
}

void NetworkReachability::setReachable(bool reachable) {
    const bool changed = reachable != _reachable;  // before any answer: "unreachable"
    _answered = true;
    _reachable = reachable;
    // A first answer of false equals the starting value and is recorded silently; a first answer
    // of true is announced.
    if (!changed)
        return;
    // The copy lets a listener add or remove listeners during the pass: a removed one is no longer
    // called, an added one waits for the next change.
    const auto listeners = _listeners;
    for (const auto& [id, l] : listeners) {
        const bool present = std::any_of(_listeners.begin(), _listeners.end(),
                                         [&](const auto& e) { return e.first == id; });
        if (present && l)
            l(reachable);
    }
}

}  // namespace platform::device
