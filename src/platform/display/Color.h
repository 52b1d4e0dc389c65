#pragma once
// Colours are 0xRRGGBB unsigned integers; alpha is kept apart as a real in [0, 1].
#include <algorithm>
#include <cstdint>

namespace platform::display::color {

inline constexpr std::uint32_t WHITE = 0xFFFFFF;
inline constexpr std::uint32_t BLACK = 0x000000;

inline constexpr std::uint8_t red(std::uint32_t c) {
    return static_cast<std::uint8_t>((c >> 16) & 0xFF);
}
inline constexpr std::uint8_t green(std::uint32_t c) {
    return static_cast<std::uint8_t>((c >> 8) & 0xFF);
}
inline constexpr std::uint8_t blue(std::uint32_t c) {
    return static_cast<std::uint8_t>(c & 0xFF);
}
inline constexpr std::uint32_t rgb(std::uint32_t r, std::uint32_t g, std::uint32_t b) {
    return ((r & 0xFF) << 16) | ((g & 0xFF) << 8) | (b & 0xFF);
}
// A channel value from a real, rounded and held within 0..255.
inline std::uint32_t channel(double v) {
    return static_cast<std::uint32_t>(std::clamp(v + 0.5, 0.0, 255.0));
}

}  // namespace platform::display::color
