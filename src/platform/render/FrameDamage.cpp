#include "platform/render/FrameDamage.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <utility>

namespace platform::render {

using display::Vertex;

void FrameDamage::begin(const Frame& frame) {
    if (_finished) {
        std::swap(_draws, _last);
        _lastCount = _count;
        _lastFrame = _frame;
        _hasLast = true;
        _finished = false;
    }
    _count = 0;
    _frame = frame;
}

void FrameDamage::add(const DrawCommand& cmd) {
    if (_count == _draws.size())
        _draws.emplace_back();
    Draw& d = _draws[_count++];
    d.state = cmd.state;
    d.state.texture = nullptr;
    d.texture = cmd.state.texture;
    d.textureId = d.texture ? d.texture->id() : 0;
    d.textureVersion = d.texture ? d.texture->version() : 0;
    d.vertices.assign(cmd.vertices.begin(), cmd.vertices.end());
    d.indices.assign(cmd.indices.begin(), cmd.indices.end());
    d.meshes.assign(cmd.meshes.begin(), cmd.meshes.end());
    std::size_t triangles = d.indices.size() / 3;
    d.opaque.assign(triangles, 0);
    for (const MeshRange& m : d.meshes) {
        if (!m.opaque)
            continue;
        std::size_t end = std::min<std::size_t>((m.firstIndex + m.indexCount) / 3, triangles);
        for (std::size_t t = m.firstIndex / 3; t < end; ++t)
            d.opaque[t] = 1;
    }
    d.boxes.clear();
    d.corners.clear();
}

void FrameDamage::forget() {
    _hasLast = false;
    _finished = false;
    _count = _lastCount = 0;
}

// The window box of each triangle, one pixel wider on each side than its corners (what the
// rasterizer's rounding may reach), and its corners.
void FrameDamage::boxTriangles(Draw& d) const {
    const auto& vp = _frame.viewport;
    const auto& m = _frame.stageToClip;
    const Box whole{0, 0, _frame.fbWidth, _frame.fbHeight};
    std::size_t triangles = d.indices.size() / 3;
    d.boxes.resize(triangles);
    d.corners.resize(triangles);
    for (std::size_t t = 0; t < triangles; ++t) {
        double left = 1e300, right = -1e300, top = 1e300, bottom = -1e300;
        bool finite = true;
        auto& corners = d.corners[t];
        for (int k = 0; k < 3; ++k) {
            std::uint16_t i = d.indices[t * 3 + k];
            if (i >= d.vertices.size()) {
                finite = false;
                corners[k * 2] = corners[k * 2 + 1] = NAN;
                continue;
            }
            const Vertex& v = d.vertices[i];
            double x = vp[0] + (v.x * static_cast<double>(m[0]) + m[2] + 1) * 0.5 * vp[2];
            double y = _frame.fbHeight -
                       (vp[1] + (v.y * static_cast<double>(m[1]) + m[3] + 1) * 0.5 * vp[3]);
            corners[k * 2] = x;
            corners[k * 2 + 1] = y;
            finite = finite && std::isfinite(x) && std::isfinite(y);
            left = std::min(left, x);
            right = std::max(right, x);
            top = std::min(top, y);
            bottom = std::max(bottom, y);
        }
        if (!finite) {
            d.boxes[t] = whole;
            continue;
        }
        auto clamp = [](double v, int hi) {
            return static_cast<int>(std::clamp(v, 0.0, static_cast<double>(hi)));
        };
        d.boxes[t] = {
            clamp(std::floor(left) - 1, whole.right), clamp(std::floor(top) - 1, whole.bottom),
            clamp(std::ceil(right) + 1, whole.right), clamp(std::ceil(bottom) + 1, whole.bottom)};
    }
}

bool FrameDamage::sameDraw(const Draw& a, const Draw& b) const {
    return a.state == b.state && a.textureId == b.textureId &&
           a.textureVersion == b.textureVersion && a.meshes.empty() == b.meshes.empty();
}

namespace {
// Whether triangle `ta` of `a` is triangle `tb` of `b`.
bool sameTriangle(const FrameDamage::Draw& a, const FrameDamage::Draw& b, std::size_t ta,
                  std::size_t tb) {
    if (a.opaque[ta] != b.opaque[tb])
        return false;
    for (std::size_t k = 0; k < 3; ++k) {
        std::uint16_t ia = a.indices[ta * 3 + k], ib = b.indices[tb * 3 + k];
        if (ia >= a.vertices.size() || ib >= b.vertices.size() ||
            std::memcmp(&a.vertices[ia], &b.vertices[ib], sizeof(Vertex)) != 0)
            return false;
    }
    return true;
}
}  // namespace

std::optional<std::vector<PixelRect>> FrameDamage::finish(double maxShare) {
    for (std::size_t j = 0; j < _count; ++j)
        boxTriangles(_draws[j]);
    _finished = true;
    if (!_hasLast || !(_frame == _lastFrame) || _frame.fbWidth <= 0 || _frame.fbHeight <= 0)
        return std::nullopt;

    std::vector<Shape> damage;
    auto one = [&](const Draw& d, std::size_t t) {
        const auto& c = d.corners[t];
        bool finite = std::all_of(c.begin(), c.end(), [](double v) { return std::isfinite(v); });
        damage.push_back({d.boxes[t], finite ? &c : nullptr});
    };
    auto all = [&](const Draw& d, std::size_t from, std::size_t to) {
        for (std::size_t t = from; t < to; ++t)
            one(d, t);
    };
    // Draws are paired by place, or when their number changed, from the start as long as
    // their states match and from the end as long as theirs do (a draw that came or went
    // moves the ones after it); an unpaired draw damages all of its boxes.
    std::vector<std::pair<const Draw*, const Draw*>> pairs;
    const std::size_t common = std::min(_count, _lastCount);
    std::size_t head = common, tail = 0;
    if (_count != _lastCount) {
        head = 0;
        while (head < common && sameDraw(_draws[head], _last[head]))
            ++head;
        while (tail < common - head &&
               sameDraw(_draws[_count - 1 - tail], _last[_lastCount - 1 - tail]))
            ++tail;
    }
    for (std::size_t j = 0; j < head; ++j)
        pairs.emplace_back(&_draws[j], &_last[j]);
    for (std::size_t k = 0; k < tail; ++k)
        pairs.emplace_back(&_draws[_count - 1 - k], &_last[_lastCount - 1 - k]);
    for (std::size_t j = head; j < _count - tail; ++j)
        all(_draws[j], 0, _draws[j].boxes.size());
    for (std::size_t j = head; j < _lastCount - tail; ++j)
        all(_last[j], 0, _last[j].boxes.size());
    for (auto [now, before] : pairs) {
        std::size_t tn = now->boxes.size(), tb = before->boxes.size();
        if (!sameDraw(*now, *before)) {
            all(*now, 0, tn);
            all(*before, 0, tb);
            continue;
        }
        // Walked side by side: equal triangles are passed, a few that came or went are
        // stepped over (the rest then pairs up again), others are changed in place.
        std::size_t i = 0, k = 0;
        while (i < tn && k < tb) {
            if (sameTriangle(*now, *before, i, k)) {
                ++i;
                ++k;
                continue;
            }
            bool stepped = false;
            for (std::size_t d = 1; d <= RESYNC_TRIANGLES && !stepped; ++d) {
                if (i + d < tn && sameTriangle(*now, *before, i + d, k)) {
                    all(*now, i, i + d);  // came
                    i += d;
                    stepped = true;
                } else if (k + d < tb && sameTriangle(*now, *before, i, k + d)) {
                    all(*before, k, k + d);  // went
                    k += d;
                    stepped = true;
                }
            }
            if (stepped)
                continue;
            one(*now, i++);
            one(*before, k++);
        }
        all(*now, i, tn);
        all(*before, k, tb);
    }
    for (int tile : {TILE, TILE * 2}) {
        auto rects = rectangles(damage, tile, maxShare);
        if (!rects)
            return std::nullopt;
        if (rects->size() <= MAX_RECTS)
            return rects;
    }
    return std::nullopt;
}

namespace {
// The columns [first, last] of the tiles of one row of tiles that a triangle reaches, one
// pixel wider on each side than its corners: the x extent of the part of the triangle within
// the row's pixel rows (one more on each side). False when it reaches none of them.
bool rowSpan(const std::array<double, 6>& c, double top, double bottom, double& left,
             double& right) {
    left = 1e300;
    right = -1e300;
    for (int k = 0; k < 3; ++k) {
        double x0 = c[k * 2], y0 = c[k * 2 + 1];
        double x1 = c[(k + 1) % 3 * 2], y1 = c[(k + 1) % 3 * 2 + 1];
        if (y0 >= top && y0 <= bottom) {
            left = std::min(left, x0);
            right = std::max(right, x0);
        }
        // Where the edge crosses the row's top and bottom lines.
        for (double y : {top, bottom}) {
            if ((y0 < y && y1 > y) || (y0 > y && y1 < y)) {
                double x = x0 + (x1 - x0) * ((y - y0) / (y1 - y0));
                left = std::min(left, x);
                right = std::max(right, x);
            }
        }
    }
    return left <= right;
}
}  // namespace

// The damaged tiles as rectangles: runs of tiles in a row, merged with the run of the same
// columns in the row above. Nothing when they cover more than `maxShare` of the window.
std::optional<std::vector<PixelRect>> FrameDamage::rectangles(const std::vector<Shape>& damage,
                                                              int tile, double maxShare) const {
    const int width = _frame.fbWidth, height = _frame.fbHeight;
    const int cols = (width + tile - 1) / tile, rows = (height + tile - 1) / tile;
    std::vector<std::uint8_t> marked(static_cast<std::size_t>(cols) * rows, 0);
    for (const Shape& shape : damage) {
        const Box& b = shape.box;
        if (b.empty())
            continue;
        int first = b.left / tile, last = (b.right - 1) / tile;
        for (int r = b.top / tile; r <= (b.bottom - 1) / tile; ++r) {
            int from = first, to = last;
            double left = 0, right = 0;
            if (shape.corners) {
                // Pixels of the row's tiles reached from one pixel beyond them: the rasterizer's
                // rounding, as for the box.
                if (!rowSpan(*shape.corners, r * tile - 1.0, (r + 1) * tile + 1.0, left, right))
                    continue;
                from = std::max(first, static_cast<int>(std::floor((left - 1) / tile)));
                to = std::min(last, static_cast<int>(std::floor((right + 1) / tile)));
                if (to < from)
                    continue;
            }
            std::fill_n(marked.begin() + static_cast<std::ptrdiff_t>(r) * cols + from,
                        to - from + 1, std::uint8_t{1});
        }
    }
    if (static_cast<double>(std::count(marked.begin(), marked.end(), 1)) * tile * tile >
        maxShare * width * height + static_cast<double>(cols + rows) * tile * tile)
        return std::nullopt;  // surely too much (the last row and column may be cut short)
    std::vector<PixelRect> rects;
    struct Run {
        int first, last;  // columns, inclusive
        std::size_t rect;
    };
    std::vector<Run> above, here;
    double area = 0;
    for (int r = 0; r < rows; ++r) {
        here.clear();
        for (int c = 0; c < cols;) {
            if (!marked[static_cast<std::size_t>(r) * cols + c]) {
                ++c;
                continue;
            }
            int first = c;
            while (c < cols && marked[static_cast<std::size_t>(r) * cols + c])
                ++c;
            int last = c - 1;
            int top = r * tile, bottom = std::min(height, (r + 1) * tile);
            int left = first * tile, right = std::min(width, (last + 1) * tile);
            area += static_cast<double>(right - left) * (bottom - top);
            auto same = std::find_if(above.begin(), above.end(), [&](const Run& a) {
                return a.first == first && a.last == last;
            });
            if (same != above.end()) {
                rects[same->rect].height = bottom - rects[same->rect].y;
                here.push_back({first, last, same->rect});
            } else {
                rects.push_back({left, top, right - left, bottom - top});
                here.push_back({first, last, rects.size() - 1});
            }
        }
        std::swap(above, here);
    }
    if (area > maxShare * width * height)
        return std::nullopt;
    return rects;
}

}  // namespace platform::render
