/*
 * Keeps a picture's RGBA bytes and answers where it is opaque or visible from per-row runs found
 * in them. The runs count as known while _runsVersion equals _version: updatePixels raises
 * _version and so makes them stale, and the next question searches the pixels again. onUploaded
 * searches before it drops the pixels, so the answers outlast the bytes.
 */
#include "platform/display/TextureData.h"

#include <algorithm>
#include <atomic>
#include <cstring>

namespace platform::display {

namespace {
// Atomic, so pictures made on different threads still get distinct ids; the first is 1.
std::atomic<std::uint64_t> nextTextureId{0};
}

TextureData::TextureData(int width, int height, std::vector<std::uint8_t> rgba, bool premultiplied,
                         std::optional<PixelRuns> runs)
    : _width(std::max(width, 0)),
      _height(std::max(height, 0)),
      _pixels(std::move(rgba)),
      _premultiplied(premultiplied),
      _id(++nextTextureId) {
    const std::size_t size =
        static_cast<std::size_t>(_width) * static_cast<std::size_t>(_height) * 4;
    _pixels.resize(size, 0);
    // Runs that fail this test leave _runsVersion at 0 against a _version of 1, which marks the
    // picture as not yet searched.
    if (runs && runs->width() == _width && runs->height() == _height &&
        runs->premultiplied() == _premultiplied) {
        _runs = std::move(*runs);
        _runsVersion = _version;
    }
}

TextureData::~TextureData() = default;

void TextureData::updatePixels(int x, int y, int w, int h, const std::uint8_t* rgba) {
    if (_disposed || _pixels.empty() || rgba == nullptr || x < 0 || y < 0 || w <= 0 || h <= 0 ||
        x + w > _width || y + h > _height)
        return;
    // Copied row by row because source rows are packed while the picture's are _width pixels
    // apart: with _width 100, x 10 and y 2, the first row lands at byte (2 * 100 + 10) * 4 = 840.
    for (int row = 0; row < h; ++row)
        std::memcpy(&_pixels[(static_cast<std::size_t>(y + row) * _width + x) * 4],
                    rgba + static_cast<std::size_t>(row) * w * 4, static_cast<std::size_t>(w) * 4);
    ++_version;
}

void TextureData::onUploaded() {
    if (!_keepPixels) {
        // Has to come before the clear, since the search gives up on empty pixels.
        findOpaqueRuns();
        _pixels.clear();
        _pixels.shrink_to_fit();
    }
}

void TextureData::findOpaqueRuns() const {
    if (_runsVersion == _version || _pixels.empty())
        return;
    _runs = PixelRuns::find(_width, _height, _pixels, _premultiplied);
    _runsVersion = _version;
}

bool TextureData::isOpaque(int x, int y, int width, int height) const {
    if (_disposed)
        return false;
    findOpaqueRuns();
    if (_runsVersion != _version)
        return false;  // changed or released before its runs were found
    return _runs.isOpaque(x, y, width, height);
}

bool TextureData::visibleSpans(int x, int y, int width, int height,
                               std::vector<std::pair<int, int>>& spans) const {
    spans.clear();
    if (_disposed)
        return false;
    findOpaqueRuns();
    if (_runsVersion != _version)
        return false;  // changed or released before its runs were found
    _runs.visibleSpans(x, y, width, height, spans);
    return true;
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
