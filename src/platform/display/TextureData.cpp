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
    _visibleRuns.clear();
    _rowVisibleRuns.assign(static_cast<std::size_t>(_height) + 1, 0);
    const std::uint8_t* px = _pixels.data();
    for (int y = 0; y < _height; ++y) {
        const std::uint8_t* row = px + static_cast<std::size_t>(y) * _width * 4;
        const std::uint8_t* alpha = row + 3;
        // A premultiplied pixel of alpha 0 may still add light; a straight one shows nothing.
        auto shows = [&](int x) {
            const std::uint8_t* p = row + static_cast<std::size_t>(x) * 4;
            return p[3] != 0 || (_premultiplied && (p[0] | p[1] | p[2]) != 0);
        };
        for (int x = 0; x < _width;) {
            while (x < _width && !shows(x))
                ++x;
            int begin = x;
            while (x < _width && shows(x))
                ++x;
            if (x > begin)
                _visibleRuns.push_back({begin, x});
        }
        _rowVisibleRuns[y + 1] = static_cast<std::uint32_t>(_visibleRuns.size());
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
    _visibleRuns.shrink_to_fit();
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

bool TextureData::visibleSpans(int x, int y, int width, int height,
                               std::vector<std::pair<int, int>>& spans) const {
    spans.clear();
    if (_disposed)
        return false;
    findOpaqueRuns();
    if (_runsVersion != _version)
        return false;  // changed or released before its runs were found
    int left = std::max(x, 0), top = std::max(y, 0);
    int right = std::min(x + width, _width), bottom = std::min(y + height, _height);
    for (int row = top; row < bottom; ++row)
        for (auto r = _rowVisibleRuns[row]; r < _rowVisibleRuns[row + 1]; ++r) {
            int begin = std::max(_visibleRuns[r].begin, left);
            int end = std::min(_visibleRuns[r].end, right);
            if (begin < end)
                spans.emplace_back(begin, end);
        }
    std::sort(spans.begin(), spans.end());
    std::size_t out = 0;
    for (const auto& span : spans) {
        if (out > 0 && span.first <= spans[out - 1].second)
            spans[out - 1].second = std::max(spans[out - 1].second, span.second);
        else
            spans[out++] = span;
    }
    spans.resize(out);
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
