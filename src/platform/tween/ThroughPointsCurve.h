#pragma once
// A smooth plane curve through a list of points, walked at constant pace.
//
// Between two neighbouring points the curve is a cubic Hermite piece whose tangents follow the
// neighbours (a cardinal spline): at an inner point the tangent is curviness × half the chord
// from the point before to the point after; at the two ends it is curviness × half the chord to
// the single neighbour. Curviness 1 is the Catmull-Rom curve, 0 the straight polyline, larger
// values swing wider. The curve passes through every point.
//
// pointAt(f) takes a fraction f of the curve's LENGTH, not of its parameter: a table of
// arc lengths, sampled along every piece when the curve is made, turns the fraction into the
// parameter, so equal steps of f are equal distances along the curve.
#include <cstddef>
#include <vector>

namespace platform::tween {

class ThroughPointsCurve {
public:
    struct Point {
        double x = 0;
        double y = 0;
    };
    static constexpr int DEFAULT_SAMPLES = 48;  // table entries per piece

    // Fewer than two points give a curve that stays at its one point (or at 0, 0).
    explicit ThroughPointsCurve(std::vector<Point> points, double curviness = 1,
                                int samplesPerPiece = DEFAULT_SAMPLES);

    const std::vector<Point>& points() const { return _points; }
    double curviness() const { return _curviness; }
    double length() const { return _lengths.empty() ? 0 : _lengths.back(); }

    // The point at that fraction of the length (clamped to 0..1).
    Point pointAt(double fraction) const;
    // The point at a parameter u in 0..pieces (piece i runs from u = i to u = i + 1).
    Point pointAtParameter(double u) const;
    std::size_t pieces() const { return _points.size() < 2 ? 0 : _points.size() - 1; }

private:
    Point tangent(std::size_t i) const;

    std::vector<Point> _points;
    std::vector<Point> _tangents;
    double _curviness;
    std::vector<double> _params;   // parameter at each table entry, rising
    std::vector<double> _lengths;  // arc length from the start to each entry
};

}  // namespace platform::tween
