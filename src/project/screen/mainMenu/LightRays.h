#pragma once
// The menu's turning light is one picture of rays around its middle, shown as a quad that
// covers most of the window; between its rays the picture is fully transparent. The software
// rasterizer pays for every pixel a draw covers, blended, so the light is drawn as its rays
// only: each ray a wedge from the picture's middle to the circle its rays end on (half of its
// share of the turn wide, as the art draws them), grown by a margin that holds the soft edge
// pixels and what bilinear sampling reaches, cut to the picture's rectangle, then cut to the
// texels of the ray that show (a margin wide enough for every ray's edge is wider than most of
// a ray needs). Pixels outside them would add nothing, so the light looks the same.
#include <array>
#include <vector>

#include "platform/display/Mesh.h"
#include "platform/display/Point.h"

namespace project::screen::mainMenu {

class LightRays {
public:
    // The margin around each ray, in texels of the picture: its soft edge (a texel) and the
    // texels bilinear sampling reads, up to a texel away along each axis (so 1.5 on a slant).
    static constexpr double MARGIN_TEXELS = 3;
    // A ray cut to its texels that show is a polygon with edges in this many directions around,
    // each as near as it can be to the texels, holding what sampling reads from each: up to a
    // texel away along each axis, and a quarter more for the rounding of the pixels' corners.
    static constexpr int FIT_DIRECTIONS = 24;
    static constexpr double FIT_REACH_TEXELS = 1.25;

    // Replaces the mesh's one quad of its picture (four vertices of one colour, two triangles,
    // as an image or a batch of one image makes it, in any position, scale or turn) by the
    // picture's `rays` wedges, mapped as the quad maps the picture. False, leaving the mesh as
    // it was, when the mesh is no such quad.
    static bool cutToRays(platform::display::Mesh& mesh, int rays);

    // The wedges, grown and cut, as convex polygons in the units of the picture's untrimmed
    // frame (its top-left corner at 0, 0) that overlap nowhere (a pixel drawn twice would be
    // blended twice): each ray beyond the middle, then the middle, where grown rays meet. The
    // rays are cut to the texels that show where the picture's visible spans are known.
    static std::vector<std::vector<platform::display::Point>> wedges(
        const platform::display::Texture& picture, int rays);
};

}  // namespace project::screen::mainMenu
