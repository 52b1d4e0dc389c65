#pragma once
// A picture in memory: RGBA pixels (not premultiplied) that code paints into, never drawn by
// itself. Making one that the allocator refuses gives nothing instead of an escaped
// std::bad_alloc, so a caller that asks for much memory can stop cleanly.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/display/Rectangle.h"

namespace platform::display {

class BitmapData {
public:
    // The largest side accepted, so a width × height product cannot overflow.
    static constexpr int MAX_SIDE = 16384;

    // width × height pixels of `fill` (0xAARRGGBB); opaque bitmaps ignore its alpha. Null when
    // a side is not in 1..MAX_SIDE or the memory cannot be had.
    static std::shared_ptr<BitmapData> create(int width, int height, bool transparent = true,
                                              std::uint32_t fill = 0xFFFFFFFF);

    BitmapData(int width, int height, bool transparent, std::vector<std::uint8_t> pixels);

    int width() const { return _width; }
    int height() const { return _height; }
    bool transparent() const { return _transparent; }
    std::size_t byteSize() const { return _pixels.size(); }
    // 0xAARRGGBB of one pixel; 0 outside the picture.
    std::uint32_t getPixel32(int x, int y) const;
    // Paints `color` (0xRRGGBB) at `alpha` (0..1) over the rectangle, clipped to the picture,
    // blending with what is there ("source over").
    void drawRect(const Rectangle& rect, std::uint32_t color, double alpha = 1.0);
    const std::vector<std::uint8_t>& pixels() const { return _pixels; }

private:
    int _width;
    int _height;
    bool _transparent;
    std::vector<std::uint8_t> _pixels;
};

}  // namespace platform::display
