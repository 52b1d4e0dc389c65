#pragma once
// An axis-aligned rectangle (x, y = top-left corner). Empty means zero or negative width or height.
#include <algorithm>

#include "platform/display/Point.h"

namespace platform::display {

struct Rectangle {
    double x = 0.0;
    double y = 0.0;
    double width = 0.0;
    double height = 0.0;

    double left() const { return x; }
    double top() const { return y; }
    double right() const { return x + width; }
    double bottom() const { return y + height; }
    bool isEmpty() const { return width <= 0.0 || height <= 0.0; }
    Point center() const { return {x + width / 2.0, y + height / 2.0}; }

    // Edges count as inside, so a point on the right edge of a one-unit image still hits it.
    bool contains(double px, double py) const {
        return px >= x && py >= y && px <= x + width && py <= y + height;
    }
    bool contains(const Point& p) const { return contains(p.x, p.y); }

    // The smallest rectangle holding both; an empty operand is ignored.
    Rectangle united(const Rectangle& o) const {
        if (isEmpty())
            return o;
        if (o.isEmpty())
            return *this;
        return fromEdges(std::min(left(), o.left()), std::min(top(), o.top()),
                         std::max(right(), o.right()), std::max(bottom(), o.bottom()));
    }
    // The overlap of both; empty (zero size) when they do not meet.
    Rectangle intersection(const Rectangle& o) const {
        double l = std::max(left(), o.left()), t = std::max(top(), o.top());
        double r = std::min(right(), o.right()), b = std::min(bottom(), o.bottom());
        if (r <= l || b <= t)
            return {l, t, 0.0, 0.0};
        return fromEdges(l, t, r, b);
    }
    bool intersects(const Rectangle& o) const { return !intersection(o).isEmpty(); }

    static Rectangle fromEdges(double l, double t, double r, double b) {
        return {l, t, r - l, b - t};
    }
    friend bool operator==(const Rectangle&, const Rectangle&) = default;
};

}  // namespace platform::display
