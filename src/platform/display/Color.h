#pragma once
// Colours are 0xRRGGBB unsigned integers; alpha is kept apart as a real in [0, 1].
#include <algorithm>
#include <cstdint>
#include <optional>
#include <string_view>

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

// The tween properties of a coloured object: "color" (the whole 0xRRGGBB value), "red",
// "green" and "blue" (one channel). The property's value, or none for another name.
inline std::optional<double> tweenChannel(std::uint32_t c, std::string_view name) {
    if (name == "color")
        return c;
    if (name == "red")
        return red(c);
    if (name == "green")
        return green(c);
    if (name == "blue")
        return blue(c);
    return std::nullopt;
}
// The colour with that property set to v (held within its range), or none for another name.
inline std::optional<std::uint32_t> withTweenChannel(std::uint32_t c, std::string_view name,
                                                     double v) {
    if (name == "color")
        return static_cast<std::uint32_t>(std::clamp(v, 0.0, double(WHITE)));
    if (name == "red")
        return rgb(channel(v), green(c), blue(c));
    if (name == "green")
        return rgb(red(c), channel(v), blue(c));
    if (name == "blue")
        return rgb(red(c), green(c), channel(v));
    return std::nullopt;
}

}  // namespace platform::display::color
