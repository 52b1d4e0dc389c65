/*
 * Renders small display trees through a real painter into a backend that records each frame, then
 * checks the record: how many draws there are, what each holds, and which state separates them.
 * Each test builds its own stage, adds objects in the order they should be drawn, renders, and
 * reads the returned frame. The first tests cover what joins or splits a batch, along with vertex
 * positions, skipping, clipping and frame info. The later ones check how the meshes inside a draw
 * are split into index ranges and marked opaque.
 */
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "platform/display/Display.h"
#include "platform/render/Painter.h"
#include "platform/render/RecordingBackend.h"
#include "support/display/TestFonts.h"

using namespace platform::display;
using namespace platform::render;
namespace sd = support::display;

namespace {
// Members are built in declaration order, so the backend must stay above the painter that is
// constructed with it. Both atlases are separate objects, which lets a test force a texture change
// by switching between them.
struct Fixture {
    std::shared_ptr<Stage> stage = Stage::create(100, 100);
    RecordingBackend backend{true};
    Painter painter{backend};
    std::shared_ptr<TextureAtlas> atlasA = sd::smallAtlas("a.xml");
    std::shared_ptr<TextureAtlas> atlasB = sd::smallAtlas("b.xml");

    // Appends to the stage, so the order of calls is the drawing order the batching tests depend
    // on. The image is returned so that a test can change it further before rendering.
    std::shared_ptr<Image> add(const std::shared_ptr<TextureAtlas>& atlas,
                               const char* region = "a") {
        auto img = Image::create(atlas->getTexture(region));
        stage->addChild(img);
        return img;
    }
    // Renders the stage anew on each call, so changes made since the previous call show up in the
    // result. The record is reached through the fixture's backend, so the reference must not
    // outlive the fixture.
    const FrameRecord& frame() {
        painter.renderFrame(*stage);
        return backend.lastFrame();
    }
};
}  // namespace

TEST(Painter, ImagesOfOneAtlasShareOneDrawCall) {
    Fixture f;
    // Odd and even images use different regions, which shows that batching depends on the shared
    // texture and not on the region.
    for (int i = 0; i < 50; ++i)
        f.add(f.atlasA, i % 2 ? "a" : "b")->setPosition(i, i);
    const auto& fr = f.frame();
    // ASSERT rather than EXPECT, because the lines below index the first draw and must not run on
    // an empty list.
    ASSERT_EQ(fr.draws.size(), 1u);
    // Each image is a quad of 4 vertices and 6 indices, so 50 of them give 200 and 300.
    EXPECT_EQ(fr.draws[0].numVertices, 200);
    EXPECT_EQ(fr.draws[0].numIndices, 300);
    EXPECT_EQ(f.painter.stats().meshes, 50);
}

TEST(Painter, TextureChangeBreaksTheBatch) {
    Fixture f;
    f.add(f.atlasA);
    f.add(f.atlasA);
    f.add(f.atlasB);
    f.add(f.atlasA);
    const auto& fr = f.frame();
    EXPECT_EQ(fr.draws.size(), 3u);
    // The runs are A A, then B, then A. Only the switches A to B and B to A count; setting the
    // first texture of the frame does not.
    EXPECT_EQ(fr.textureChanges, 2);
}

TEST(Painter, BlendModeChangeBreaksTheBatchAndIsInherited) {
    Fixture f;
    f.add(f.atlasA);
    auto group = Sprite::create();
    group->setBlendMode(BlendMode::Add);
    f.stage->addChild(group);
    // The group's images set no blend mode themselves, so the Add seen in the second draw can only
    // come from their parent.
    group->addChild(Image::create(f.atlasA->getTexture("a")));
    group->addChild(Image::create(f.atlasA->getTexture("b")));
    f.add(f.atlasA);
    const auto& fr = f.frame();
    ASSERT_EQ(fr.draws.size(), 3u);
    EXPECT_EQ(fr.draws[1].blendMode, BlendMode::Add);
    EXPECT_EQ(fr.draws[1].numVertices, 8);
    EXPECT_EQ(fr.draws[2].blendMode, BlendMode::Normal);
    EXPECT_EQ(fr.blendChanges, 2);
}

TEST(Painter, StyleKindAndFilterBreakTheBatch) {
    Fixture f;
    f.add(f.atlasA);
    // All three images share one texture, so only the style and then the filter can account for
    // the splits.
    f.add(f.atlasA)->setStyle(ColorOffsetStyle::create(0.1, 0, 0));
    auto filtered = f.add(f.atlasA);
    auto filter = ColorMatrixFilter::create();
    filter->adjustBrightness(0.2);
    filtered->setFilter(filter);
    const auto& fr = f.frame();
    ASSERT_EQ(fr.draws.size(), 3u);
    EXPECT_EQ(fr.draws[1].styleType, ColorOffsetStyle::TYPE);
    EXPECT_TRUE(fr.draws[2].hasColorMatrix);
    EXPECT_FALSE(fr.draws[0].hasColorMatrix);
}

TEST(Painter, VerticesAreInStageSpaceWithAlphaApplied) {
    Fixture f;
    auto parent = Sprite::create();
    parent->setPosition(10, 20);
    parent->setScale(2);
    parent->setAlpha(0.5);
    f.stage->addChild(parent);
    auto q = Quad::create(5, 5, 0xFF0000);
    q->setPosition(1, 1);
    parent->addChild(q);
    const auto& fr = f.frame();
    ASSERT_EQ(fr.draws.size(), 1u);
    const auto& v = fr.draws[0].vertices;
    ASSERT_EQ(v.size(), 4u);
    // Local corners scale by 2 and then move by (10, 20). The near corner (1, 1) becomes (12, 22),
    // and the far corner (6, 6) becomes (22, 32).
    EXPECT_FLOAT_EQ(v[0].x, 12);
    EXPECT_FLOAT_EQ(v[0].y, 22);
    EXPECT_FLOAT_EQ(v[3].x, 22);
    EXPECT_FLOAT_EQ(v[3].y, 32);
    // The parent's 0.5 alpha gives 127.5, rounded to 128. Red stays at 255, so the colour is not
    // multiplied by alpha in the vertices.
    EXPECT_EQ(v[0].a, 128);
    EXPECT_EQ(v[0].r, 255);
    EXPECT_EQ(fr.draws[0].textureId, 0u);
}

TEST(Painter, SkipsHiddenTransparentAndDisposedObjects) {
    Fixture f;
    f.add(f.atlasA)->setVisible(false);
    f.add(f.atlasA)->setAlpha(0);
    f.add(f.atlasA)->dispose();
    auto region = f.atlasA->getTexture("a");
    auto img = Image::create(region);
    f.stage->addChild(img);
    // The texture goes away after the image is already on the stage, so the painter has to notice
    // this at render time.
    region->dispose();
    const auto& fr = f.frame();
    EXPECT_TRUE(fr.draws.empty());
}

TEST(Painter, ClipRectBecomesAScissorInViewportPixels) {
    Fixture f;
    f.stage->setViewport({0, 0, 200, 200});  // two pixels per stage unit
    auto scroller = Sprite::create();
    scroller->setPosition(10, 10);
    scroller->setClipRect(Rectangle{0, 0, 30, 20});
    f.stage->addChild(scroller);
    scroller->addChild(Image::create(f.atlasA->getTexture("a")));
    f.add(f.atlasA);
    const auto& fr = f.frame();
    ASSERT_EQ(fr.draws.size(), 2u);
    ASSERT_TRUE(fr.draws[0].scissor.has_value());
    // The clip is local to the scroller: offset by (10, 10) it is (10, 10, 30, 20) on the stage,
    // and two pixels per unit double every number.
    EXPECT_EQ(*fr.draws[0].scissor, (PixelRect{20, 20, 60, 40}));
    EXPECT_FALSE(fr.draws[1].scissor.has_value());

    scroller->setClipRect(Rectangle{0, 0, 0, 0});  // nothing visible: nothing drawn
    // An empty clip differs from having none: the scroller's image disappears and only the
    // unclipped one is drawn.
    EXPECT_EQ(f.frame().draws.size(), 1u);
}

TEST(Painter, BatchableTextJoinsImagesOfItsAtlas) {
    Fixture f;
    // The font's picture is a region of atlas A, as the game's font is a region of its atlas.
    auto fontTexture = f.atlasA->texture();
    auto font = BitmapFont::fromXml(fontTexture, sd::monoFontXml(), 0.25, "mono");
    TextField::registerCompositor(font, "atlasMono");
    f.add(f.atlasA);
    auto text = TextField::create(100, 30, "AB", TextFormat("atlasMono", 20));
    f.stage->addChild(text);
    f.add(f.atlasA);
    // The text lies between two images of the same atlas, so it either joins them in one draw or
    // splits them into three.
    text->setBatchable(true);
    EXPECT_EQ(f.frame().draws.size(), 1u);
    text->setBatchable(false);
    EXPECT_EQ(f.frame().draws.size(), 3u);
    // The registration is made through a static call and would outlast this test. The checks above
    // are EXPECTs, which carry on after a failure, so this line is still reached.
    TextField::unregisterCompositor("atlasMono");
}

TEST(Painter, UnbatchableMeshBatchDrawsAlone) {
    Fixture f;
    f.add(f.atlasA);
    auto batch = MeshBatch::create();
    batch->addMesh(*Image::create(f.atlasA->getTexture("a")));
    batch->addMesh(*Image::create(f.atlasA->getTexture("b")));
    f.stage->addChild(batch);
    f.add(f.atlasA);
    EXPECT_EQ(f.frame().draws.size(), 3u);
    batch->setBatchable(true);
    const auto& fr = f.frame();
    ASSERT_EQ(fr.draws.size(), 1u);
    // Two images on the stage and two in the batch, at 4 vertices each, make 16.
    EXPECT_EQ(fr.draws[0].numVertices, 16);
}

TEST(Painter, FrameInfoCarriesStageColourAndViewport) {
    Fixture f;
    f.stage->setColor(0x336699);
    f.stage->setViewport({5, 6, 300, 200});
    const auto& fr = f.frame();
    EXPECT_EQ(fr.info.clearColor, 0x336699u);
    EXPECT_EQ(fr.info.viewport, (Rectangle{5, 6, 300, 200}));
    EXPECT_EQ(fr.info.stageWidth, 100);
}

namespace {
// A 32 x 16 picture: the left half opaque white, the right half clear.
std::shared_ptr<Texture> halfClearPicture() {
    std::vector<std::uint8_t> px(32 * 16 * 4, 255);
    // Clears only the alpha byte, the last of each pixel's four; the colour bytes stay at 255. For
    // x = 16, y = 0 that is byte 67.
    for (int y = 0; y < 16; ++y)
        for (int x = 16; x < 32; ++x)
            px[(y * 32 + x) * 4 + 3] = 0;
    return Texture::fromPixels(32, 16, std::move(px));
}

// Returns the ranges by value because the fixture holding the frame is destroyed on return. A
// wrong draw count is reported with ADD_FAILURE, since ASSERT macros need a void function; the
// empty result then fails the caller's size check, which names the case.
std::vector<MeshRange> meshesOfOneDraw(const std::shared_ptr<DisplayObject>& object) {
    Fixture f;
    f.stage->addChild(object);
    const auto& fr = f.frame();
    if (fr.draws.size() != 1) {
        ADD_FAILURE() << fr.draws.size() << " draws";
        return {};
    }
    return fr.draws[0].meshes;
}
}  // namespace

// A mesh is opaque (drawn over what is below without blending) only when every pixel it gives
// is fully opaque and replaces the one below.
TEST(Painter, TellsWhichMeshesHideWhatIsBelow) {
    auto picture = halfClearPicture();
    // Spans x 1 to 13, clear of the transparent half that starts at x = 16, so samples at its
    // edges still meet only opaque pixels.
    auto solidRegion = [&] { return Texture::fromTexture(picture, Rectangle{1, 1, 12, 12}); };
    auto image = [](std::shared_ptr<Texture> t) {
        auto i = Image::create(std::move(t));
        i->setWidth(40);
        i->setHeight(40);
        return i;
    };
    struct Case {
        const char* what;
        std::function<std::shared_ptr<DisplayObject>()> make;
        bool opaque;
    };
    const std::vector<Case> cases = {
        {"an opaque picture at full alpha", [&] { return image(sd::solidTexture(8, 8)); }, true},
        {"a picture with a clear pixel", [&] { return image(sd::solidTexture(8, 8, 0xFFFFFFFE)); },
         false},
        {"an opaque region of a picture with clear parts", [&] { return image(solidRegion()); },
         true},
        {"a region whose edge samples clear pixels",
         [&] {
             // Spans x 4 to 16. All its own pixels are opaque, but its right edge touches the
             // clear half, and smoothing there can blend in the neighbour.
             return image(Texture::fromTexture(picture, Rectangle{4, 1, 12, 12}));
         },
         false},
        {"half faded",
         [&] {
             auto i = image(solidRegion());
             i->setAlpha(0.5);
             return i;
         },
         false},
        {"in a faded parent",
         [&] {
             auto parent = Sprite::create();
             // Just below 1 on purpose: 0.99 of 255 is about 252, so even a slight fade inherited
             // from a parent must rule out opacity.
             parent->setAlpha(0.99);
             parent->addChild(image(solidRegion()));
             return parent;
         },
         false},
        {"one corner half clear",
         [&] {
             auto i = image(solidRegion());
             i->setVertexAlpha(2, 0.5);
             return i;
         },
         false},
        {"a plain colour", [] { return Quad::create(10, 10, 0x123456); }, true},
        {"added onto what is below",
         [&] {
             auto i = image(solidRegion());
             i->setBlendMode(BlendMode::Add);
             return i;
         },
         false},
        {"multiplied with what is below",
         [&] {
             auto i = image(solidRegion());
             i->setBlendMode(BlendMode::Multiply);
             return i;
         },
         false},
        {"replacing what is below, even half clear",
         [&] {
             auto i = image(Texture::fromTexture(picture, Rectangle{4, 1, 12, 12}));
             // Without blending the source overwrites what is below whatever its alpha, so neither
             // the clear edge nor the fade matters.
             i->setBlendMode(BlendMode::None);
             i->setAlpha(0.5);
             return i;
         },
         true},
        {"with a colour offset",
         [&] {
             auto i = image(solidRegion());
             i->setStyle(ColorOffsetStyle::create(0.1, 0, 0));
             return i;
         },
         false},
        {"through a colour matrix",
         [&] {
             auto i = image(solidRegion());
             auto filter = ColorMatrixFilter::create();
             filter->adjustBrightness(0.2);
             i->setFilter(filter);
             return i;
         },
         false},
        {"repeating over a picture with clear parts",
         [&] {
             auto i = image(solidRegion());
             // Repeating can reach any part of the picture, so an opaque region no longer
             // suffices; the whole picture has to be opaque.
             i->style()->setTextureRepeat(true);
             return i;
         },
         false},
        {"repeating an opaque picture",
         [&] {
             auto i = image(sd::solidTexture(8, 8));
             i->style()->setTextureRepeat(true);
             return i;
         },
         true},
        {"sampling beyond its region into clear pixels",
         [&] {
             auto i = image(solidRegion());
             // Coordinates are fractions of the whole picture, not of the region. Moving the
             // right-hand vertices to 0.75 puts them at pixel 24 of 32, inside the clear half.
             i->setTexCoords(1, 0.75f, 1 / 16.f);
             i->setTexCoords(3, 0.75f, 13 / 16.f);
             return i;
         },
         false},
        {"sampling beyond its region, still in opaque pixels",
         [&] {
             auto i = image(solidRegion());
             // Stretches the quad over x 0 to 14 and the full height, past the region on every
             // side but short of the clear half at 16. Odd vertices are on the right, and the
             // first two are at the top.
             for (int v = 0; v < 4; ++v)
                 i->setTexCoords(v, v % 2 ? 14 / 32.f : 0.f, v < 2 ? 0.f : 1.f);
             return i;
         },
         true},
    };
    for (const auto& c : cases) {
        auto meshes = meshesOfOneDraw(c.make());
        ASSERT_EQ(meshes.size(), 1u) << c.what;
        // One quad gives one range, starting at index 0 and 6 indices long, so only the opaque
        // flag differs between cases.
        EXPECT_EQ(meshes[0], (MeshRange{0, 6, c.opaque})) << c.what;
    }
}

// The meshes of one draw keep their own ranges where they are opaque; neighbours that are not
// share one.
TEST(Painter, MeshRangesOfABatchCoverItsIndicesInOrder) {
    Fixture f;
    auto picture = halfClearPicture();
    auto add = [&](Rectangle region) {
        f.stage->addChild(Image::create(Texture::fromTexture(picture, region)));
    };
    const Rectangle solid{1, 1, 12, 12}, clear{18, 1, 12, 12};
    for (const Rectangle& r : {solid, solid, clear, clear, clear, solid})
        add(r);
    const auto& fr = f.frame();
    ASSERT_EQ(fr.draws.size(), 1u);
    EXPECT_EQ(fr.draws[0].numIndices, 36);
    // Two adjacent opaque meshes stay separate, while the three clear ones merge into 18 indices
    // starting at 12. Each range begins where the previous one ends, and the lengths add up to 36.
    const std::vector<MeshRange> expected = {
        {0, 6, true}, {6, 6, true}, {12, 18, false}, {30, 6, true}};
    EXPECT_EQ(fr.draws[0].meshes, expected);
}
