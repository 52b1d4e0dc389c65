/*
 * Builds textures as rectangles over a shared TextureData and answers questions about them.
 * fromPixels and fromColor create a picture and a texture covering it; fromTexture cuts a region
 * that shares the parent's picture and copies no pixels. Regions are stored in picture pixels,
 * while callers give them in points, so the scale is applied once, when a region is cut.
 */
#include "platform/display/Texture.h"

#include <algorithm>
#include <cmath>

#include "platform/display/Color.h"

namespace platform::display {

std::shared_ptr<Texture> Texture::fromPixels(int width, int height, std::vector<std::uint8_t> rgba,
                                             bool premultiplied, double scale,
                                             std::optional<PixelRuns> runs) {
    // The region's size is read back from the new data. A scale of zero or less becomes 1, because
    // width() and height() divide by it.
    auto data = std::make_shared<TextureData>(width, height, std::move(rgba), premultiplied,
                                              std::move(runs));
    return std::make_shared<Texture>(data,
                                     Rectangle{0, 0, double(data->width()), double(data->height())},
                                     std::nullopt, scale > 0 ? scale : 1.0, nullptr);
}

std::shared_ptr<Texture> Texture::fromColor(int width, int height, std::uint32_t c, double alpha) {
    // Sizes below 1 are raised to 1, so 0 x 0 still gives one pixel of four bytes.
    width = std::max(width, 1);
    height = std::max(height, 1);
    std::vector<std::uint8_t> px(static_cast<std::size_t>(width) * height * 4);
    auto a = static_cast<std::uint8_t>(color::channel(alpha * 255.0));
    for (std::size_t i = 0; i < px.size(); i += 4) {
        px[i] = color::red(c);
        px[i + 1] = color::green(c);
        px[i + 2] = color::blue(c);
        px[i + 3] = a;
    }
    return fromPixels(width, height, std::move(px));
}

// With a parent at pixel (100, 50) and scale 2, the region (10, 5, 20, 20) becomes (120, 60, 40,
// 40) in the picture. The frame stays in points. Everything needed from the parent is read before
// the pointer is moved away.
std::shared_ptr<Texture> Texture::fromTexture(std::shared_ptr<Texture> parent,
                                              std::optional<Rectangle> region,
                                              std::optional<Rectangle> frame) {
    if (!parent)
        return nullptr;
    double s = parent->scale();
    Rectangle r =
        region ? Rectangle{parent->_region.x + region->x * s, parent->_region.y + region->y * s,
                           region->width * s, region->height * s}
               : parent->_region;
    auto root = parent->_root;
    return std::make_shared<Texture>(root, r, frame, s, std::move(parent));
}

Texture::Texture(std::shared_ptr<TextureData> root, Rectangle regionInRoot,
                 std::optional<Rectangle> frame, double scale, std::shared_ptr<Texture> parent)
    : _root(std::move(root)),
      _region(regionInRoot),
      _frame(frame),
      _scale(scale),
      _parent(std::move(parent)) {
    // Without a picture of positive size the coordinates keep their defaults of 0 to 1, which
    // avoids a division by zero.
    if (_root && _root->width() > 0 && _root->height() > 0) {
        _u0 = static_cast<float>(_region.x / _root->width());
        _v0 = static_cast<float>(_region.y / _root->height());
        _u1 = static_cast<float>(_region.right() / _root->width());
        _v1 = static_cast<float>(_region.bottom() / _root->height());
    }
}

bool Texture::isOpaque() const {
    if (isDisposed())
        return false;
    if (_opaqueVersion != _root->version()) {
        // Rounds outwards and adds one pixel per side: a region from x 10.5 to 20 is tested from 9
        // to 21.
        int left = static_cast<int>(std::floor(_region.x)) - 1;
        int top = static_cast<int>(std::floor(_region.y)) - 1;
        int right = static_cast<int>(std::ceil(_region.right())) + 1;
        int bottom = static_cast<int>(std::ceil(_region.bottom())) + 1;
        _opaque = _region.width > 0 && _region.height > 0 &&
                  _root->isOpaque(left, top, right - left, bottom - top);
        _opaqueVersion = _root->version();
    }
    return _opaque;
}

// Regions share _root, so disposing the whole picture makes them report isDisposed() too.
void Texture::dispose() {
    if (_disposed)
        return;
    _disposed = true;
    // A region lets go of its picture only; the picture belongs to whoever made it.
    if (!_parent && _root)
        _root->dispose();
}

}  // namespace platform::display
