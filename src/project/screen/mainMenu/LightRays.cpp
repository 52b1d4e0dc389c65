#include "project/screen/mainMenu/LightRays.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <numbers>

#include "platform/display/Texture.h"

namespace project::screen::mainMenu {

using platform::display::Point;
using platform::display::Vertex;

namespace {

// The triangle with each edge moved outwards by `margin`.
std::array<Point, 3> grow(const std::array<Point, 3>& t, double margin) {
    struct Line {
        double nx, ny, d;  // n . p = d, n the unit normal pointing away from the triangle
    };
    std::array<Line, 3> lines{};
    for (int k = 0; k < 3; ++k) {
        const Point& a = t[k];
        const Point& b = t[(k + 1) % 3];
        const Point& other = t[(k + 2) % 3];
        double nx = b.y - a.y, ny = a.x - b.x;
        double length = std::hypot(nx, ny);
        nx /= length;
        ny /= length;
        if (nx * (other.x - a.x) + ny * (other.y - a.y) > 0) {
            nx = -nx;
            ny = -ny;
        }
        lines[k] = {nx, ny, nx * a.x + ny * a.y + margin};
    }
    std::array<Point, 3> grown{};
    for (int k = 0; k < 3; ++k) {
        // Corner k lies on the edges before and after it.
        const Line& p = lines[(k + 2) % 3];
        const Line& q = lines[k];
        double det = p.nx * q.ny - p.ny * q.nx;
        grown[k] = {(p.d * q.ny - p.ny * q.d) / det, (p.nx * q.d - p.d * q.nx) / det};
    }
    return grown;
}

// The part of the convex polygon inside [left, right] x [top, bottom].
std::vector<Point> cut(std::vector<Point> polygon, double left, double top, double right,
                       double bottom) {
    auto clip = [&](auto inside, auto cross) {
        std::vector<Point> out;
        for (std::size_t i = 0; i < polygon.size(); ++i) {
            const Point& a = polygon[i];
            const Point& b = polygon[(i + 1) % polygon.size()];
            bool ia = inside(a), ib = inside(b);
            if (ia)
                out.push_back(a);
            if (ia != ib)
                out.push_back(cross(a, b));
        }
        polygon = std::move(out);
    };
    auto atX = [](double x) {
        return [x](const Point& a, const Point& b) {
            return Point{x, a.y + (b.y - a.y) * (x - a.x) / (b.x - a.x)};
        };
    };
    auto atY = [](double y) {
        return [y](const Point& a, const Point& b) {
            return Point{a.x + (b.x - a.x) * (y - a.y) / (b.y - a.y), y};
        };
    };
    clip([&](const Point& p) { return p.x >= left; }, atX(left));
    clip([&](const Point& p) { return p.x <= right; }, atX(right));
    clip([&](const Point& p) { return p.y >= top; }, atY(top));
    clip([&](const Point& p) { return p.y <= bottom; }, atY(bottom));
    return polygon;
}

// How far outside the convex polygon the point is (0 or less: inside).
double outside(const std::vector<Point>& polygon, const Point& p) {
    double twice = 0;  // the polygon's turn: positive when its corners go clockwise on screen
    for (std::size_t i = 0; i < polygon.size(); ++i) {
        const Point& a = polygon[i];
        const Point& b = polygon[(i + 1) % polygon.size()];
        twice += a.x * b.y - b.x * a.y;
    }
    double farthest = -1e300;
    for (std::size_t i = 0; i < polygon.size(); ++i) {
        const Point& a = polygon[i];
        const Point& b = polygon[(i + 1) % polygon.size()];
        double ex = b.x - a.x, ey = b.y - a.y, length = std::hypot(ex, ey);
        if (length == 0)
            continue;
        double nx = ey / length, ny = -ex / length;  // outwards for a clockwise turn
        if (twice < 0) {
            nx = -nx;
            ny = -ny;
        }
        farthest = std::max(farthest, nx * (p.x - a.x) + ny * (p.y - a.y));
    }
    return farthest;
}

// The part of the convex polygon where n . p <= d. A corner within rounding of the line is
// taken as on it, so that no corner is doubled by a hair (a hair of an edge may turn either
// way, and the polygon would no longer be convex).
std::vector<Point> cutBy(const std::vector<Point>& polygon, double nx, double ny, double d) {
    constexpr double ON_LINE = 1e-9;
    auto side = [&](const Point& p) {
        double s = nx * p.x + ny * p.y - d;
        return std::abs(s) < ON_LINE ? 0.0 : s;
    };
    std::vector<Point> out;
    for (std::size_t i = 0; i < polygon.size(); ++i) {
        const Point& a = polygon[i];
        const Point& b = polygon[(i + 1) % polygon.size()];
        double da = side(a), db = side(b);
        if (da <= 0)
            out.push_back(a);
        if ((da < 0 && db > 0) || (da > 0 && db < 0)) {
            double t = da / (da - db);
            out.push_back({a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t});
        }
    }
    return out;
}

// Cuts each ray's piece to the texels of the picture that show and that the piece holds: to the
// polygon with edges in FIT_DIRECTIONS directions around that holds each such texel with every
// point bilinear sampling reads it from. The pieces hold the same of those points as before, so
// the middle and the rays still hold every texel that shows. Each piece keeps the corners in
// `kept` (those it shares with the middle: an edge of two polygons drawn with other corners
// would leave pixels along it drawn twice or not at all). Left as they are when the picture's
// visible spans are not known.
void fitToTexels(std::vector<std::vector<Point>>& pieces,
                 const std::vector<std::vector<Point>>& kept,
                 const platform::display::Texture& picture, const Point& middle, double left,
                 double top) {
    const auto& data = picture.root();
    if (!data || pieces.empty())
        return;
    const auto& region = picture.region();
    const int rx = static_cast<int>(std::floor(region.x)),
              ry = static_cast<int>(std::floor(region.y));
    const int rw = static_cast<int>(std::ceil(region.width)),
              rh = static_cast<int>(std::ceil(region.height));
    const double texel = 1 / picture.scale();
    const double reach = LightRays::FIT_REACH_TEXELS * texel;
    constexpr int K = LightRays::FIT_DIRECTIONS;
    std::array<double, K> nx{}, ny{}, extent{};
    for (int j = 0; j < K; ++j) {
        nx[j] = std::cos(2 * std::numbers::pi * j / K);
        ny[j] = std::sin(2 * std::numbers::pi * j / K);
        extent[j] = reach * (std::abs(nx[j]) + std::abs(ny[j]));  // the footprint's reach along it
    }
    const auto rays = static_cast<int>(pieces.size());
    std::vector<std::array<double, K>> support(pieces.size());
    for (std::size_t i = 0; i < pieces.size(); ++i) {
        support[i].fill(-1e300);
        for (const Point& p : kept[i])
            for (int j = 0; j < K; ++j)
                support[i][j] = std::max(support[i][j], nx[j] * p.x + ny[j] * p.y);
    }
    std::vector<std::pair<int, int>> spans;
    for (int y = 0; y < rh; ++y) {
        if (!data->visibleSpans(rx, ry + y, rw, 1, spans))
            return;
        const double py = top + (y + 0.5) * texel;
        for (const auto& [begin, end] : spans)
            for (int x = begin; x < end; ++x) {
                const Point p{left + (x - rx + 0.5) * texel, py};
                double turn = std::atan2(p.y - middle.y, p.x - middle.x);
                if (turn < 0)
                    turn += 2 * std::numbers::pi;
                const int share = static_cast<int>(turn / (2 * std::numbers::pi) * rays);
                // A texel's footprint reaches the pieces of its share's ray and the two beside.
                for (int k = share - 1; k <= share + 1; ++k) {
                    const auto i = static_cast<std::size_t>((k % rays + rays) % rays);
                    if (pieces[i].size() < 3 || outside(pieces[i], p) > reach * std::numbers::sqrt2)
                        continue;
                    for (int j = 0; j < K; ++j)
                        support[i][j] =
                            std::max(support[i][j], nx[j] * p.x + ny[j] * p.y + extent[j]);
                }
            }
    }
    for (std::size_t i = 0; i < pieces.size(); ++i)
        for (int j = 0; j < K && pieces[i].size() >= 3; ++j)
            pieces[i] = cutBy(pieces[i], nx[j], ny[j], support[i][j]);
}

bool sameColor(const Vertex& a, const Vertex& b) {
    return a.r == b.r && a.g == b.g && a.b == b.b && a.a == b.a && a.offsetR == b.offsetR &&
           a.offsetG == b.offsetG && a.offsetB == b.offsetB && a.offsetA == b.offsetA;
}

}  // namespace

std::vector<std::vector<Point>> LightRays::wedges(const platform::display::Texture& picture,
                                                  int rays) {
    std::vector<std::vector<Point>> out;
    if (rays < 3 || picture.scale() <= 0)
        return out;
    const double w = picture.frameWidth(), h = picture.frameHeight();
    // The region's rectangle in the frame (a trimmed region lies inside it).
    const auto& frame = picture.frame();
    const double left = frame ? -frame->x : 0.0, top = frame ? -frame->y : 0.0;
    const double right = left + picture.width(), bottom = top + picture.height();
    const Point middle{w / 2, h / 2};
    const double radius = std::min(w, h) / 2;
    const double margin = MARGIN_TEXELS / picture.scale();
    const double half = std::numbers::pi / (2 * rays);  // half a ray's width
    // Grown rays overlap one another up to margin / sin(half) from the middle; each ray is
    // drawn beyond `inner` along its own middle line, and the middle up to there is one
    // polygon of its own, so that no pixel is blended twice.
    const double inner = margin / std::sin(half) + 2 * margin;
    std::vector<Point> rim;  // the middle polygon's corners, with the rays' corners on its edges
    std::vector<std::vector<Point>> pieces, shared;  // ray by ray; the corners on the middle
    for (int i = 0; i < rays; ++i) {
        // Ray i runs from i/rays of the turn over half of its share, as the art draws it.
        const double a0 = 2 * std::numbers::pi * i / rays, a1 = a0 + 2 * half;
        const double axis = a0 + half, ax = std::cos(axis), ay = std::sin(axis);
        std::array<Point, 3> ray{
            middle, Point{middle.x + radius * std::cos(a0), middle.y + radius * std::sin(a0)},
            Point{middle.x + radius * std::cos(a1), middle.y + radius * std::sin(a1)}};
        auto grown = grow(ray, margin);
        std::vector<Point> piece;
        shared.emplace_back();
        const std::array<Point, 3>& g = grown;
        auto along = [&](const Point& p) { return (p.x - middle.x) * ax + (p.y - middle.y) * ay; };
        for (int k = 0; k < 3; ++k) {
            const Point& a = g[k];
            const Point& b = g[(k + 1) % 3];
            double da = along(a) - inner, db = along(b) - inner;
            if (da >= 0)
                piece.push_back(a);
            if ((da < 0) != (db < 0)) {
                double t = da / (da - db);
                Point p{a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t};
                piece.push_back(p);
                rim.push_back(p);
                shared.back().push_back(p);
            }
        }
        // The middle polygon's corner between this ray's line and the next one's.
        const double between = axis + 2 * half;
        const double reach = inner / std::cos(2 * half);
        rim.push_back({middle.x + reach * std::cos(between), middle.y + reach * std::sin(between)});
        pieces.push_back(cut(std::move(piece), left, top, right, bottom));
    }
    fitToTexels(pieces, shared, picture, middle, left, top);
    for (auto& piece : pieces)
        if (piece.size() >= 3)
            out.push_back(std::move(piece));
    std::sort(rim.begin(), rim.end(), [&](const Point& a, const Point& b) {
        return std::atan2(a.y - middle.y, a.x - middle.x) <
               std::atan2(b.y - middle.y, b.x - middle.x);
    });
    rim = cut(std::move(rim), left, top, right, bottom);
    if (rim.size() >= 3)
        out.push_back(std::move(rim));
    return out;
}

bool LightRays::cutToRays(platform::display::Mesh& mesh, int rays) {
    const auto& picture = mesh.texture();
    const auto& v = mesh.vertices();
    const auto& indices = mesh.indices();
    constexpr std::uint16_t QUAD[] = {0, 1, 2, 1, 3, 2};
    if (!picture || v.size() != 4 || indices.size() != 6 ||
        std::memcmp(indices.data(), QUAD, sizeof QUAD) != 0 || picture->width() <= 0 ||
        picture->height() <= 0)
        return false;
    for (const Vertex& corner : v)
        if (!sameColor(corner, v[0]))
            return false;
    auto polygons = wedges(*picture, rays);
    if (polygons.empty())
        return false;
    // The quad maps the region's rectangle: corner 0 its top-left, 1 its top-right, 2 its
    // bottom-left; a point of the frame goes where the quad puts it, with the texel the quad
    // shows there.
    const auto& frame = picture->frame();
    const double left = frame ? -frame->x : 0.0, top = frame ? -frame->y : 0.0;
    const Vertex o = v[0], across = v[1], down = v[2];
    auto at = [&](const Point& p) {
        double s = (p.x - left) / picture->width(), t = (p.y - top) / picture->height();
        Vertex out = o;
        out.x = static_cast<float>(o.x + s * (across.x - o.x) + t * (down.x - o.x));
        out.y = static_cast<float>(o.y + s * (across.y - o.y) + t * (down.y - o.y));
        out.u = static_cast<float>(o.u + s * (across.u - o.u) + t * (down.u - o.u));
        out.v = static_cast<float>(o.v + s * (across.v - o.v) + t * (down.v - o.v));
        return out;
    };
    std::vector<Vertex> vertices;
    std::vector<std::uint16_t> fan;
    for (const auto& polygon : polygons) {
        // A fan from a point inside: corners of a polygon may lie on one line (the rays' corners
        // on the middle's edges), which a fan from a corner would make into empty triangles.
        Point inside{0, 0};
        for (const Point& p : polygon) {
            inside.x += p.x / static_cast<double>(polygon.size());
            inside.y += p.y / static_cast<double>(polygon.size());
        }
        auto first = static_cast<std::uint16_t>(vertices.size());
        vertices.push_back(at(inside));
        for (const Point& p : polygon)
            vertices.push_back(at(p));
        const auto n = static_cast<std::uint16_t>(polygon.size());
        for (std::uint16_t k = 0; k < n; ++k)
            for (std::uint16_t corner : {std::uint16_t{0}, static_cast<std::uint16_t>(1 + k),
                                         static_cast<std::uint16_t>(1 + (k + 1) % n)})
                fan.push_back(static_cast<std::uint16_t>(first + corner));
    }
    mesh.mutableVertices() = std::move(vertices);
    mesh.mutableIndices() = std::move(fan);
    return true;
}

}  // namespace project::screen::mainMenu
