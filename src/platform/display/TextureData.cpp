#include "platform/display/TextureData.h"

#include <algorithm>
#include <atomic>
#include <cstring>

namespace platform::display {

namespace {
std::atomic<std::uint64_t> nextTextureId{0};
}

TextureData::TextureData(int width, int height, std::vector<std::uint8_t> rgba, bool premultiplied)
    : _width(std::max(width, 0)),
      _height(std::max(height, 0)),
      _pixels(std::move(rgba)),
      _premultiplied(premultiplied),
      _id(++nextTextureId) {
    _pixels.resize(static_cast<std::size_t>(_width) * static_cast<std::size_t>(_height) * 4, 0);
}

TextureData::~TextureData() = default;

void TextureData::updatePixels(int x, int y, int w, int h, const std::uint8_t* rgba) {
    if (_disposed || _pixels.empty() || rgba == nullptr || x < 0 || y < 0 || w <= 0 || h <= 0 ||
        x + w > _width || y + h > _height)
        return;
    for (int row = 0; row < h; ++row)
        std::memcpy(&_pixels[(static_cast<std::size_t>(y + row) * _width + x) * 4],
                    rgba + static_cast<std::size_t>(row) * w * 4, static_cast<std::size_t>(w) * 4);
    ++_version;
}

void TextureData::onUploaded() {
    if (!_keepPixels) {
        _pixels.clear();
        _pixels.shrink_to_fit();
    }
}

void TextureData::dispose() {
    if (_disposed)
        return;
    _disposed = true;
    _pixels.clear();
    _pixels.shrink_to_fit();
    _handle.reset();
}

}  // namespace platform::display
