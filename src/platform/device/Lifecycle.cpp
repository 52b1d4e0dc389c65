/*
 * Tracks focus and background state, tells listeners about events and runs calls that waited for
 * the application to become active. raise sets the flags, dispatches over a copy of the listener
 * list and then drains the queue through runHeld. Listeners and held calls run inside guarded, so
 * an exception ends one callback and not the whole pass.
 */
#include "platform/device/Lifecycle.h"

#include <algorithm>

#include "platform/core/ServiceContext.h"
#include "platform/device/UncaughtErrors.h"

namespace platform::device {

namespace {
template <class F>
void guarded(F&& f) {
    try {
        f();
    } catch (const std::exception& e) {
        UncaughtErrors::report(e);
    } catch (...) {
        UncaughtErrors::reportUnknown();
    }
}
}  // namespace

Lifecycle::ListenerId Lifecycle::addListener(AppEvent event, std::function<void()> listener) {
    const ListenerId id = _nextId++;
    // The wrapper drops the event argument. Being a lambda it is never empty itself, so it has to
    // test the inner listener.
    _listeners.push_back({id, false, event, [l = std::move(listener)](AppEvent) {
                              if (l)
                                  l();
                          }});
    return id;
}

Lifecycle::ListenerId Lifecycle::addListener(std::function<void(AppEvent)> listener) {
    const ListenerId id = _nextId++;
    // With any set to true the event field is not looked at; Activate just fills it.
    _listeners.push_back({id, true, AppEvent::Activate, std::move(listener)});
    return id;
}

bool Lifecycle::removeListener(ListenerId id) {
    return std::erase_if(_listeners, [id](const Entry& e) { return e.id == id; }) > 0;
}

void Lifecycle::raise(AppEvent event) {
    // The flags change before the dispatch, so a listener that asks isActive sees the new state.
    // Activate during background sets the focus but does not make the application active.
    switch (event) {
        case AppEvent::Activate:
            _focused = true;
            break;
        case AppEvent::Deactivate:
            _focused = false;
            break;
        case AppEvent::Background:
            _background = true;
            break;
        case AppEvent::Foreground:
            _background = false;
            break;
    }
    // Listeners added while dispatching wait for the next event; removed ones are skipped.
    const auto snapshot = _listeners;
    for (const auto& entry : snapshot) {
        if (!entry.any && entry.event != event)
            continue;
        const bool stillThere = std::any_of(_listeners.begin(), _listeners.end(),
                                            [&](const Entry& e) { return e.id == entry.id; });
        if (stillThere && entry.call)
            guarded([&] { entry.call(event); });
    }
    // Asks the present flags rather than the event, as a listener may have raised another event
    // meanwhile.
    if (isActive())
        runHeld();
}

void Lifecycle::callWhenActive(std::function<void()> call) {
    if (!call)
        return;
    // During a runHeld pass a new call joins the back of the queue, so it cannot overtake calls
    // given earlier.
    if (isActive() && !_running) {
        guarded(call);
        return;
    }
    _held.push_back(std::move(call));
}

void Lifecycle::runHeld() {
    if (_running)
        return;  // calls held while running join the same pass
    _running = true;
    // isActive is asked before each call because a call may itself raise Deactivate; the rest then
    // stay queued.
    while (!_held.empty() && isActive()) {
        // Taken off the queue before it runs, since the call may add to _held.
        auto call = std::move(_held.front());
        _held.pop_front();
        guarded(call);
    }
    _running = false;
}

Lifecycle& Lifecycle::shared() {
    return core::ServiceContext::current().get<Lifecycle>();
}

}  // namespace platform::device
