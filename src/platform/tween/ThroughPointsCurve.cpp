/*
 * Builds a piecewise cubic curve once, in the constructor, and answers position queries from it
 * afterwards. The constructor computes the tangents first, because the walk that follows evaluates
 * the curve with pointAtParameter, which reads them. That walk fills two parallel tables,
 * parameter and running length. pointAt searches the length table, interpolates a parameter and
 * hands it to pointAtParameter.
 */
#include "platform/tween/ThroughPointsCurve.h"

#include <algorithm>
#include <cmath>

namespace platform::tween {

ThroughPointsCurve::ThroughPointsCurve(std::vector<Point> points, double curviness,
                                       int samplesPerPiece)
    : _points(std::move(points)), _curviness(std::isfinite(curviness) ? curviness : 1) {
    for (std::size_t i = 0; i < _points.size(); ++i)
        _tangents.push_back(tangent(i));
    const int samples = std::clamp(samplesPerPiece, 1, 4096);
    _params.push_back(0);
    _lengths.push_back(0);
    Point last = pointAtParameter(0);
    for (std::size_t piece = 0; piece < pieces(); ++piece)
        for (int s = 1; s <= samples; ++s) {
            // At s == samples this is a whole number, so each given point has its own table entry.
            // Three points with 4 samples give entries at 0, 0.25 and so on up to 2, nine in all.
            const double u = static_cast<double>(piece) + static_cast<double>(s) / samples;
            const Point p = pointAtParameter(u);
            _params.push_back(u);
            _lengths.push_back(_lengths.back() + std::hypot(p.x - last.x, p.y - last.y));
            last = p;
        }
}

ThroughPointsCurve::Point ThroughPointsCurve::tangent(std::size_t i) const {
    const std::size_t n = _points.size();
    if (n < 2)
        return {};
    if (i == 0)
        return {_curviness * 0.5 * (_points[1].x - _points[0].x),
                _curviness * 0.5 * (_points[1].y - _points[0].y)};
    if (i == n - 1)
        return {_curviness * 0.5 * (_points[n - 1].x - _points[n - 2].x),
                _curviness * 0.5 * (_points[n - 1].y - _points[n - 2].y)};
    return {_curviness * 0.5 * (_points[i + 1].x - _points[i - 1].x),
            _curviness * 0.5 * (_points[i + 1].y - _points[i - 1].y)};
}

ThroughPointsCurve::Point ThroughPointsCurve::pointAtParameter(double u) const {
    if (_points.empty())
        return {};
    if (_points.size() == 1)
        return _points.front();
    const double top = static_cast<double>(pieces());
    // NaN and both infinities go to the start of the curve; finite values out of range go to the
    // nearer end.
    u = std::clamp(std::isfinite(u) ? u : 0, 0.0, top);
    // At u == top the cast gives one piece too many. The min keeps the last piece with t = 1,
    // where h01 is 1 and the other weights are 0.
    const auto piece = std::min(static_cast<std::size_t>(u), pieces() - 1);
    const double t = u - static_cast<double>(piece);
    const double t2 = t * t, t3 = t2 * t;
    // Hermite basis.
    const double h00 = 2 * t3 - 3 * t2 + 1, h10 = t3 - 2 * t2 + t;
    const double h01 = -2 * t3 + 3 * t2, h11 = t3 - t2;
    const Point &p0 = _points[piece], &p1 = _points[piece + 1];
    const Point &m0 = _tangents[piece], &m1 = _tangents[piece + 1];
    return {h00 * p0.x + h10 * m0.x + h01 * p1.x + h11 * m1.x,
            h00 * p0.y + h10 * m0.y + h01 * p1.y + h11 * m1.y};
}

ThroughPointsCurve::Point ThroughPointsCurve::pointAt(double fraction) const {
    if (_points.size() < 2)
        return pointAtParameter(0);
    fraction = std::clamp(std::isfinite(fraction) ? fraction : 0, 0.0, 1.0);
    const double total = length();
    // Coinciding points leave no length to divide, so the fraction is spread over the parameter
    // instead.
    if (total <= 0)
        return pointAtParameter(fraction * static_cast<double>(pieces()));
    const double s = fraction * total;
    const auto it = std::lower_bound(_lengths.begin(), _lengths.end(), s);
    if (it == _lengths.begin())
        return pointAtParameter(0);
    if (it == _lengths.end())
        return pointAtParameter(_params.back());
    // Entry i is the first that reaches s, so s lies between i - 1 and i. With lengths 0, 3, 7 at
    // parameters 0, 0.5, 1 and s = 3.5, i is 2, k is 0.5 / 4 = 0.125 and the parameter 0.5625.
    const auto i = static_cast<std::size_t>(it - _lengths.begin());
    const double span = _lengths[i] - _lengths[i - 1];
    const double k = span > 0 ? (s - _lengths[i - 1]) / span : 0;
    return pointAtParameter(_params[i - 1] + k * (_params[i] - _params[i - 1]));
}

}  // namespace platform::tween
