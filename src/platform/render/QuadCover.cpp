#include "platform/render/QuadCover.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>

namespace platform::render {

using display::TextureData;
using display::Vertex;

namespace {

bool sameColour(const Vertex& a, const Vertex& b) {
    return a.r == b.r && a.g == b.g && a.b == b.b && a.a == b.a && a.offsetR == b.offsetR &&
           a.offsetG == b.offsetG && a.offsetB == b.offsetB && a.offsetA == b.offsetA;
}

// From `from` to `to` at `f`, giving the ends themselves at 0 and 1: a rectangle's edge on the
// quad's edge is then exactly the quad's.
float lerp(float from, float to, float f) {
    if (f <= 0.f)
        return from;
    if (f >= 1.f)
        return to;
    return from + (to - from) * f;
}

bool inUnit(float f) {
    return f >= 0.f && f <= 1.f;
}

}  // namespace

std::size_t QuadCover::KeyHash::operator()(const Key& k) const {
    std::size_t h = std::hash<std::uint64_t>{}(k.picture * 1000003u + k.version);
    for (float f : {k.left, k.right, k.top, k.bottom})
        h = h * 31 + std::hash<float>{}(f);
    return h;
}

bool QuadCover::cut(const TextureData& picture, std::span<const Vertex> vertices,
                    const std::uint16_t* triangles, double pixelsPerUnitX, double pixelsPerUnitY,
                    std::vector<Vertex>& added, std::vector<std::uint16_t>& indices) {
    // The corner of the first triangle that the second lacks (o), the two they share (along
    // the picture's rows: a; along its columns: b) and the second's own (ab).
    const std::uint16_t* first = triangles;
    const std::uint16_t* second = triangles + 3;
    for (int k = 0; k < 6; ++k)
        if (triangles[k] >= vertices.size())
            return false;
    std::array<std::uint16_t, 2> shared{};
    int sharedCount = 0, own = -1, otherOwn = -1;
    for (int k = 0; k < 3; ++k) {
        bool inSecond = std::find(second, second + 3, first[k]) != second + 3;
        if (inSecond && sharedCount < 2)
            shared[sharedCount++] = first[k];
        else if (!inSecond)
            own = first[k];
    }
    for (int k = 0; k < 3; ++k)
        if (second[k] != shared[0] && second[k] != shared[1])
            otherOwn = second[k];
    if (sharedCount != 2 || own < 0 || otherOwn < 0 || shared[0] == shared[1])
        return false;
    const Vertex o = vertices[own], ab = vertices[otherOwn];
    Vertex a = vertices[shared[0]], b = vertices[shared[1]];
    if (!(a.v == o.v && b.u == o.u))
        std::swap(a, b);
    if (!(a.v == o.v && b.u == o.u && ab.u == a.u && ab.v == b.v && a.u != o.u && b.v != o.v))
        return false;  // the picture is not upright (or turned by quarter turns) in the quad
    if (!sameColour(o, a) || !sameColour(o, b) || !sameColour(o, ab))
        return false;
    // Along the picture's rows the quad runs across the window (rowsAcross) or down it.
    bool rowsAcross = a.y == o.y && a.x != o.x && b.x == o.x && b.y != o.y;
    bool rowsDown = a.x == o.x && a.y != o.y && b.y == o.y && b.x != o.x;
    if (!(rowsAcross || rowsDown) || ab.x != (rowsAcross ? a.x : b.x) ||
        ab.y != (rowsAcross ? b.y : a.y))
        return false;  // not a rectangle of the window
    double pixels = rowsAcross ? std::abs(a.x - o.x) * pixelsPerUnitX * std::abs(b.y - o.y) *
                                     pixelsPerUnitY
                               : std::abs(a.y - o.y) * pixelsPerUnitY * std::abs(b.x - o.x) *
                                     pixelsPerUnitX;
    if (pixels < MIN_PIXELS)
        return false;
    if (!inUnit(o.u) || !inUnit(a.u) || !inUnit(o.v) || !inUnit(b.v))
        return false;  // reaches past the picture: the sampler's wrapping decides what shows

    // In texels: the quad's columns run from u0 (at o) to u1 (at a), its rows from v0 to v1.
    const float width = static_cast<float>(picture.width());
    const float height = static_cast<float>(picture.height());
    const float u0 = o.u * width, u1 = a.u * width, v0 = o.v * height, v1 = b.v * height;
    const Cut& c = cutOf(picture, std::min(u0, u1), std::max(u0, u1), std::min(v0, v1),
                         std::max(v0, v1));
    const std::size_t firstAdded = vertices.size() + added.size();
    if (!c.known || pixels * (1 - c.coveredShare) < PIXELS_PER_RECTANGLE * c.rectangles ||
        firstAdded + c.rectangles * 4 > 65536)
        return false;

    auto corner = [&](float u, float v) {
        float s = (u - u0) / (u1 - u0), t = (v - v0) / (v1 - v0);
        Vertex p = o;
        // Each coordinate follows one of s and t only, so rectangles that meet at a cut get
        // the same coordinate there.
        p.x = rowsAcross ? lerp(o.x, a.x, s) : lerp(o.x, b.x, t);
        p.y = rowsAcross ? lerp(o.y, b.y, t) : lerp(o.y, a.y, s);
        p.u = lerp(o.u, a.u, s);
        p.v = lerp(o.v, b.v, t);
        return p;
    };
    for (const Band& band : c.bands)
        for (std::uint32_t k = band.first; k < band.first + band.count; ++k) {
            auto base = static_cast<std::uint16_t>(vertices.size() + added.size());
            auto [left, right] = c.spans[k];
            added.push_back(corner(left, band.top));
            added.push_back(corner(right, band.top));
            added.push_back(corner(left, band.bottom));
            added.push_back(corner(right, band.bottom));
            for (int i : {0, 1, 2, 1, 3, 2})
                indices.push_back(static_cast<std::uint16_t>(base + i));
        }
    return true;
}

const QuadCover::Cut& QuadCover::cutOf(const TextureData& picture, float left, float right,
                                       float top, float bottom) {
    Key key{picture.id(), picture.version(), left, right, top, bottom};
    if (auto found = _cuts.find(key); found != _cuts.end())
        return found->second;
    if (_cuts.size() >= MAX_REMEMBERED)
        _cuts.clear();
    Cut& c = _cuts[key];

    // A sample at texel coordinate x reads the columns floor(x - 0.5) and the one after (the
    // picture's edge columns beyond its edges). The rasterizer's coordinates may be off by a
    // hair: everything reaches SLACK texels further.
    constexpr float SLACK = 1.f / 16;
    auto firstRead = [](float f) { return static_cast<int>(std::floor(f - 0.5f)); };
    const int columnsFrom = firstRead(left - SLACK), columnsTo = firstRead(right + SLACK) + 1;
    std::vector<float> cuts{top};
    for (float row = (std::floor(top / BAND_TEXELS) + 1) * BAND_TEXELS; row < bottom;
         row += BAND_TEXELS)
        cuts.push_back(row);
    cuts.push_back(bottom);

    double covered = 0;
    for (std::size_t k = 0; k + 1 < cuts.size(); ++k) {
        const float bandTop = cuts[k], bandBottom = cuts[k + 1];
        const int rowsFrom = firstRead(bandTop - SLACK);
        const int rowsTo = firstRead(bandBottom + SLACK) + 1;
        if (!picture.visibleSpans(columnsFrom, rowsFrom, columnsTo - columnsFrom + 1,
                                  rowsTo - rowsFrom + 1, _columns))
            return c;  // what shows is not known: drawn whole
        // The samples that read a column of [begin, end) lie in [begin - 0.5, end + 0.5).
        auto firstSpan = static_cast<std::uint32_t>(c.spans.size());
        for (const auto& [begin, end] : _columns) {
            float from = std::max(left, static_cast<float>(begin) - 0.5f - SLACK);
            float to = std::min(right, static_cast<float>(end) + 0.5f + SLACK);
            if (from >= to)
                continue;
            if (c.spans.size() > firstSpan && from - c.spans.back().second < MIN_GAP_TEXELS)
                c.spans.back().second = to;
            else
                c.spans.emplace_back(from, to);
        }
        auto count = static_cast<std::uint32_t>(c.spans.size()) - firstSpan;
        for (std::uint32_t s = firstSpan; s < firstSpan + count; ++s)
            covered += static_cast<double>(c.spans[s].second - c.spans[s].first) *
                       (bandBottom - bandTop);
        // A band cut as the one above it makes that one taller.
        if (!c.bands.empty()) {
            Band& above = c.bands.back();
            if (above.count == count &&
                std::equal(c.spans.begin() + above.first,
                           c.spans.begin() + above.first + above.count,
                           c.spans.begin() + firstSpan)) {
                c.spans.resize(firstSpan);
                above.bottom = bandBottom;
                continue;
            }
        }
        c.bands.push_back({bandTop, bandBottom, firstSpan, count});
    }
    for (const Band& band : c.bands)
        c.rectangles += band.count;
    double area = static_cast<double>(right - left) * (bottom - top);
    c.known = area > 0 && c.rectangles <= MAX_RECTANGLES;
    c.coveredShare = area > 0 ? covered / area : 1;
    return c;
}

}  // namespace platform::render
