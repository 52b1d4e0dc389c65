#pragma once
// Places rectangles on one page with the MaxRects "best short side fit" rule.
#include <optional>
#include <vector>

namespace tools::atlas {

struct PackRect {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
};

class MaxRectsPacker {
public:
    MaxRectsPacker(int width, int height);

    // The place of a width x height rectangle, or nothing when the page has no room left.
    std::optional<PackRect> insert(int width, int height);

private:
    void splitFreeRects(const PackRect& used);
    void pruneFreeRects();

    std::vector<PackRect> _free;
};

}  // namespace tools::atlas
