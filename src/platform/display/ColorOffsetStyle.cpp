/*
 * Stores four colour offsets and writes the same values into every vertex of the target mesh.
 * Without a target they wait in the fields until updateVertices runs with one.
 */
#include "platform/display/ColorOffsetStyle.h"

#include "platform/display/Mesh.h"

namespace platform::display {

void ColorOffsetStyle::setOffsets(double red, double green, double blue, double alpha) {
    _r = red;
    _g = green;
    _b = blue;
    _a = alpha;
    updateVertices();
}

// Another kind of style leaves the offsets as they were. The vertices are not rewritten here.
void ColorOffsetStyle::copyFrom(const MeshStyle& other) {
    MeshStyle::copyFrom(other);
    if (auto* o = dynamic_cast<const ColorOffsetStyle*>(&other)) {
        _r = o->_r;
        _g = o->_g;
        _b = o->_b;
        _a = o->_a;
    }
}

void ColorOffsetStyle::updateVertices() {
    Mesh* m = target();
    if (!m)
        return;
    for (auto& v : m->mutableVertices()) {
        v.offsetR = static_cast<float>(_r);
        v.offsetG = static_cast<float>(_g);
        v.offsetB = static_cast<float>(_b);
        v.offsetA = static_cast<float>(_a);
    }
}

}  // namespace platform::display
