#pragma once
// Keeps one frame's draws and compares them with the next frame's, to find the window pixels
// that may differ between the two. A pixel outside every damaged rectangle is covered by the
// very same triangles, in the same order, with the same render state, picture and pixels, as
// in the last frame, so drawing it again would give the very same value: a backend that keeps
// the last frame's pixels needs to draw only the damaged rectangles.
//
// Triangles are matched by their place in the frame (draw, then index within the draw; where
// draws came or went, from the start and from the end; a few triangles that came or went in
// one place are stepped over). One that
// changed damages what it covered in the last frame and what it covers now; a
// draw whose state, picture or picture's pixels changed damages all of its triangles, old and
// new. Damage is counted in tiles of TILE pixels: a triangle damages the tiles it reaches (one
// pixel wider on each side than its corners), not all the tiles of its box, so a thin slanted
// one (a ray, a diagonal streak) damages a band of tiles; tiles are merged into rectangles.
#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "platform/render/RenderBackend.h"

namespace platform::render {

class FrameDamage {
public:
    // What maps a frame's stage onto the window; any change damages the whole window.
    struct Frame {
        int fbWidth = 0, fbHeight = 0;
        // The GL viewport: x, y from the bottom, width, height.
        std::array<int, 4> viewport{};
        // Stage units to clip space: x, y scale, then x, y offset.
        std::array<float, 4> stageToClip{};
        std::uint32_t clearColor = 0;
        double clearAlpha = 1;
        // Anything else of the backend's that changes pixels (its measuring switches).
        unsigned flags = 0;
        friend bool operator==(const Frame&, const Frame&) = default;
    };

    // A box in window pixels, origin at the top-left corner: [left, right) x [top, bottom).
    struct Box {
        int left = 0, top = 0, right = 0, bottom = 0;
        bool empty() const { return right <= left || bottom <= top; }
        bool overlaps(const PixelRect& r) const {
            return left < r.x + r.width && r.x < right && top < r.y + r.height && r.y < bottom;
        }
    };

    // One draw as it came, with its triangles' window boxes (filled by finish()).
    struct Draw {
        RenderState state;  // its texture is null: the picture is named by id and version
        display::TextureData* texture = nullptr;  // the picture; valid in its own frame only
        std::uint64_t textureId = 0, textureVersion = 0;
        std::vector<display::Vertex> vertices;
        std::vector<std::uint16_t> indices;
        std::vector<MeshRange> meshes;
        std::vector<std::uint8_t> opaque;  // per triangle
        std::vector<Box> boxes;            // per triangle
        // Per triangle, its corners in window pixels (x, y three times; top-left origin); not
        // finite where a corner is not (its box is then the whole window).
        std::vector<std::array<double, 6>> corners;
    };

    // A damaged triangle: its box, and its corners unless the box itself is damaged.
    struct Shape {
        Box box;
        const std::array<double, 6>* corners = nullptr;
    };

    // Snowflakes are some 12 pixels wide: a flake that moved damages less than half the pixels
    // in tiles of 16 that it damages in tiles of 32, and the snow is most of a board's damage.
    static constexpr int TILE = 16;
    // More rectangles than this are drawn as coarser ones (tiles twice as big), then as the
    // whole window. Each rectangle draws again, scissored, only the draws that reach it: on the
    // software rasterizer that costs little next to the pixels that coarser tiles would add,
    // and a falling board under snow damages some 40 to 70 rectangles of 32-pixel tiles.
    static constexpr std::size_t MAX_RECTS = 256;
    // How many triangles that came or went in one place a draw's comparison steps over.
    static constexpr std::size_t RESYNC_TRIANGLES = 8;

    void begin(const Frame& frame);
    // Keeps a copy of the draw.
    void add(const DrawCommand& command);
    // Ends the frame: the rectangles (top-left origin, window pixels, disjoint) outside which
    // it equals the last frame, or nothing when the whole window may differ (no last frame,
    // another mapping, or damage over more than `maxShare` of the window). The frame becomes
    // the one the next is compared with.
    std::optional<std::vector<PixelRect>> finish(double maxShare);
    // The next frame is compared with nothing.
    void forget();

    // The frame being made (after finish(): the frame just ended).
    std::span<const Draw> draws() const { return {_draws.data(), _count}; }

private:
    void boxTriangles(Draw& d) const;
    bool sameDraw(const Draw& a, const Draw& b) const;
    std::optional<std::vector<PixelRect>> rectangles(const std::vector<Shape>& damage, int tile,
                                                     double maxShare) const;

    Frame _frame, _lastFrame;
    bool _hasLast = false, _finished = false;
    // Draws are reused from frame to frame (their vectors keep their room).
    std::vector<Draw> _draws, _last;
    std::size_t _count = 0, _lastCount = 0;
};

}  // namespace platform::render
