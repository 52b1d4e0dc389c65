#pragma once
#include <string_view>

namespace platform::display {

// The life of one finger (or the mouse button): began, then moved or stationary frames, then ended.
enum class TouchPhase { Began, Moved, Stationary, Ended };

inline std::string_view toString(TouchPhase p) {
    switch (p) {
        case TouchPhase::Began:
            return "began";
        case TouchPhase::Moved:
            return "moved";
        case TouchPhase::Stationary:
            return "stationary";
        case TouchPhase::Ended:
            return "ended";
    }
    return "began";
}

}  // namespace platform::display
