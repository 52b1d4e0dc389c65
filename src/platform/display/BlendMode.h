#pragma once
// How a display object's pixels combine with what lies below. Auto inherits the parent's mode;
// the stage resolves Auto to Normal.
#include <string_view>

namespace platform::display {

enum class BlendMode { Auto, None, Normal, Add, Multiply, Screen, Erase };

inline std::string_view toString(BlendMode m) {
    switch (m) {
        case BlendMode::Auto:
            return "auto";
        case BlendMode::None:
            return "none";
        case BlendMode::Normal:
            return "normal";
        case BlendMode::Add:
            return "add";
        case BlendMode::Multiply:
            return "multiply";
        case BlendMode::Screen:
            return "screen";
        case BlendMode::Erase:
            return "erase";
    }
    return "auto";
}

}  // namespace platform::display
