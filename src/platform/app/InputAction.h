#pragma once
// One thing the user or the window system did, in the runtime's own terms. The SDL event
// translator produces them; scripts and tests inject the same records.
#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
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

// Text the user typed (UTF-8, at most TEXT_SIZE - 1 bytes, as SDL delivers it), while the
// device's text entry runs. A plain array keeps every action trivially copyable.
struct TextAction {
    static constexpr std::size_t TEXT_SIZE = 32;
    std::array<char, TEXT_SIZE> bytes{};
    // Cut to whole characters that fit.
    static TextAction of(std::string_view text);
    std::string_view text() const {
        return {bytes.data(), std::char_traits<char>::length(bytes.data())};
    }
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

using InputAction = std::variant<TouchAction, KeyAction, TextAction, LifecycleAction, QuitAction,
                                 ResizeAction, ClockAction>;

}  // namespace platform::app
