/*
 * Checks the computation of which window pixels a frame changes from the one before. A frame is
 * given through begin, add for each draw, and finish, which returns rectangles, or no value when
 * the whole window must be drawn. The state under test is the last frame remembered inside
 * FrameDamage, so tests submit a base frame, then a changed one, and look up single pixels in the
 * result. Boxes, scattered flakes and slanted triangles are tried in turn; for triangles a
 * brute-force geometric test gives the answer to compare with.
 */
#include "platform/render/FrameDamage.h"

#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/display/Texture.h"

using namespace platform::display;
using namespace platform::render;

namespace {

constexpr int SIZE = 256;  // stage units are window pixels

// A box in window pixels that submit turns into two triangles and one mesh range.
struct Piece {
    float x, y, w, h;
    std::uint8_t alpha = 255;
    bool opaque = false;
};

struct SceneDraw {
    RenderState state;
    std::vector<Piece> quads;
    bool withMeshes = true;
};

struct Scene {
    // The last four numbers scale and shift stage to clip space: x = 0 gives -1 and x = 256 gives
    // 2 - 1 = 1, while y runs the other way, from 1 at the top to -1.
    FrameDamage::Frame frame{SIZE, SIZE, {0, 0, SIZE, SIZE}, {2.f / SIZE, -2.f / SIZE, -1.f, 1.f}};
    std::vector<SceneDraw> draws;
};

// Gives the scene's draws to the damage as the painter would: one quad per box.
std::optional<std::vector<PixelRect>> submit(FrameDamage& damage, const Scene& scene,
                                             double maxShare = 0.5) {
    damage.begin(scene.frame);
    for (const SceneDraw& d : scene.draws) {
        std::vector<Vertex> vertices;
        std::vector<std::uint16_t> indices;
        std::vector<MeshRange> meshes;
        for (const Piece& b : d.quads) {
            auto base = static_cast<std::uint16_t>(vertices.size());
            for (auto [x, y] : {std::pair{b.x, b.y},
                                {b.x + b.w, b.y},
                                {b.x, b.y + b.h},
                                {b.x + b.w, b.y + b.h}}) {
                Vertex v;
                v.x = x;
                v.y = y;
                v.a = b.alpha;
                vertices.push_back(v);
            }
            auto first = static_cast<std::uint32_t>(indices.size());
            // The corners come as top left, top right, bottom left, bottom right, and the two
            // triangles share the diagonal from 1 to 2. The second box gets 4, 5, 6, 5, 7, 6.
            for (int i : {0, 1, 2, 1, 3, 2})
                indices.push_back(static_cast<std::uint16_t>(base + i));
            meshes.push_back({first, 6, b.opaque});
        }
        if (!d.withMeshes)
            meshes.clear();
        damage.add(DrawCommand{d.state, vertices, indices, meshes});
    }
    return damage.finish(maxShare);
}

// The right and bottom edges are outside: a rectangle at 0 with width 32 covers 0 to 31.
bool covered(const std::vector<PixelRect>& rects, int x, int y) {
    for (const PixelRect& r : rects)
        if (x >= r.x && x < r.x + r.width && y >= r.y && y < r.y + r.height)
            return true;
    return false;
}

struct Spot {
    int x, y;
};

}  // namespace

// After any change, every pixel that may differ lies in a damaged rectangle, and pixels far
// from the change do not; a change of how the stage maps onto the window, or one over most of
// it, damages all of it.
TEST(FrameDamage, DamagesWhereTheFrameDiffersFromTheLast) {
    // Two by two pixels of four bytes each. The picture is shared by the cases, but each has its
    // own FrameDamage and base frame, so the case that changes its pixels does not disturb the
    // later ones.
    auto picture = Texture::fromPixels(2, 2, std::vector<std::uint8_t>(16, 200));
    auto base = [&] {
        Scene s;
        SceneDraw board;
        board.state.texture = picture->root().get();
        board.quads = {{0, 0, SIZE, SIZE, 255, true}, {20, 20, 10, 10}, {200, 200, 12, 12}};
        SceneDraw glass;  // no picture
        glass.quads = {{100, 40, 16, 16, 128}};
        s.draws = {board, glass};
        return s;
    };
    struct Case {
        std::string what;
        std::function<void(Scene&)> change;
        bool whole;                      // the whole window damaged
        std::vector<Spot> differ, same;  // must be damaged, must not be
    };
    // The spots to differ are mostly box corners: the box of width 10 moved from x = 20 to 26
    // covers 20 to 29 before and 26 to 35 after, so both the place it left and the one it reached
    // must be damaged.
    const std::vector<Case> cases = {
        {"nothing changes", [](Scene&) {}, false, {}, {{25, 25}, {105, 45}, {205, 205}}},
        {"a quad moves",
         [](Scene& s) { s.draws[0].quads[1].x = 26; },
         false,
         {{20, 20}, {29, 29}, {35, 29}},
         {{205, 205}, {105, 45}, {128, 128}}},
        {"a quad fades",
         [](Scene& s) { s.draws[1].quads[0].alpha = 90; },
         false,
         {{100, 40}, {115, 55}},
         {{25, 25}, {205, 205}}},
        {"a quad turns opaque",
         [](Scene& s) { s.draws[0].quads[2].opaque = true; },
         false,
         {{200, 200}, {211, 211}},
         {{25, 25}, {105, 45}}},
        {"a quad comes at the end of a draw",
         [](Scene& s) {
             s.draws[1].quads.push_back({150, 90, 8, 8});
         },
         false,
         {{150, 90}, {157, 97}},
         {{25, 25}, {205, 205}, {105, 45}}},
        {"a quad comes in the middle of a draw",
         [](Scene& s) {
             // The box after it moves from index 2 to 3 but is drawn as before, so its pixels at
             // 205, 205 must stay undamaged.
             s.draws[0].quads.insert(s.draws[0].quads.begin() + 2, Piece{150, 150, 8, 8});
         },
         false,
         {{150, 150}, {157, 157}},
         {{25, 25}, {205, 205}, {105, 45}}},
        {"a draw comes between two",
         [](Scene& s) {
             SceneDraw added;
             added.state.blendMode = BlendMode::Add;
             added.quads = {{150, 90, 8, 8}};
             // The glass is now the third draw instead of the second and must still be matched
             // with its old self.
             s.draws.insert(s.draws.begin() + 1, added);
         },
         false,
         {{150, 90}, {157, 97}},
         {{25, 25}, {205, 205}, {105, 45}}},
        {"a draw goes",
         [](Scene& s) { s.draws.pop_back(); },
         false,
         {{100, 40}, {115, 55}},
         {{25, 25}, {205, 205}}},
        {"a draw's blend mode changes",
         [](Scene& s) { s.draws[1].state.blendMode = BlendMode::Add; },
         false,
         {{100, 40}, {115, 55}},
         {{25, 25}, {205, 205}}},
        {"a draw's clip changes",
         [](Scene& s) {
             // The clip holds the whole glass box, 100 to 115 by 40 to 55, so nothing would look
             // different; the change of state alone damages it.
             s.draws[1].state.scissor = PixelRect{90, 30, 40, 40};
         },
         false,
         {{100, 40}, {115, 55}},
         {{25, 25}, {205, 205}}},
        {"a draw loses its meshes' flags",
         [](Scene& s) { s.draws[1].withMeshes = false; },
         false,
         {{100, 40}, {115, 55}},
         {{25, 25}, {205, 205}}},
        {"the picture's pixels change",
         [&](Scene&) {
             // One pixel of four bytes. No vertex or state changes, so the damage must come from
             // noticing the texture's new content; the board that uses it fills the window.
             std::vector<std::uint8_t> px(4, 10);
             picture->root()->updatePixels(0, 0, 1, 1, px.data());
         },
         true,
         {},
         {}},
        {"the viewport changes",
         [](Scene& s) {
             s.frame.viewport = {8, 8, SIZE - 16, SIZE - 16};
         },
         true,
         {},
         {}},
        {"the clear colour changes", [](Scene& s) { s.frame.clearColor = 0x102030; }, true, {}, {}},
        {"a quad over most of the window moves",
         [](Scene& s) { s.draws[0].quads[0].x = 4; },
         true,
         {},
         {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        FrameDamage damage;
        Scene scene = base();
        EXPECT_FALSE(submit(damage, scene)) << "a first frame is drawn whole";
        // This tests that there is a value; an empty list of rectangles is one, unlike the missing
        // value of a first frame.
        EXPECT_TRUE(submit(damage, scene)) << "the same again differs nowhere";
        c.change(scene);
        auto rects = submit(damage, scene);
        ASSERT_EQ(!rects, c.whole);
        if (!rects)
            continue;
        for (Spot p : c.differ)
            EXPECT_TRUE(covered(*rects, p.x, p.y)) << p.x << "," << p.y;
        for (Spot p : c.same)
            EXPECT_FALSE(covered(*rects, p.x, p.y)) << p.x << "," << p.y;
        if (c.differ.empty()) {
            EXPECT_TRUE(rects->empty());
        }
        for (std::size_t i = 0; i < rects->size(); ++i) {
            const PixelRect& a = (*rects)[i];
            EXPECT_TRUE(a.x >= 0 && a.y >= 0 && a.x + a.width <= SIZE && a.y + a.height <= SIZE);
            for (std::size_t j = i + 1; j < rects->size(); ++j) {
                const PixelRect& b = (*rects)[j];
                // Touching edges are no overlap: one ending at 32 and one starting at 32 share no
                // pixel.
                EXPECT_FALSE(a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height &&
                             b.y < a.y + a.height)
                    << "rectangles " << i << " and " << j << " overlap";
            }
        }
        // The frame after is compared with the changed one.
        auto again = submit(damage, scene);
        ASSERT_TRUE(again);
        EXPECT_TRUE(again->empty());
    }
}

// Damage scattered over many places is drawn in rectangles of fine tiles while they are at
// most MAX_RECTS, else as that many coarser ones at most.
TEST(FrameDamage, ScatteredDamageStaysWithinTheRectangleCount) {
    struct Case {
        int flakes, width, height;
        bool fine;  // few enough places for fine tiles
    };
    for (const Case& c : {Case{4, SIZE, SIZE, true}, Case{40, SIZE, SIZE, false},
                          Case{120, 1024, 768, true}, Case{1500, 1024, 768, false}}) {
        SCOPED_TRACE(c.flakes);
        Scene scene;
        scene.frame.fbWidth = c.width;
        scene.frame.fbHeight = c.height;
        scene.frame.viewport = {0, 0, c.width, c.height};
        scene.frame.stageToClip = {2.f / c.width, -2.f / c.height, -1.f, 1.f};
        SceneDraw snow;
        // The factors spread the flakes and the remainders keep them inside the window, also after
        // the move down: y is at most 247 of 256, plus 1 and the height 4 gives 252.
        for (int i = 0; i < c.flakes; ++i)
            snow.quads.push_back({static_cast<float>((i * 67) % (c.width - 8)),
                                  static_cast<float>((i * 29) % (c.height - 8)), 4, 4});
        scene.draws = {snow};
        FrameDamage damage;
        submit(damage, scene);
        for (Piece& b : scene.draws[0].quads)
            b.y += 1;
        // A share of 1.0 keeps widely scattered damage from being answered with the whole window,
        // which would leave no rectangles to count.
        auto rects = submit(damage, scene, 1.0);
        ASSERT_TRUE(rects);
        EXPECT_LE(rects->size(), FrameDamage::MAX_RECTS);
        for (const Piece& b : scene.draws[0].quads)
            EXPECT_TRUE(covered(*rects, static_cast<int>(b.x) + 2, static_cast<int>(b.y) + 2));
        if (c.fine) {
            // A flake moved by a pixel reaches at most four tiles.
            double area = 0;
            for (const PixelRect& r : *rects)
                area += static_cast<double>(r.width) * r.height;
            // For 4 flakes the bound is the area of 16 tiles; merging into larger rectangles must
            // not add more than that.
            EXPECT_LE(area, c.flakes * 4.0 * FrameDamage::TILE * FrameDamage::TILE);
        }
    }
}

namespace {

using Triangle = std::array<Spot, 3>;

// Gives one untextured draw of the triangles (window pixels) to the damage.
std::optional<std::vector<PixelRect>> submitTriangles(FrameDamage& damage,
                                                      const std::vector<Triangle>& triangles,
                                                      float dx) {
    Scene scene;
    damage.begin(scene.frame);
    std::vector<Vertex> vertices;
    std::vector<std::uint16_t> indices;
    for (const Triangle& t : triangles)
        for (const Spot& p : t) {
            Vertex v;
            v.x = static_cast<float>(p.x) + dx;
            v.y = static_cast<float>(p.y);
            indices.push_back(static_cast<std::uint16_t>(vertices.size()));
            vertices.push_back(v);
        }
    RenderState state;
    damage.add(DrawCommand{state, vertices, indices});
    return damage.finish(0.5);
}

// Whether the pixel's square comes within one pixel of the triangle (whose corners are moved
// by dx): every pixel the rasterizer may write for it does.
bool reaches(const Triangle& t, float dx, int px, int py) {
    // Points of the pixel's square grown by one pixel, in steps finer than any triangle here.
    for (double y = py - 1.0; y <= py + 2.0; y += 0.25)
        for (double x = px - 1.0; x <= px + 2.0; x += 0.25) {
            double side[3];
            for (int k = 0; k < 3; ++k) {
                double ax = t[k].x + dx, ay = t[k].y;
                double bx = t[(k + 1) % 3].x + dx, by = t[(k + 1) % 3].y;
                // The cross product tells on which side of the edge the point lies: for the edge
                // from 0, 0 to 10, 0 and the point 5, 3 it is 10 * 3 - 0 * 5 = 30.
                side[k] = (bx - ax) * (y - ay) - (by - ay) * (x - ax);
            }
            // Inside means the same side of all three edges. Both signs are taken, so the corners
            // may run either way round, and zero puts a point on an edge inside.
            if ((side[0] >= 0 && side[1] >= 0 && side[2] >= 0) ||
                (side[0] <= 0 && side[1] <= 0 && side[2] <= 0))
                return true;
        }
    return false;
}

}  // namespace

// A moved triangle damages the tiles it reaches, before and after, and no tile it stays far
// from, however it is slanted; so thin slanted ones (rays, streaks) damage bands, not boxes.
TEST(FrameDamage, SlantedTrianglesDamageTheTilesTheyReachNotTheirBoxes) {
    struct Case {
        std::string what;
        std::vector<Triangle> triangles;
        // Some lie within a triangle's bounding box: in the last case 150, 150 does, yet the
        // slanted side is where x + y = 192, and 300 is far beyond it.
        std::vector<Spot> far;  // never damaged
    };
    const std::vector<Case> cases = {
        {"a thin streak across the window",
         {{Spot{0, 0}, Spot{SIZE, SIZE - 4}, Spot{SIZE, SIZE}}},
         {{230, 20}, {20, 230}, {200, 60}}},
        {"a wedge from the middle",
         {{Spot{128, 128}, Spot{250, 10}, Spot{250, 40}},
          {Spot{128, 128}, Spot{10, 250}, Spot{40, 250}}},
         {{20, 20}, {230, 230}, {200, 160}}},
        {"a triangle reaching out of the window",
         {{Spot{-60, 100}, Spot{300, 120}, Spot{-60, 140}}},
         {{100, 20}, {100, 230}}},
        {"corners on tile corners",
         {{Spot{32, 32}, Spot{160, 32}, Spot{32, 160}}},
         {{150, 150}, {200, 20}, {10, 200}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        FrameDamage damage;
        submitTriangles(damage, c.triangles, 0);
        auto rects = submitTriangles(damage, c.triangles, 3);
        ASSERT_TRUE(rects) << "a band of tiles is not most of the window";
        for (const Triangle& t : c.triangles)
            for (float dx : {0.f, 3.f})
                for (int y = 0; y < SIZE; ++y)
                    for (int x = 0; x < SIZE; ++x)
                        if (!covered(*rects, x, y)) {
                            // The slow check runs for uncovered pixels: if one is within reach of
                            // a triangle before or after the move, damage was missed there.
                            ASSERT_FALSE(reaches(t, dx, x, y)) << x << "," << y << " dx " << dx;
                        }
        for (Spot p : c.far)
            EXPECT_FALSE(covered(*rects, p.x, p.y)) << p.x << "," << p.y;
    }
}
