#pragma once
// Horizontal and vertical alignment, with the text names used across the display API:
// "left", "center", "right" and "top", "center", "bottom". Parsing is lenient the way callers
// expect: any unknown name means centre.
#include <string_view>

namespace platform::display {

enum class HAlign { Left, Center, Right };
enum class VAlign { Top, Center, Bottom };

namespace align {
inline constexpr std::string_view LEFT = "left";
inline constexpr std::string_view CENTER = "center";
inline constexpr std::string_view RIGHT = "right";
inline constexpr std::string_view TOP = "top";
inline constexpr std::string_view BOTTOM = "bottom";
}  // namespace align

inline HAlign parseHAlign(std::string_view s) {
    if (s == align::LEFT)
        return HAlign::Left;
    if (s == align::RIGHT)
        return HAlign::Right;
    return HAlign::Center;
}
inline VAlign parseVAlign(std::string_view s) {
    if (s == align::TOP)
        return VAlign::Top;
    if (s == align::BOTTOM)
        return VAlign::Bottom;
    return VAlign::Center;
}
inline std::string_view toString(HAlign a) {
    return a == HAlign::Left ? align::LEFT : a == HAlign::Right ? align::RIGHT : align::CENTER;
}
inline std::string_view toString(VAlign a) {
    return a == VAlign::Top ? align::TOP : a == VAlign::Bottom ? align::BOTTOM : align::CENTER;
}

}  // namespace platform::display
