#pragma once
// The look of a text field's text. Sizes, leading and letter spacing are in points (stage units).
#include <cstdint>
#include <string>

#include "platform/display/Align.h"

namespace platform::display {

struct TextFormat {
    std::string font = "_sans";
    double size = 12.0;
    std::uint32_t color = 0x000000;
    HAlign horizontalAlign = HAlign::Center;
    VAlign verticalAlign = VAlign::Center;
    bool bold = false;
    bool italic = false;
    bool underline = false;
    bool kerning = true;
    // Extra space between lines; may be negative.
    double leading = 0.0;
    // Extra space between letters.
    double letterSpacing = 0.0;

    TextFormat() = default;
    TextFormat(std::string fontName, double fontSize, std::uint32_t rgb = 0x000000,
               HAlign h = HAlign::Center, VAlign v = VAlign::Center)
        : font(std::move(fontName)),
          size(fontSize),
          color(rgb),
          horizontalAlign(h),
          verticalAlign(v) {}
    friend bool operator==(const TextFormat&, const TextFormat&) = default;
};

}  // namespace platform::display
