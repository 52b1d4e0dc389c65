#pragma once
// The application's place on the screen, as the native application service reports it: focus
// (activate / deactivate) and background / foreground. The runtime raises the events (from the
// window system's focus, minimise and background notices); the game listens, and holds calls
// until the application is active with callWhenActive.
//
// Active means: focused and not in the background. At start the application counts as active.
// Main thread only.
#include <cstdint>
#include <deque>
#include <functional>
#include <string_view>
#include <vector>

namespace platform::device {

enum class AppEvent { Activate, Deactivate, Background, Foreground };

constexpr std::string_view appEventName(AppEvent e) {
    switch (e) {
        case AppEvent::Activate:
            return "activate";
        case AppEvent::Deactivate:
            return "deactivate";
        case AppEvent::Background:
            return "background";
        case AppEvent::Foreground:
            return "foreground";
    }
    return "?";
}

class Lifecycle {
public:
    using ListenerId = std::uint64_t;

    ListenerId addListener(AppEvent event, std::function<void()> listener);
    // Every event.
    ListenerId addListener(std::function<void(AppEvent)> listener);
    bool removeListener(ListenerId id);
    std::size_t listenerCount() const { return _listeners.size(); }

    // Updates the state, tells the listeners (in the order they were added), then runs the held
    // calls when the application has become active. A listener or call that throws is reported
    // to UncaughtErrors and the others still run.
    void raise(AppEvent event);

    bool isActive() const { return _focused && !_background; }
    bool hasFocus() const { return _focused; }
    bool isInBackground() const { return _background; }

    // Runs the call now when active, else holds it until the application is active again;
    // held calls run in the order they were given.
    void callWhenActive(std::function<void()> call);
    std::size_t heldCalls() const { return _held.size(); }

    // The service the runtime and the game share (a slot of the service context: take it again
    // rather than keeping it past a reset).
    static Lifecycle& shared();

private:
    struct Entry {
        ListenerId id;
        bool any;
        AppEvent event;
        std::function<void(AppEvent)> call;
    };
    void runHeld();

    bool _focused = true;
    bool _background = false;
    bool _running = false;
    ListenerId _nextId = 1;
    std::vector<Entry> _listeners;
    std::deque<std::function<void()>> _held;
};

}  // namespace platform::device
