#pragma once
// A 2D affine transformation: x' = a*x + c*y + tx, y' = b*x + d*y + ty. Composition reads
// left to right: m.concat(n) applies m first, then n (the order display trees multiply in).
#include <cmath>

#include "platform/display/Point.h"
#include "platform/display/Rectangle.h"

namespace platform::display {

struct Matrix {
    double a = 1.0, b = 0.0, c = 0.0, d = 1.0, tx = 0.0, ty = 0.0;

    static Matrix identity() { return {}; }
    bool isIdentity() const {
        return a == 1.0 && b == 0.0 && c == 0.0 && d == 1.0 && tx == 0.0 && ty == 0.0;
    }

    Point transformPoint(double x, double y) const {
        return {a * x + c * y + tx, b * x + d * y + ty};
    }
    Point transformPoint(const Point& p) const { return transformPoint(p.x, p.y); }
    Point deltaTransformPoint(double x, double y) const { return {a * x + c * y, b * x + d * y}; }

    // This transformation followed by `n`.
    Matrix concat(const Matrix& n) const {
        return {a * n.a + b * n.c, a * n.b + b * n.d,          c * n.a + d * n.c,
                c * n.b + d * n.d, tx * n.a + ty * n.c + n.tx, tx * n.b + ty * n.d + n.ty};
    }
    // Identity when the matrix is singular (a zero scale), so callers never see NaN.
    Matrix inverted() const {
        double det = a * d - b * c;
        if (det == 0.0 || !std::isfinite(det))
            return {};
        double ia = d / det, ib = -b / det, ic = -c / det, id = a / det;
        return {ia, ib, ic, id, -(ia * tx + ic * ty), -(ib * tx + id * ty)};
    }
    void translate(double dx, double dy) {
        tx += dx;
        ty += dy;
    }
    void scale(double sx, double sy) { *this = concat({sx, 0, 0, sy, 0, 0}); }
    void rotate(double angle) {
        double cs = std::cos(angle), sn = std::sin(angle);
        *this = concat({cs, sn, -sn, cs, 0, 0});
    }
    // The axis-aligned bounds of a transformed rectangle.
    Rectangle transformRect(const Rectangle& r) const {
        Point p0 = transformPoint(r.left(), r.top()), p1 = transformPoint(r.right(), r.top());
        Point p2 = transformPoint(r.left(), r.bottom()), p3 = transformPoint(r.right(), r.bottom());
        double l = std::fmin(std::fmin(p0.x, p1.x), std::fmin(p2.x, p3.x));
        double rr = std::fmax(std::fmax(p0.x, p1.x), std::fmax(p2.x, p3.x));
        double t = std::fmin(std::fmin(p0.y, p1.y), std::fmin(p2.y, p3.y));
        double bb = std::fmax(std::fmax(p0.y, p1.y), std::fmax(p2.y, p3.y));
        return Rectangle::fromEdges(l, t, rr, bb);
    }
    friend bool operator==(const Matrix&, const Matrix&) = default;
};

}  // namespace platform::display
