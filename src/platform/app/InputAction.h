#pragma once
// One thing the user or the window system did, in the runtime's own terms. The SDL event
// translator produces them; scripts and tests inject the same records.
#include <cstdint>
#include <variant>

#include "platform/device/Lifecycle.h"

namespace platform::app {

struct TouchAction {
    enum class Phase { Began, Moved, Ended };
    int id = 0;  // stable for one finger (or the mouse) from Began to Ended
    Phase phase = Phase::Began;
    float x = 0;  // drawable pixels (what a screenshot shows)
    float y = 0;
};

struct KeyAction {
    int keyCode = 0;  // KeyCodes
    std::uint32_t charCode = 0;
    bool down = true;
};

struct LifecycleAction {
    device::AppEvent event = device::AppEvent::Activate;
};

struct QuitAction {};
struct ResizeAction {};
// The device date of a headless run jumps forward (a script's "clock").
struct ClockAction {
    std::int64_t ms = 0;
};

using InputAction =
    std::variant<TouchAction, KeyAction, LifecycleAction, QuitAction, ResizeAction, ClockAction>;

}  // namespace platform::app
