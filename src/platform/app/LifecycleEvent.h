#pragma once
// What the window system tells the application about its place on the screen.
#include <string_view>

namespace platform::app {

enum class LifecycleEvent {
    Activate,    // the window got the input focus
    Deactivate,  // the window lost the input focus
    Background,  // the application left the screen (minimised; phone: went to the background)
    Foreground,  // the application is on the screen again
};

constexpr std::string_view lifecycleEventName(LifecycleEvent e) {
    switch (e) {
        case LifecycleEvent::Activate:
            return "activate";
        case LifecycleEvent::Deactivate:
            return "deactivate";
        case LifecycleEvent::Background:
            return "background";
        case LifecycleEvent::Foreground:
            return "foreground";
    }
    return "?";
}

}  // namespace platform::app
