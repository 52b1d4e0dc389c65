#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/display/TextureData.h"
#include "platform/display/Vertex.h"
#include "platform/render/QuadCover.h"

using platform::display::TextureData;
using platform::display::Vertex;
using platform::render::QuadCover;

namespace {

constexpr int PW = 96, PH = 64;

// A 96 x 64 picture, clear but for: a solid block (6..13, 4..10), a faint pixel (33, 20), a
// half-clear column (22, rows 0..20), a ring (70..89, 30..55), and, outside the region the quads
// show (columns 2..93, rows 1..62), a pixel at (1, 12) that bilinear sampling at the region's
// left edge reads.
std::shared_ptr<TextureData> sparsePicture(bool keepPixels = true) {
    std::vector<std::uint8_t> px(PW * PH * 4, 0);
    auto set = [&](int x, int y, std::uint8_t a) {
        std::uint8_t* p = &px[(y * PW + x) * 4];
        p[0] = 90;
        p[1] = 180;
        p[2] = 30;
        p[3] = a;
    };
    for (int y = 4; y < 11; ++y)
        for (int x = 6; x < 14; ++x)
            set(x, y, 255);
    set(33, 20, 3);
    for (int y = 0; y < 21; ++y)
        set(22, y, 128);
    for (int y = 30; y < 56; ++y)
        for (int x = 70; x < 90; ++x)
            if (y < 33 || y > 52 || x < 73 || x > 86)
                set(x, y, 160);
    set(1, 12, 200);
    auto picture = std::make_shared<TextureData>(PW, PH, std::move(px));
    picture->setKeepsPixels(keepPixels);
    return picture;
}

// Whether a sample at texel coordinates (x, y) reads a texel that shows (bilinear, edges
// clamped), from the picture's pixels.
bool readsSomething(const std::vector<std::uint8_t>& px, double x, double y) {
    int x0 = static_cast<int>(std::floor(x - 0.5)), y0 = static_cast<int>(std::floor(y - 0.5));
    for (int dy = 0; dy < 2; ++dy)
        for (int dx = 0; dx < 2; ++dx) {
            int cx = std::clamp(x0 + dx, 0, PW - 1), cy = std::clamp(y0 + dy, 0, PH - 1);
            if (px[(cy * PW + cx) * 4 + 3] != 0)
                return true;
        }
    return false;
}

// The region's corners: o (u0, v0), a along the picture's rows, b along its columns, ab; in
// the vertices' units. `turned`: the picture's rows run down the window.
struct QuadCase {
    const char* what;
    float left, top, scale;  // window position of the region's top-left texel corner, px/texel
    bool flipU, flipV, turned;
};

struct Quad {
    std::vector<Vertex> vertices;
    std::vector<std::uint16_t> indices;
};

constexpr float R_LEFT = 2, R_TOP = 1, R_WIDTH = 92, R_HEIGHT = 62;  // the region, in texels

Quad quadOf(const QuadCase& c, double unitsPerPixel) {
    float w = R_WIDTH * c.scale, h = R_HEIGHT * c.scale;
    float u0 = R_LEFT / PW, u1 = (R_LEFT + R_WIDTH) / PW;
    float v0 = R_TOP / PH, v1 = (R_TOP + R_HEIGHT) / PH;
    if (c.flipU)
        std::swap(u0, u1);
    if (c.flipV)
        std::swap(v0, v1);
    auto at = [&](float x, float y, float u, float v) {
        Vertex p;
        p.x = static_cast<float>(x * unitsPerPixel);
        p.y = static_cast<float>(y * unitsPerPixel);
        p.u = u;
        p.v = v;
        p.r = 200;
        p.a = 180;
        return p;
    };
    Quad q;
    if (!c.turned) {
        q.vertices = {at(c.left, c.top, u0, v0), at(c.left + w, c.top, u1, v0),
                      at(c.left, c.top + h, u0, v1), at(c.left + w, c.top + h, u1, v1)};
    } else {  // the picture's rows run down, its columns leftwards
        q.vertices = {at(c.left + h, c.top, u0, v0), at(c.left + h, c.top + w, u1, v0),
                      at(c.left, c.top, u0, v1), at(c.left, c.top + w, u1, v1)};
    }
    q.indices = {0, 1, 2, 1, 3, 2};
    return q;
}

// The texture coordinates at a point inside triangle (p, q, r), interpolated as a rasterizer
// does; false when outside.
bool sampleIn(const Vertex& p, const Vertex& q, const Vertex& r, double x, double y, double& u,
              double& v) {
    double area = (q.x - p.x) * (r.y - p.y) - (r.x - p.x) * (q.y - p.y);
    if (area == 0)
        return false;
    double wp = ((q.x - x) * (r.y - y) - (r.x - x) * (q.y - y)) / area;
    double wq = ((r.x - x) * (p.y - y) - (p.x - x) * (r.y - y)) / area;
    double wr = 1 - wp - wq;
    constexpr double ON_EDGE = 1e-9;
    if (wp < -ON_EDGE || wq < -ON_EDGE || wr < -ON_EDGE)
        return false;
    u = wp * p.u + wq * q.u + wr * r.u;
    v = wp * p.v + wq * q.v + wr * r.v;
    return true;
}

// The rectangle (its vertices' box, half-open) of cut rectangle k.
struct Box {
    double left, top, right, bottom;
};
Box boxOf(const std::vector<Vertex>& vertices, std::size_t first) {
    Box b{1e9, 1e9, -1e9, -1e9};
    for (std::size_t i = first; i < first + 4; ++i) {
        b.left = std::min<double>(b.left, vertices[i].x);
        b.right = std::max<double>(b.right, vertices[i].x);
        b.top = std::min<double>(b.top, vertices[i].y);
        b.bottom = std::max<double>(b.bottom, vertices[i].y);
    }
    return b;
}

}  // namespace

// Every pixel of the quad whose sampling reads a texel that shows lies in exactly one of the
// rectangles, which sample it where the quad did; no pixel lies in two; and the rectangles
// are much less than the quad.
TEST(QuadCover, CutsAQuadToTheRectanglesThatCanShowAnything) {
    const QuadCase cases[] = {
        {"magnified one and a half", 0, 0, 1.5f, false, false, false},
        {"magnified at a fractional place", 3.3f, 1.7f, 2.5f, false, false, false},
        {"flipped both ways", 5.f, 2.25f, 2.f, true, true, false},
        {"turned a quarter", 1.5f, 4.f, 2.2f, false, false, true},
        {"turned and flipped", 0.5f, 0.5f, 2.f, true, false, true},
    };
    auto picture = sparsePicture();
    const std::vector<std::uint8_t> px = picture->pixels();
    for (double unitsPerPixel : {1.0, 0.5}) {
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(c.what) + ", units per pixel " +
                         std::to_string(unitsPerPixel));
            Quad q = quadOf(c, unitsPerPixel);
            std::vector<Vertex> added;
            std::vector<std::uint16_t> indices;
            QuadCover cover;
            ASSERT_TRUE(cover.cut(*picture, q.vertices, q.indices.data(), 1 / unitsPerPixel,
                                  1 / unitsPerPixel, added, indices));
            std::vector<Vertex> vertices = q.vertices;
            vertices.insert(vertices.end(), added.begin(), added.end());
            for (std::uint16_t i : indices)
                ASSERT_TRUE(i >= 4 && i < vertices.size()) << "only the rectangles' corners";
            ASSERT_GT(vertices.size(), 4u);
            ASSERT_EQ(indices.size() % 6, 0u);
            ASSERT_EQ((vertices.size() - 4) / 4, indices.size() / 6);
            std::vector<Box> boxes;
            for (std::size_t k = 4; k < vertices.size(); k += 4) {
                boxes.push_back(boxOf(vertices, k));
                for (std::size_t i = k; i < k + 4; ++i) {
                    EXPECT_EQ(vertices[i].r, 200);
                    EXPECT_EQ(vertices[i].a, 180);
                }
            }
            long inQuad = 0, drawn = 0, showing = 0;
            for (double py = 0.5; py < 250; py += 1)
                for (double px_ = 0.5; px_ < 250; px_ += 1) {
                    double x = px_ * unitsPerPixel, y = py * unitsPerPixel, u, v;
                    // Axis-aligned, so the rasterizer's rule is the half-open box.
                    const auto& qv = q.vertices;
                    Box quadBox = boxOf(qv, 0);
                    bool inside = x >= quadBox.left && x < quadBox.right && y >= quadBox.top &&
                                  y < quadBox.bottom;
                    if (inside && !sampleIn(qv[0], qv[1], qv[2], x, y, u, v) &&
                        !sampleIn(qv[1], qv[3], qv[2], x, y, u, v))
                        FAIL() << "a point of the quad in neither triangle";
                    int holders = 0;
                    std::size_t holder = 0;
                    for (std::size_t k = 0; k < boxes.size(); ++k)
                        if (x >= boxes[k].left && x < boxes[k].right && y >= boxes[k].top &&
                            y < boxes[k].bottom) {
                            ++holders;
                            holder = k;
                        }
                    ASSERT_LE(holders, 1) << "at " << px_ << ", " << py;
                    if (!inside) {
                        ASSERT_EQ(holders, 0) << "outside the quad at " << px_ << ", " << py;
                        continue;
                    }
                    ++inQuad;
                    drawn += holders;
                    if (!readsSomething(px, u * PW, v * PH))
                        continue;
                    ++showing;
                    ASSERT_EQ(holders, 1) << "a pixel that shows is left out at " << px_ << ", "
                                          << py << " sampling " << u * PW << ", " << v * PH;
                    // Sampled where the quad sampled it.
                    const std::size_t k = 4 + holder * 4;
                    double ru, rv;
                    ASSERT_TRUE(sampleIn(vertices[k], vertices[k + 1], vertices[k + 2], x, y, ru,
                                         rv) ||
                                sampleIn(vertices[k + 1], vertices[k + 3], vertices[k + 2], x, y,
                                         ru, rv))
                        << "at " << px_ << ", " << py << " rect " << holder << " of " << boxes.size()
                        << ": " << vertices[k].x << "," << vertices[k].y << " " << vertices[k + 3].x
                        << "," << vertices[k + 3].y;
                    EXPECT_NEAR(ru * PW, u * PW, 1e-3);
                    EXPECT_NEAR(rv * PH, v * PH, 1e-3);
                }
            EXPECT_GT(showing, 0);
            EXPECT_GT(inQuad, 2000);
            EXPECT_LT(drawn, inQuad * 0.6) << "the cut leaves most of the clear parts out";
        }
    }
}

TEST(QuadCover, LeavesWholeTheQuadsItCannotOrNeedNotCut) {
    auto picture = sparsePicture();
    const QuadCase plain{"", 0, 0, 2.f, false, false, false};
    struct Case {
        const char* what;
        std::function<void(Quad&)> change;
        std::shared_ptr<TextureData> picture;
    };
    std::vector<std::uint8_t> solid(PW * PH * 4, 255);
    const Case cases[] = {
        {"turned a little", [](Quad& q) { q.vertices[1].y += 0.5f; q.vertices[3].y += 0.5f; },
         picture},
        {"corners of two colours", [](Quad& q) { q.vertices[3].g = 7; }, picture},
        {"an offset on one corner", [](Quad& q) { q.vertices[2].offsetR = 0.1f; }, picture},
        {"the picture skewed in the quad", [](Quad& q) { q.vertices[3].u += 0.01f; }, picture},
        {"reaching past the picture", [](Quad& q) { q.vertices[1].u = q.vertices[3].u = 1.2f; },
         picture},
        {"too small to pay",
         [](Quad& q) {
             for (auto& v : q.vertices) {
                 v.x *= 0.25f;
                 v.y *= 0.25f;
             }
         },
         picture},
        {"two triangles that are not a quad", [](Quad& q) { q.indices = {0, 1, 2, 0, 2, 3}; },
         picture},
        {"a picture that shows everywhere", [](Quad&) {},
         std::make_shared<TextureData>(PW, PH, solid)},
        {"a picture whose pixels went unread", [](Quad&) {},
         [] {
             auto p = sparsePicture(false);
             p->dispose();
             return p;
         }()},
    };
    for (const auto& c : cases) {
        Quad q = quadOf(plain, 1.0);
        c.change(q);
        std::vector<Vertex> added;
        std::vector<std::uint16_t> indices{9};
        QuadCover cover;
        EXPECT_FALSE(cover.cut(*c.picture, q.vertices, q.indices.data(), 1, 1, added, indices))
            << c.what;
        EXPECT_TRUE(added.empty()) << c.what;
        EXPECT_EQ(indices, std::vector<std::uint16_t>{9}) << c.what;
    }
    // The unchanged quad is cut: the cases above fail for their own reason.
    Quad q = quadOf(plain, 1.0);
    std::vector<Vertex> added;
    std::vector<std::uint16_t> indices;
    QuadCover cover;
    EXPECT_TRUE(cover.cut(*picture, q.vertices, q.indices.data(), 1, 1, added, indices));
    // A picture of specks every few texels: the rectangles would leave too few pixels out each.
    std::vector<std::uint8_t> specks(PW * PH * 4, 0);
    for (int y = 0; y < PH; y += 4)
        for (int x = (y * 7) % 12; x < PW; x += 12)  // shifted from row to row: no band alike
            specks[(y * PW + x) * 4 + 3] = 255;
    TextureData specked(PW, PH, specks);
    added.clear();
    EXPECT_FALSE(cover.cut(specked, q.vertices, q.indices.data(), 1, 1, added, indices));
}

TEST(QuadCover, AWhollyClearQuadDrawsNothingAndCutsAreRememberedPerPictureVersion) {
    std::vector<std::uint8_t> clear(PW * PH * 4, 0);
    auto picture = std::make_shared<TextureData>(PW, PH, clear);
    picture->setKeepsPixels(true);
    Quad q = quadOf({"", 0, 0, 2.f, false, false, false}, 1.0);
    std::vector<Vertex> vertices;
    std::vector<std::uint16_t> indices;
    QuadCover cover;
    EXPECT_TRUE(cover.cut(*picture, q.vertices, q.indices.data(), 1, 1, vertices, indices));
    EXPECT_TRUE(vertices.empty());
    EXPECT_TRUE(indices.empty());
    EXPECT_EQ(cover.remembered(), 1u);

    // A pixel that shows appears: the cut is made again for the new pixels.
    const std::uint8_t shows[4] = {10, 20, 30, 40};
    picture->updatePixels(30, 15, 1, 1, shows);
    EXPECT_TRUE(cover.cut(*picture, q.vertices, q.indices.data(), 1, 1, vertices, indices));
    EXPECT_EQ(cover.remembered(), 2u);
    EXPECT_FALSE(vertices.empty());
    EXPECT_FALSE(indices.empty());
    // And the same quad again takes the remembered cut.
    EXPECT_TRUE(cover.cut(*picture, q.vertices, q.indices.data(), 1, 1, vertices, indices));
    EXPECT_EQ(cover.remembered(), 2u);
}
