/*
 * Scans RGBA pixels once into column runs for each row, then answers rectangle queries from the
 * runs alone. The runs of all rows lie in one flat vector per kind, and an offset table with one
 * entry more than there are rows tells where each row starts and ends. Scanning left to right
 * leaves a row's runs ordered and apart, which the binary search in isOpaque relies on.
 * visibleSpans instead gathers the runs of several rows and has to sort them itself.
 */
#include "platform/display/PixelRuns.h"

#include <algorithm>
#include <iterator>

namespace platform::display {

PixelRuns PixelRuns::find(int width, int height, const std::vector<std::uint8_t>& rgba,
                          bool premultiplied) {
    // Widening to size_t before multiplying keeps big pictures from overflowing int, and negative
    // sizes count as 0.
    const std::size_t size = static_cast<std::size_t>(std::max(width, 0)) *
                             static_cast<std::size_t>(std::max(height, 0)) * 4;
    if (rgba.size() >= size)
        return find(width, height, rgba.data(), premultiplied);
    // The copy is made just for a buffer that is too short, as the scan below reads without
    // checking the length.
    std::vector<std::uint8_t> padded(rgba);
    padded.resize(size, 0);
    return find(width, height, padded.data(), premultiplied);
}

PixelRuns PixelRuns::find(int width, int height, const std::uint8_t* rgba, bool premultiplied) {
    PixelRuns r;
    r._width = std::max(width, 0);
    r._height = std::max(height, 0);
    r._premultiplied = premultiplied;
    // Entry 0 stays 0 and entry y + 1 is the run count after row y: rows with 2, 0 and 1 runs give
    // 0, 2, 2, 3.
    r._rowRuns.assign(static_cast<std::size_t>(r._height) + 1, 0);
    r._rowVisibleRuns.assign(static_cast<std::size_t>(r._height) + 1, 0);
    const int w = r._width;
    for (int y = 0; y < r._height; ++y) {
        const std::uint8_t* row = rgba + static_cast<std::size_t>(y) * w * 4;
        const std::uint8_t* alpha = row + 3;
        // A premultiplied pixel of alpha 0 may still add light; a straight one shows nothing.
        auto shows = [&](int x) {
            const std::uint8_t* p = row + static_cast<std::size_t>(x) * 4;
            return p[3] != 0 || (premultiplied && (p[0] | p[1] | p[2]) != 0);
        };
        for (int x = 0; x < w;) {
            while (x < w && !shows(x))
                ++x;
            int begin = x;
            while (x < w && shows(x))
                ++x;
            if (x > begin)
                r._visibleRuns.push_back({begin, x});
        }
        r._rowVisibleRuns[y + 1] = static_cast<std::uint32_t>(r._visibleRuns.size());
        int x = 0;
        while (x < w) {
            while (x < w && alpha[x * 4] != 255)
                ++x;
            int begin = x;
            while (x < w && alpha[x * 4] == 255)
                ++x;
            // Dropping short runs can make isOpaque answer false for opaque pixels, but never true
            // for others.
            if (x - begin >= MIN_OPAQUE_RUN)
                r._opaqueRuns.push_back({begin, x});
        }
        r._rowRuns[y + 1] = static_cast<std::uint32_t>(r._opaqueRuns.size());
    }
    r._opaqueRuns.shrink_to_fit();
    r._visibleRuns.shrink_to_fit();
    return r;
}

bool PixelRuns::isOpaque(int x, int y, int width, int height) const {
    int left = std::max(x, 0), top = std::max(y, 0);
    int right = std::min(x + width, _width), bottom = std::min(y + height, _height);
    if (left >= right || top >= bottom)
        return false;
    for (int row = top; row < bottom; ++row) {
        auto first = _opaqueRuns.begin() + _rowRuns[row];
        auto last = _opaqueRuns.begin() + _rowRuns[row + 1];
        // The last run that begins at or before `left` is the only one that can hold the span.
        auto after =
            std::upper_bound(first, last, left, [](int v, const Run& r) { return v < r.begin; });
        // Two runs of a row have a non-opaque column between them, so no span can stretch over
        // both. With runs [0, 10) and [20, 40), columns 22 to 30 are checked against the second,
        // whose end 40 is far enough.
        if (after == first || std::prev(after)->end < right)
            return false;
    }
    return true;
}

void PixelRuns::visibleSpans(int x, int y, int width, int height,
                             std::vector<std::pair<int, int>>& spans) const {
    spans.clear();
    int left = std::max(x, 0), top = std::max(y, 0);
    int right = std::min(x + width, _width), bottom = std::min(y + height, _height);
    for (int row = top; row < bottom; ++row)
        for (auto r = _rowVisibleRuns[row]; r < _rowVisibleRuns[row + 1]; ++r) {
            int begin = std::max(_visibleRuns[r].begin, left);
            int end = std::min(_visibleRuns[r].end, right);
            if (begin < end)
                spans.emplace_back(begin, end);
        }
    // The merge compares a span with the last one kept, which works only in order of begin. It
    // writes into the same vector, and `out` cannot overtake the span being read.
    std::sort(spans.begin(), spans.end());
    std::size_t out = 0;
    for (const auto& span : spans) {
        // Spans that merely touch are joined too: [0, 4) and [4, 9) become [0, 9).
        if (out > 0 && span.first <= spans[out - 1].second)
            spans[out - 1].second = std::max(spans[out - 1].second, span.second);
        else
            spans[out++] = span;
    }
    spans.resize(out);
}

}  // namespace platform::display
