/*
 * Keeps a list of free areas, which may overlap, covering the unused part of a page. Each
 * insertion takes the tightest area, cuts the placed rectangle out of every area it touches, then
 * drops areas lying inside others. That list is the whole state, so the result depends on
 * insertion order, and a failed insertion leaves it unchanged.
 */
#include "MaxRectsPacker.h"

#include <algorithm>
#include <climits>
#include <cstdlib>

namespace tools::atlas {

namespace {
bool contains(const PackRect& a, const PackRect& b) {
    return b.x >= a.x && b.y >= a.y && b.x + b.width <= a.x + a.width &&
           b.y + b.height <= a.y + a.height;
}
// Strict comparisons let rectangles that only share an edge sit flush without counting as
// overlapping.
bool overlaps(const PackRect& a, const PackRect& b) {
    return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height &&
           b.y < a.y + a.height;
}
}  // namespace

MaxRectsPacker::MaxRectsPacker(int width, int height) {
    _free.push_back({0, 0, width, height});
}

std::optional<PackRect> MaxRectsPacker::insert(int width, int height) {
    int bestShort = INT_MAX;
    int bestLong = INT_MAX;
    std::optional<PackRect> best;
    for (const PackRect& f : _free) {
        if (f.width < width || f.height < height) {
            continue;
        }
        int dx = f.width - width;
        int dy = f.height - height;
        int shortSide = std::min(dx, dy);
        int longSide = std::max(dx, dy);
        // The smaller leftover decides and the larger breaks ties: 30 x 20 in a 32 x 50 area
        // leaves 2 and 30, which beats the 5 and 5 left by 35 x 25.
        if (shortSide < bestShort || (shortSide == bestShort && longSide < bestLong)) {
            bestShort = shortSide;
            bestLong = longSide;
            best = PackRect{f.x, f.y, width, height};
        }
    }
    if (best) {
        splitFreeRects(*best);
        pruneFreeRects();
    }
    return best;
}

void MaxRectsPacker::splitFreeRects(const PackRect& used) {
    std::vector<PackRect> next;
    next.reserve(_free.size() + 4);
    for (const PackRect& f : _free) {
        if (!overlaps(f, used)) {
            next.push_back(f);
            continue;
        }
        // Each strip keeps the old area's full height or width: 30 x 20 cut from the corner of 100
        // x 100 leaves 70 x 100 and 100 x 80.
        if (used.x > f.x) {
            next.push_back({f.x, f.y, used.x - f.x, f.height});
        }
        if (used.x + used.width < f.x + f.width) {
            int nx = used.x + used.width;
            next.push_back({nx, f.y, f.x + f.width - nx, f.height});
        }
        if (used.y > f.y) {
            next.push_back({f.x, f.y, f.width, used.y - f.y});
        }
        if (used.y + used.height < f.y + f.height) {
            int ny = used.y + used.height;
            next.push_back({f.x, ny, f.width, f.y + f.height - ny});
        }
    }
    _free = std::move(next);
}

void MaxRectsPacker::pruneFreeRects() {
    std::vector<bool> dead(_free.size(), false);
    for (size_t i = 0; i < _free.size(); ++i) {
        if (dead[i]) {
            continue;
        }
        for (size_t j = 0; j < _free.size(); ++j) {
            if (i == j || dead[j]) {
                continue;
            }
            // Dead entries are skipped as containers, so exactly one of several equal rectangles
            // survives.
            if (contains(_free[j], _free[i])) {
                dead[i] = true;
                break;
            }
        }
    }
    std::vector<PackRect> kept;
    for (size_t i = 0; i < _free.size(); ++i) {
        if (!dead[i]) {
            kept.push_back(_free[i]);
        }
    }
    _free = std::move(kept);
}

}  // namespace tools::atlas
