/*
 * Checks how images and quads lay out their vertices, how a batch gathers several meshes into one,
 * and how a vertex style and a colour matrix change colours. Asking whether a mesh fits is a
 * separate step from adding it: canAddMesh() compares picture, style and vertex count with what
 * the batch already holds, while addMesh() copies the vertices with position and alpha applied and
 * shifts the indices. The pictures are small synthetic ones, so the expected positions, texture
 * coordinates and alpha bytes can be worked out by hand.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "platform/display/Display.h"
#include "support/display/TestFonts.h"

using namespace platform::display;
using support::display::smallAtlas;
using support::display::solidTexture;

TEST(Image, TakesTheUntrimmedSizeOfATrimmedRegion) {
    auto atlas = smallAtlas();
    auto img = Image::create(atlas->getTexture("trim"));
    EXPECT_EQ(img->width(), 20);
    EXPECT_EQ(img->height(), 20);
    // The visible part sits inside the frame at the trim offset.
    EXPECT_EQ(img->vertexPosition(0), (Point{4, 3}));
    // The region is 10 by 12 and starts at (4, 3), so its last corner is (4 + 10, 3 + 12).
    EXPECT_EQ(img->vertexPosition(3), (Point{14, 15}));
    img->alignPivot();
    // The pivot is centred on the 20-wide frame; centring on the visible 10 pixels would give 9.
    EXPECT_EQ(img->pivotX(), 10);
    img->setScale(2);
    EXPECT_EQ(img->width(), 40);
}

TEST(Image, TextureCoordinatesPointIntoTheAtlas) {
    auto atlas = smallAtlas();
    auto img = Image::create(atlas->getTexture("b"));
    // Region "b" starts at x 16 and is 16 wide in a 64-wide picture, so u runs from 0.25 to 0.5.
    EXPECT_FLOAT_EQ(img->vertices()[0].u, 16.f / 64.f);
    EXPECT_FLOAT_EQ(img->vertices()[3].u, 32.f / 64.f);
    EXPECT_FLOAT_EQ(img->vertices()[3].v, 16.f / 64.f);
}

TEST(Quad, ColourTintsEveryVertex) {
    Quad q(4, 4, 0xFF0000);
    EXPECT_EQ(q.color(), 0xFF0000u);
    q.setColor(0x00FF00);
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(q.vertexColor(i), 0x00FF00u);
}

TEST(MeshBatch, CanAddMeshRules) {
    auto atlas = smallAtlas();
    auto other = solidTexture(8, 8);
    auto batch = MeshBatch::create();
    auto a = Image::create(atlas->getTexture("a"));
    auto b = Image::create(atlas->getTexture("b"));
    auto foreign = Image::create(other);
    auto offset = Image::create(atlas->getTexture("a"));
    offset->setStyle(ColorOffsetStyle::create(0.5, 0, 0));

    EXPECT_TRUE(batch->canAddMesh(*foreign));  // empty batch takes anything
    batch->addMesh(*a);
    EXPECT_TRUE(batch->canAddMesh(*b));  // same atlas picture
    EXPECT_FALSE(batch->canAddMesh(*foreign));
    EXPECT_FALSE(batch->canAddMesh(*offset));  // other style kind
    // The batch already holds the 4 vertices of `a`, so the full maximum on top of them exceeds
    // the limit even though picture and style match.
    EXPECT_FALSE(batch->canAddMesh(*b, MeshBatch::MAX_NUM_VERTICES));
    batch->clear();
    EXPECT_TRUE(batch->isEmpty());
    // Clearing also drops the texture and style the batch was bound to, so the picture refused
    // above fits again.
    EXPECT_TRUE(batch->canAddMesh(*foreign));
}

TEST(MeshBatch, AddMeshAppliesMatrixAndAlpha) {
    auto batch = MeshBatch::create();
    auto q = Quad::create(10, 10);
    q->setPosition(5, 0);
    q->setAlpha(0.5);
    // Without a matrix the mesh's own position is used, which puts vertex 0 at (5, 0).
    batch->addMesh(*q);
    Matrix m;
    m.translate(100, 200);
    // A given matrix replaces the mesh's own position, so x is 100 and not 105. The alpha argument
    // multiplies the mesh's: 0.5 * 0.5 * 255 = 63.75, stored as 64.
    batch->addMesh(*q, &m, 0.5);
    ASSERT_EQ(batch->numVertices(), 8);
    ASSERT_EQ(batch->numIndices(), 12);
    EXPECT_EQ(batch->vertexPosition(0), (Point{5, 0}));
    EXPECT_EQ(batch->vertexPosition(4), (Point{100, 200}));
    EXPECT_EQ(batch->vertices()[0].a, 128);
    EXPECT_EQ(batch->vertices()[4].a, 64);
    // The second quad's indices are raised by the 4 vertices already present.
    EXPECT_EQ(batch->indices()[6], 4);
    EXPECT_EQ(batch->getBounds(batch.get()), (Rectangle{5, 0, 105, 210}));
}

TEST(MeshBatch, SubsetCopiesWholeTrianglesOfItsRange) {
    auto source = MeshBatch::create();
    Quad q(10, 10);
    source->addMesh(q);
    q.setX(20);
    source->addMesh(q);  // 8 vertices, 4 triangles
    MeshBatch target;
    // Vertices 4 to 7 and indices 6 to 11, which is the second quad.
    MeshSubset second{4, 4, 6, 6};
    target.addMesh(*source, nullptr, 1.0, &second);
    ASSERT_EQ(target.numVertices(), 4);
    ASSERT_EQ(target.numIndices(), 6);
    EXPECT_EQ(target.vertexPosition(0), (Point{20, 0}));
    // The copied indices count from the target's first vertex: 4 to 7 become 0 to 3.
    EXPECT_EQ(*std::max_element(target.indices().begin(), target.indices().end()), 3);
    MeshSubset mismatched{4, 4, 0, 6};  // triangles of the first quad point outside the range
    MeshBatch other;
    other.addMesh(*source, nullptr, 1.0, &mismatched);
    EXPECT_EQ(other.numIndices(), 0);
}

TEST(MeshBatch, SubclassCanRefuseMeshes) {
    // The override declares no default arguments, so calls on a Strict must pass all five.
    struct Strict : MeshBatch {
        void addMesh(const Mesh& mesh, const Matrix* matrix, double alpha, const MeshSubset* subset,
                     bool ignore) override {
            if (!canAddMesh(mesh))
                throw std::runtime_error("full");
            MeshBatch::addMesh(mesh, matrix, alpha, subset, ignore);
        }
    };
    Strict s;
    Quad plain(1, 1);
    Image textured(solidTexture(2, 2));
    s.addMesh(plain, nullptr, 1, nullptr, false);
    EXPECT_THROW(s.addMesh(textured, nullptr, 1, nullptr, false), std::runtime_error);
    // The refusal comes before the base call, so the batch still holds just the plain quad.
    EXPECT_EQ(s.numVertices(), 4);
}

TEST(ColorOffsetStyle, WritesOffsetsIntoVerticesAndKeepsTexture) {
    auto atlas = smallAtlas();
    auto img = Image::create(atlas->getTexture("a"));
    auto tex = img->texture();
    auto style = ColorOffsetStyle::create(0.25, -0.5, 0);
    img->setStyle(style);
    EXPECT_EQ(img->texture(), tex);
    EXPECT_FLOAT_EQ(img->vertices()[2].offsetR, 0.25f);
    EXPECT_FLOAT_EQ(img->vertices()[2].offsetG, -0.5f);
    // A style already set on a mesh writes later changes straight into its vertices.
    style->setBlueOffset(1);
    EXPECT_FLOAT_EQ(img->vertices()[3].offsetB, 1.f);
    img->setStyle(nullptr);
    EXPECT_FLOAT_EQ(img->vertices()[3].offsetB, 0.f);
}

TEST(ColorMatrixFilter, AdjustmentsProduceKnownMatrices) {
    ColorMatrixFilter f;
    EXPECT_FALSE(f.colorMatrix().has_value());
    f.adjustBrightness(0.5);
    ASSERT_TRUE(f.colorMatrix().has_value());
    // Each row has five entries, the fifth an added offset, so 4 is red's offset and 9 is green's.
    EXPECT_FLOAT_EQ(f.matrix()[4], 0.5f);
    EXPECT_FLOAT_EQ(f.matrix()[0], 1.f);
    f.reset();
    f.adjustContrast(1);  // doubles around the middle grey
    EXPECT_FLOAT_EQ(f.matrix()[0], 2.f);
    // Scaling by 2 around 128 needs an offset of 128 - 2 * 128 = -128, divided by 255 because
    // offsets are fractions.
    EXPECT_NEAR(f.matrix()[4], -128.f / 255.f, 1e-6);
    f.reset();
    f.tint(0xFF0000, 1);  // red keeps luminance, others go to zero
    EXPECT_NEAR(f.matrix()[0] + f.matrix()[1] + f.matrix()[2], 1.0, 1e-6);
    EXPECT_NEAR(f.matrix()[5] + f.matrix()[6] + f.matrix()[7], 0.0, 1e-6);
    f.reset();
    f.adjustBrightness(0.1);
    f.adjustBrightness(0.1);  // effects add up
    EXPECT_NEAR(f.matrix()[9], 0.2, 1e-6);
}

TEST(MeshBatch, HitTestFollowsTrianglesNotBounds) {
    auto batch = MeshBatch::create();
    Quad q(10, 10);
    batch->addMesh(q);
    q.setPosition(30, 30);
    batch->addMesh(q);
    EXPECT_EQ(batch->hitTest({5, 5}), batch.get());
    // The second quad spans 30 to 40, so y 40 lies on its edge, and the edge counts as a hit.
    EXPECT_EQ(batch->hitTest({35, 40}), batch.get());
    EXPECT_EQ(batch->hitTest({20, 20}), nullptr);  // inside the bounds, between the pieces
    auto trimmed = Image::create(support::display::smallAtlas()->getTexture("trim"));
    EXPECT_EQ(trimmed->hitTest({1, 1}), trimmed.get());  // the transparent margin of the frame
}
