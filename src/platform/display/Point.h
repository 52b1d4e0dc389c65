#pragma once
// A position or offset in some display object's coordinate space.
#include <cmath>

namespace platform::display {

struct Point {
    double x = 0.0;
    double y = 0.0;

    double length() const { return std::hypot(x, y); }
    static double distance(const Point& a, const Point& b) {
        return std::hypot(a.x - b.x, a.y - b.y);
    }
    friend Point operator+(const Point& a, const Point& b) { return {a.x + b.x, a.y + b.y}; }
    friend Point operator-(const Point& a, const Point& b) { return {a.x - b.x, a.y - b.y}; }
    friend bool operator==(const Point&, const Point&) = default;
};

}  // namespace platform::display
