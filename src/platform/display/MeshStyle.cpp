/*
 * Compares two styles for sharing a draw call and copies drawing settings between them, leaving
 * the target mesh as it is.
 */
#include "platform/display/MeshStyle.h"

namespace platform::display {

bool MeshStyle::canBatchWith(const MeshStyle& other) const {
    if (type() != other.type())
        return false;
    const auto& a = _texture;
    const auto& b = other._texture;
    if ((a == nullptr) != (b == nullptr))
        return false;
    // Roots are compared, not textures, so different regions of one atlas still batch.
    if (a && a->root() != b->root())
        return false;
    return _smoothing == other._smoothing && _repeat == other._repeat;
}

void MeshStyle::copyFrom(const MeshStyle& other) {
    _texture = other._texture;
    _smoothing = other._smoothing;
    _repeat = other._repeat;
}

}  // namespace platform::display
