#pragma once
// The parts of a textured quad that can show anything. A picture drawn over what is below it
// leaves that as it is wherever every texel its sampling reaches is clear, yet a software
// rasterizer pays for each of those pixels as for any other; a big quad whose picture has wide
// clear margins or holes (a title's letters, a garland's thin wire) is drawn as the rectangles
// of it that can show something instead.
//
// Only quads that are rectangles in the window, their picture upright or turned by quarter
// turns (stretched, flipped), are cut: every cut then runs along a window row or column, the
// same coordinate for both sides of it, so the rectangles meet edge to edge and no pixel is
// drawn twice or missed. Each rectangle reaches one texel past the texels that show (what
// bilinear sampling at its edge reads), so every pixel drawn gets the very value it got from
// the whole quad, and every pixel left out would have got nothing.
#include <cstddef>
#include <cstdint>
#include <span>
#include <unordered_map>
#include <utility>
#include <vector>

#include "platform/display/TextureData.h"
#include "platform/display/Vertex.h"

namespace platform::render {

class QuadCover {
public:
    // Texel rows of one band: each band is cut into the column spans that show in its rows
    // (bands cut the same way are merged).
    static constexpr int BAND_TEXELS = 4;
    // Clear gaps narrower than this (in texels) are drawn over rather than cut out.
    static constexpr float MIN_GAP_TEXELS = 3;
    // Quads of fewer window pixels than this are drawn whole: too little to win.
    static constexpr double MIN_PIXELS = 4096;
    // A quad is cut only when that leaves out at least this many window pixels per rectangle:
    // each rectangle's two triangles cost the rasterizer their set-up and binning, about what
    // shading a few hundred pixels costs (a tile of the board, clear only at its corners, is
    // drawn whole).
    static constexpr double PIXELS_PER_RECTANGLE = 256;
    // Rectangles of one quad at most.
    static constexpr std::size_t MAX_RECTANGLES = 1024;
    // Cuts remembered (by picture, its version and the quad's texel rectangle); all are
    // forgotten when there are this many.
    static constexpr std::size_t MAX_REMEMBERED = 4096;

    // `triangles`: 6 indices into `vertices`, two triangles. If they make such a quad, sampling
    // `picture` inside it (not repeating), all four corners of one colour, and cutting pays,
    // appends the rectangles' corners to `added` (numbered on from the last of `vertices` and
    // of `added`) and their triangles to `indices` and returns true; otherwise changes nothing
    // and returns false. `pixelsPerUnitX/Y`: window pixels per unit of the positions.
    bool cut(const display::TextureData& picture, std::span<const display::Vertex> vertices,
             const std::uint16_t* triangles, double pixelsPerUnitX, double pixelsPerUnitY,
             std::vector<display::Vertex>& added, std::vector<std::uint16_t>& indices);

    std::size_t remembered() const { return _cuts.size(); }

private:
    // In the picture's texels: bands [top, bottom) of rows, each with its column spans.
    struct Band {
        float top, bottom;
        std::uint32_t first, count;  // in Cut::spans
    };
    struct Cut {
        bool known = false;  // what shows is known (else the quad is drawn whole)
        std::vector<Band> bands;
        std::vector<std::pair<float, float>> spans;
        std::size_t rectangles = 0;
        double coveredShare = 1;  // of the quad's texels, by the rectangles
    };
    struct Key {
        std::uint64_t picture, version;
        float left, right, top, bottom;
        bool operator==(const Key&) const = default;
    };
    struct KeyHash {
        std::size_t operator()(const Key& k) const;
    };

    const Cut& cutOf(const display::TextureData& picture, float left, float right, float top,
                     float bottom);

    std::unordered_map<Key, Cut, KeyHash> _cuts;
    std::vector<std::pair<int, int>> _columns;  // scratch
};

}  // namespace platform::render
