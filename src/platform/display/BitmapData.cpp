/*
 * Builds pixel buffers and paints into them in memory. A picture is one array stored row by row,
 * four bytes to a pixel in the order R, G, B, A, while callers pass and receive packed colours, so
 * creating, reading and painting each convert between the two layouts. Painting changes the bytes
 * in place and keeps the array's size.
 */
#include "platform/display/BitmapData.h"

#include <algorithm>
#include <cmath>
#include <new>

namespace platform::display {

std::shared_ptr<BitmapData> BitmapData::create(int width, int height, bool transparent,
                                               std::uint32_t fill) {
    if (width < 1 || height < 1 || width > MAX_SIDE || height > MAX_SIDE)
        return nullptr;
    const std::uint8_t a = transparent ? static_cast<std::uint8_t>(fill >> 24) : 0xFF;
    const std::uint8_t rgba[4] = {static_cast<std::uint8_t>(fill >> 16),
                                  static_cast<std::uint8_t>(fill >> 8),
                                  static_cast<std::uint8_t>(fill), a};
    // Covers the pixel array, up to 1 GiB at the largest sides, and the object itself, so a
    // refusal of either gives null.
    try {
        std::vector<std::uint8_t> pixels(static_cast<std::size_t>(width) *
                                         static_cast<std::size_t>(height) * 4);
        for (std::size_t i = 0; i < pixels.size(); i += 4)
            std::copy(rgba, rgba + 4, pixels.begin() + static_cast<std::ptrdiff_t>(i));
        return std::make_shared<BitmapData>(width, height, transparent, std::move(pixels));
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}

// Takes the array unchecked: it must hold width × height × 4 bytes, because reading and painting
// compute their indexes from the sides alone.
BitmapData::BitmapData(int width, int height, bool transparent, std::vector<std::uint8_t> pixels)
    : _width(width), _height(height), _transparent(transparent), _pixels(std::move(pixels)) {}

std::uint32_t BitmapData::getPixel32(int x, int y) const {
    if (x < 0 || y < 0 || x >= _width || y >= _height)
        return 0;
    const auto* p = &_pixels[(static_cast<std::size_t>(y) * static_cast<std::size_t>(_width) +
                              static_cast<std::size_t>(x)) *
                             4];
    return std::uint32_t{p[3]} << 24 | std::uint32_t{p[0]} << 16 | std::uint32_t{p[1]} << 8 | p[2];
}

void BitmapData::drawRect(const Rectangle& rect, std::uint32_t color, double alpha) {
    alpha = std::clamp(alpha, 0.0, 1.0);
    // Written as a negation so that NaN, which clamp lets through, also stops here; past this
    // point outA is above zero and can divide.
    if (!(alpha > 0))
        return;
    // Edges move outward to whole pixels and every touched pixel gets the full alpha: x 1.2 with
    // width 2 paints columns 1 to 3.
    const int x0 = static_cast<int>(std::clamp(std::floor(rect.x), 0.0, double(_width)));
    const int y0 = static_cast<int>(std::clamp(std::floor(rect.y), 0.0, double(_height)));
    const int x1 =
        static_cast<int>(std::clamp(std::ceil(rect.x + rect.width), 0.0, double(_width)));
    const int y1 =
        static_cast<int>(std::clamp(std::ceil(rect.y + rect.height), 0.0, double(_height)));
    const double src[3] = {double((color >> 16) & 0xFF), double((color >> 8) & 0xFF),
                           double(color & 0xFF)};
    for (int y = y0; y < y1; ++y) {
        for (int x = x0; x < x1; ++x) {
            auto* p = &_pixels[(static_cast<std::size_t>(y) * static_cast<std::size_t>(_width) +
                                static_cast<std::size_t>(x)) *
                               4];
            const double dstA = _transparent ? p[3] / 255.0 : 1.0;
            // Colours are not premultiplied, so the sum is divided by the resulting alpha. Alpha
            // 0.5 over a fully clear pixel keeps the source colour and stores 128 as alpha.
            const double outA = alpha + dstA * (1 - alpha);
            for (int c = 0; c < 3; ++c) {
                const double out = (src[c] * alpha + p[c] * dstA * (1 - alpha)) / outA;
                p[c] = static_cast<std::uint8_t>(std::lround(std::clamp(out, 0.0, 255.0)));
            }
            p[3] = static_cast<std::uint8_t>(std::lround(outA * 255));
        }
    }
}

}  // namespace platform::display
