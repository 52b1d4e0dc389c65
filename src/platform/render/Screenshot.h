#pragma once
// A frame in memory: RGBA rows top to bottom.
#include <cstdint>
#include <string>
#include <vector>

namespace platform::render {

struct Screenshot {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgba;

    // The pixel at (x, y) as 0xRRGGBBAA; 0 outside.
    std::uint32_t pixel(int x, int y) const;
    // Writes a PNG file; false (and the reason in `error`) when it cannot.
    bool savePng(const std::string& path, std::string* error = nullptr) const;
};

}  // namespace platform::render
