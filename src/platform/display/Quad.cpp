/*
 * Keeps four vertices in step with a rectangle and with the region a texture fills inside its
 * frame. _rect is the full size and answers bounds and hits, while the vertices may cover less of
 * it. Vertices are derived from both, so setTexture and readjustSize each end by running
 * setupVertices again.
 */
#include "platform/display/Quad.h"

namespace platform::display {

// The triangles 0-1-2 and 1-3-2 share the diagonal from top right to bottom left.
Quad::Quad(double width, double height, std::uint32_t rgb)
    : Mesh(std::vector<Vertex>(4), {0, 1, 2, 1, 3, 2}), _rect{0, 0, width, height} {
    setupVertices();
    setColor(rgb);
}

void Quad::setTexture(std::shared_ptr<Texture> t) {
    if (t == texture())
        return;
    Mesh::setTexture(std::move(t));
    setupVertices();
}

void Quad::readjustSize(double width, double height) {
    const auto& t = texture();
    // Each side falls back on its own: readjustSize(50) makes the quad 50 wide and still takes the
    // height from the texture's frame.
    if (width <= 0)
        width = t ? t->frameWidth() : _rect.width;
    if (height <= 0)
        height = t ? t->frameHeight() : _rect.height;
    _rect = {0, 0, width, height};
    setupVertices();
}

void Quad::setupVertices() {
    auto& v = mutableVertices();
    const auto& t = texture();
    double l = _rect.left(), top = _rect.top(), r = _rect.right(), b = _rect.bottom();
    if (t) {
        // The trimmed region sits inside the untrimmed frame; stretch both to the quad's size.
        const auto& f = t->frame();
        // The frame's position is negated to get the region's offset. With frame x -10, frame
        // width 100, texture width 60 and a quad 200 wide, sx is 2 and the vertices run from 20 to
        // 140.
        double fl = f ? -f->x : 0.0, ft = f ? -f->y : 0.0;
        double fw = t->frameWidth(), fh = t->frameHeight();
        double sx = fw > 0 ? _rect.width / fw : 1.0, sy = fh > 0 ? _rect.height / fh : 1.0;
        l = _rect.x + fl * sx;
        top = _rect.y + ft * sy;
        r = l + t->width() * sx;
        b = top + t->height() * sy;
        v[0].u = v[2].u = t->u0();
        v[1].u = v[3].u = t->u1();
        v[0].v = v[1].v = t->v0();
        v[2].v = v[3].v = t->v1();
    } else {
        for (auto& x : v)
            x.u = x.v = 0.f;
    }
    v[0].x = v[2].x = static_cast<float>(l);
    v[1].x = v[3].x = static_cast<float>(r);
    v[0].y = v[1].y = static_cast<float>(top);
    v[2].y = v[3].y = static_cast<float>(b);
    onVerticesChanged();
}

Rectangle Quad::getBounds(const DisplayObject* targetSpace) const {
    return getTransformationMatrix(targetSpace).transformRect(_rect);
}

DisplayObject* Quad::hitTest(const Point& p) {
    if (!visible() || !touchable() || isDisposed())
        return nullptr;
    return _rect.contains(p) ? this : nullptr;
}

}  // namespace platform::display
