/*
 * Stores triangles as vertices plus an index list and answers bounds, touch and colour queries
 * from them. A mesh holds one style, which points back at it; setStyle maintains that link, and
 * the constructor goes through it so that _style is set before the texture and smoothing accessors
 * use it. The per-vertex accessors ignore writes to a bad index and answer such reads with a
 * default. Tweens try the colour channels first, then the display object's own properties.
 */
#include "platform/display/Mesh.h"

#include <algorithm>
#include <limits>

#include "platform/display/Color.h"

namespace platform::display {

Mesh::Mesh(std::vector<Vertex> vertices, std::vector<std::uint16_t> indices,
           std::shared_ptr<MeshStyle> style)
    : _vertices(std::move(vertices)), _indices(std::move(indices)) {
    setStyle(std::move(style), false);
}

Mesh::~Mesh() {
    // Other owners can keep the style after the mesh is gone, so the back pointer must not stay
    // behind.
    if (_style && _style->target() == this)
        _style->setTarget(nullptr);
}

void Mesh::setStyle(std::shared_ptr<MeshStyle> style, bool mergeWithPredecessor) {
    if (!style)
        style = MeshStyle::create();
    if (style == _style)
        return;
    // A style serves one mesh at a time; taking it over directly would leave the other mesh
    // holding a style that targets this one.
    if (style->target() != nullptr && style->target() != this)
        style = style->clone();
    if (mergeWithPredecessor && _style)
        style->copyFrom(*_style);
    if (_style && _style->target() == this)
        _style->setTarget(nullptr);
    _style = std::move(style);
    // Attributes the old style wrote are cleared before the new one writes its own.
    for (auto& v : _vertices)
        v.offsetR = v.offsetG = v.offsetB = v.offsetA = 0.f;
    _style->setTarget(this);
}

void Mesh::setVertexPosition(int i, double x, double y) {
    if (i < 0 || i >= numVertices())
        return;
    _vertices[i].x = static_cast<float>(x);
    _vertices[i].y = static_cast<float>(y);
}

Point Mesh::vertexPosition(int i) const {
    if (i < 0 || i >= numVertices())
        return {};
    return {_vertices[i].x, _vertices[i].y};
}

void Mesh::setVertexColor(int i, std::uint32_t rgb) {
    if (i < 0 || i >= numVertices())
        return;
    _vertices[i].r = color::red(rgb);
    _vertices[i].g = color::green(rgb);
    _vertices[i].b = color::blue(rgb);
}

std::uint32_t Mesh::vertexColor(int i) const {
    if (i < 0 || i >= numVertices())
        return color::WHITE;
    return color::rgb(_vertices[i].r, _vertices[i].g, _vertices[i].b);
}

void Mesh::setVertexAlpha(int i, double a) {
    if (i < 0 || i >= numVertices())
        return;
    _vertices[i].a = static_cast<std::uint8_t>(color::channel(a * 255.0));
}

double Mesh::vertexAlpha(int i) const {
    if (i < 0 || i >= numVertices())
        return 1.0;
    return _vertices[i].a / 255.0;
}

void Mesh::setTexCoords(int i, float u, float v) {
    if (i < 0 || i >= numVertices())
        return;
    _vertices[i].u = u;
    _vertices[i].v = v;
}

std::uint32_t Mesh::color() const {
    return _vertices.empty() ? color::WHITE : vertexColor(0);
}

void Mesh::setColor(std::uint32_t rgb) {
    for (int i = 0; i < numVertices(); ++i)
        setVertexColor(i, rgb);
}

Rectangle Mesh::vertexBounds(const Matrix& m) const {
    if (_vertices.empty()) {
        Point p = m.transformPoint(0, 0);
        return {p.x, p.y, 0, 0};
    }
    // Starting from inverted extremes lets the first vertex set all four edges.
    double l = std::numeric_limits<double>::max(), t = l, r = -l, b = -l;
    for (auto& v : _vertices) {
        Point p = m.transformPoint(v.x, v.y);
        l = std::min(l, p.x);
        r = std::max(r, p.x);
        t = std::min(t, p.y);
        b = std::max(b, p.y);
    }
    return Rectangle::fromEdges(l, t, r, b);
}

Rectangle Mesh::getBounds(const DisplayObject* targetSpace) const {
    return vertexBounds(getTransformationMatrix(targetSpace));
}

DisplayObject* Mesh::hitTest(const Point& p) {
    if (!visible() || !touchable() || isDisposed())
        return nullptr;
    auto cross = [](const Vertex& a, const Vertex& b, const Point& q) {
        // The sign tells which side of the edge a-b the point is on: for a (0,0) and b (10,0), q
        // (5,5) gives 50 and q (5,-5) gives -50.
        return (double(b.x) - a.x) * (q.y - a.y) - (double(b.y) - a.y) * (q.x - a.x);
    };
    // Adding 2 on the left avoids unsigned wrap-around for a short list and leaves out an
    // incomplete last triangle.
    for (std::size_t i = 0; i + 2 < _indices.size(); i += 3) {
        std::size_t ia = _indices[i], ib = _indices[i + 1], ic = _indices[i + 2];
        if (ia >= _vertices.size() || ib >= _vertices.size() || ic >= _vertices.size())
            continue;
        double d1 = cross(_vertices[ia], _vertices[ib], p),
               d2 = cross(_vertices[ib], _vertices[ic], p),
               d3 = cross(_vertices[ic], _vertices[ia], p);
        // Mixed signs mean outside. Testing for a mix instead of one fixed sign accepts both
        // winding orders.
        bool hasNeg = d1 < 0 || d2 < 0 || d3<0, hasPos = d1> 0 || d2 > 0 || d3 > 0;
        if (!(hasNeg && hasPos))
            return this;  // inside or on an edge
    }
    return nullptr;
}

bool Mesh::getTweenProperty(std::string_view n, double& out) const {
    if (const auto v = color::tweenChannel(color(), n)) {
        out = *v;
        return true;
    }
    return DisplayObject::getTweenProperty(n, out);
}

bool Mesh::setTweenProperty(std::string_view n, double v) {
    if (const auto c = color::withTweenChannel(color(), n, v)) {
        // The new colour is based on the first vertex and goes to all of them, so differing vertex
        // colours become one.
        setColor(*c);
        return true;
    }
    return DisplayObject::setTweenProperty(n, v);
}

}  // namespace platform::display
