#pragma once
// Names of the events a scroll container raises on itself, and of the one it sends to the
// objects under a finger that has turned into a drag.
#include <string_view>

namespace platform::ui {

struct ScrollEvents {
    // The scroll position changed (drag, throw, animation or a setter).
    static constexpr std::string_view SCROLL = "scroll";
    // A drag or an animated scroll began while the container stood still.
    static constexpr std::string_view SCROLL_START = "scrollStart";
    // The container came to rest within its range after a drag, a throw or an animation.
    static constexpr std::string_view SCROLL_COMPLETE = "scrollComplete";
    // Sent (not bubbling) to the touched object and each of its ancestors inside the container
    // when the touch becomes a drag: a button that hears it forgets its press, so the release
    // that ends the drag is no tap.
    static constexpr std::string_view TOUCH_CANCEL = "touchCancel";
};

}  // namespace platform::ui
