#include "platform/display/TextureData.h"

#include <algorithm>
#include <atomic>
#include <cstring>
#include <iterator>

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
        findOpaqueRuns();
        _pixels.clear();
        _pixels.shrink_to_fit();
    }
}

void TextureData::findOpaqueRuns() const {
    if (_runsVersion == _version || _pixels.empty())
        return;
    _opaqueRuns.clear();
    _rowRuns.assign(static_cast<std::size_t>(_height) + 1, 0);
    const std::uint8_t* px = _pixels.data();
    for (int y = 0; y < _height; ++y) {
        const std::uint8_t* alpha = px + static_cast<std::size_t>(y) * _width * 4 + 3;
        int x = 0;
        while (x < _width) {
            while (x < _width && alpha[x * 4] != 255)
                ++x;
            int begin = x;
            while (x < _width && alpha[x * 4] == 255)
                ++x;
            if (x - begin >= MIN_OPAQUE_RUN)
                _opaqueRuns.push_back({begin, x});
        }
        _rowRuns[y + 1] = static_cast<std::uint32_t>(_opaqueRuns.size());
    }
    _opaqueRuns.shrink_to_fit();
    _runsVersion = _version;
}

bool TextureData::isOpaque(int x, int y, int width, int height) const {
    int left = std::max(x, 0), top = std::max(y, 0);
    int right = std::min(x + width, _width), bottom = std::min(y + height, _height);
    if (left >= right || top >= bottom || _disposed)
        return false;
    findOpaqueRuns();
    if (_runsVersion != _version)
        return false;  // changed or released before its runs were found
    for (int row = top; row < bottom; ++row) {
        auto first = _opaqueRuns.begin() + _rowRuns[row];
        auto last = _opaqueRuns.begin() + _rowRuns[row + 1];
        // The last run that begins at or before `left` is the only one that can hold the span.
        auto after =
            std::upper_bound(first, last, left, [](int v, const Run& r) { return v < r.begin; });
        if (after == first || std::prev(after)->end < right)
            return false;
    }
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
