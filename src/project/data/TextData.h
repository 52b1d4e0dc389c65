#pragma once
// A glyph style of the glyph-picture words: the picture-name prefix and its metrics in screen
// units.
#include <cstdint>
#include <string>
#include <utility>

namespace project::data {

struct TextData {
    TextData(std::string name, std::int32_t size, std::int32_t spaceWidth, std::int32_t pivotY)
        : name(std::move(name)), size(size), spaceWidth(spaceWidth), pivotY(pivotY) {}

    std::string name;
    std::int32_t size = 0;
    std::int32_t spaceWidth = 0;
    // The lift: how far short glyphs sit below tall ones.
    std::int32_t pivotY = 0;
};

}  // namespace project::data
