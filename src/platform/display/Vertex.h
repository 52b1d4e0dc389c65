#pragma once
// One vertex of a mesh as the painter and backends read it: position in the mesh's space,
// texture coordinates in the root picture, straight-alpha colour, and the colour offset of the
// colour-offset style (all zero for other styles; in 0..1 colour units, may be negative).
#include <cstdint>

namespace platform::display {

struct Vertex {
    float x = 0.f, y = 0.f;
    float u = 0.f, v = 0.f;
    std::uint8_t r = 255, g = 255, b = 255, a = 255;
    float offsetR = 0.f, offsetG = 0.f, offsetB = 0.f, offsetA = 0.f;
};

}  // namespace platform::display
