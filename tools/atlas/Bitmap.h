#pragma once
// A plain premultiplied ARGB picture (cairo's ARGB32 layout) with the file and SVG helpers the
// asset tools share.
//
// Sections: Bitmap record; SVG rasterising; PNG and JPEG files; trimming and scaling.
#include <cstdint>
#include <string>
#include <vector>

namespace tools::atlas {

struct Bitmap {
    int width = 0;
    int height = 0;
    std::vector<uint32_t> pixels;  // premultiplied 0xAARRGGBB, row-major, no padding

    Bitmap() = default;
    Bitmap(int w, int h) : width(w), height(h), pixels(size_t(w) * size_t(h), 0u) {}
    uint32_t& at(int x, int y) { return pixels[size_t(y) * size_t(width) + size_t(x)]; }
    uint32_t at(int x, int y) const { return pixels[size_t(y) * size_t(width) + size_t(x)]; }
};

// The SVG's own size in design units (its width/height attributes). Throws with the file name.
void svgSize(const std::string& path, double& width, double& height);

// Renders an SVG at `scale` times its own size (rounded up to whole pixels).
// Throws std::runtime_error naming the file when it cannot be read or drawn.
Bitmap renderSvg(const std::string& path, double scale);

// Renders an SVG stretched to exactly width x height pixels.
Bitmap renderSvgToSize(const std::string& path, int width, int height);

Bitmap loadPng(const std::string& path);
void savePng(const Bitmap& bitmap, const std::string& path);
void saveJpeg(const Bitmap& bitmap, const std::string& path, int quality);

// The smallest rectangle holding every pixel with some alpha (1 x 1 at 0,0 when none has).
struct TrimBox {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
};
TrimBox opaqueBounds(const Bitmap& bitmap);
Bitmap crop(const Bitmap& bitmap, const TrimBox& box);

// Halves a picture by averaging 2 x 2 blocks (odd edges are padded with transparency).
Bitmap halve(const Bitmap& bitmap);

}  // namespace tools::atlas
