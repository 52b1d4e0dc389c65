#pragma once
// How a text field fits its text into its box.
#include <string_view>

namespace platform::display {

enum class TextFieldAutoSize { None, Horizontal, Vertical, BothDirections };

inline TextFieldAutoSize parseAutoSize(std::string_view s) {
    if (s == "horizontal")
        return TextFieldAutoSize::Horizontal;
    if (s == "vertical")
        return TextFieldAutoSize::Vertical;
    if (s == "bothDirections")
        return TextFieldAutoSize::BothDirections;
    return TextFieldAutoSize::None;
}

struct TextOptions {
    // Break lines at spaces (or inside a word that is wider than the box) to fit the box width.
    bool wordWrap = true;
    // Shrink the font size until the text fits the box (only with autoSize None).
    bool autoScale = false;
    // Grow the box to the text on these axes.
    TextFieldAutoSize autoSize = TextFieldAutoSize::None;
    friend bool operator==(const TextOptions&, const TextOptions&) = default;
};

}  // namespace platform::display
