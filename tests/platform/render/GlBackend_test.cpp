#include <gtest/gtest.h>

#include <SDL.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/display/Display.h"
#include "platform/render/GlBackend.h"
#include "platform/render/Painter.h"
#include "support/display/TestFonts.h"
#include "support/render/GlContext.h"

using namespace platform::display;
using namespace platform::render;

namespace {

using support::render::GlContext;

bool near(std::uint32_t actual, std::uint32_t expected, int tolerance = 8) {
    for (int shift = 8; shift < 32; shift += 8) {
        int a = (actual >> shift) & 0xFF, e = (expected >> shift) & 0xFF;
        if (std::abs(a - e) > tolerance)
            return false;
    }
    return true;
}

// A backend for a framebuffer of w x h; none, and the driver's reason in `why`, when it gives
// no backend.
std::unique_ptr<GlBackend> glBackend(int w, int h, std::string& why) {
    std::unique_ptr<GlBackend> backend;
    try {
        backend = std::make_unique<GlBackend>();
    } catch (const std::exception& e) {
        why = e.what();
        return nullptr;
    }
    backend->setFramebufferSize(w, h);
    return backend;
}

}  // namespace

TEST(GlBackend, DrawsASmallSceneOffscreen) {
    constexpr int W = 64, H = 64;
    GlContext ctx(W, H);
    if (!ctx.ok())
        GTEST_SKIP() << "GL context unavailable: " << ctx.why();
    std::string why;
    std::unique_ptr<GlBackend> backend = glBackend(W, H, why);
    if (!backend)
        GTEST_SKIP() << "GL backend unavailable: " << why;
    Painter painter(*backend);

    auto stage = Stage::create(32, 32, 0x000000);  // half the pixels: each unit is 2 x 2 pixels
    stage->setViewport({0, 0, W, H});
    stage->addChild(Quad::create(16, 16, 0xFF0000));  // top-left red
    auto green = Image::create(support::display::solidTexture(2, 2, 0x00FF00FF));
    green->setPosition(16, 0);
    green->setWidth(16);
    green->setHeight(16);
    stage->addChild(green);  // top-right green, from a texture
    auto blue = Quad::create(16, 16, 0x0000FF);
    blue->setPosition(0, 16);
    blue->setAlpha(0.5);
    stage->addChild(blue);  // bottom-left: half blue over black
    auto clipped = Sprite::create();
    clipped->setPosition(16, 16);
    clipped->setClipRect(Rectangle{0, 0, 8, 16});
    clipped->addChild(Quad::create(16, 16, 0xFFFFFF));
    stage->addChild(clipped);  // bottom-right: left half white, right half black

    painter.renderFrame(*stage);
    Screenshot shot = backend->readPixels();
    ASSERT_EQ(shot.width, W);
    ASSERT_EQ(shot.height, H);

    struct Probe {
        int x, y;
        std::uint32_t expected;
        const char* what;
    };
    Probe probes[] = {{8, 8, 0xFF0000FF, "red quad"},
                      {56, 8, 0x00FF00FF, "textured image"},
                      {8, 56, 0x000080FF, "half-alpha blue"},
                      {36, 40, 0xFFFFFFFF, "inside the clip"},
                      {56, 40, 0x000000FF, "outside the clip"}};
    bool failed = false;
    for (auto& p : probes) {
        std::uint32_t got = shot.pixel(p.x, p.y);
        EXPECT_TRUE(near(got, p.expected)) << p.what << ": got 0x" << std::hex << got;
        failed = failed || !near(got, p.expected);
    }
    if (failed) {
        auto path = std::filesystem::temp_directory_path() / "gf_render_test_failure.png";
        std::string err;
        if (shot.savePng(path.string(), &err))
            ADD_FAILURE() << "picture written to " << path;
        else
            ADD_FAILURE() << "could not write the picture: " << err;
    }
    EXPECT_EQ(backend->textureUploads(), 1u);
    // The uploaded picture drops its pixels; drawing again reuses the GPU copy.
    EXPECT_FALSE(green->texture()->root()->hasPixels());
    painter.renderFrame(*stage);
    EXPECT_EQ(backend->textureUploads(), 1u);
}

TEST(GlBackend, FilterAndColourOffsetChangeColours) {
    constexpr int W = 32, H = 16;
    GlContext ctx(W, H);
    if (!ctx.ok())
        GTEST_SKIP() << "GL context unavailable: " << ctx.why();
    std::string why;
    std::unique_ptr<GlBackend> backend = glBackend(W, H, why);
    if (!backend)
        GTEST_SKIP() << "GL backend unavailable: " << why;
    Painter painter(*backend);
    auto stage = Stage::create(W, H);
    auto grey = Quad::create(16, 16, 0x808080);
    auto filter = ColorMatrixFilter::create();
    filter->adjustBrightness(0.5);
    grey->setFilter(filter);
    stage->addChild(grey);
    auto dark = Quad::create(16, 16, 0x000000);
    dark->setX(16);
    dark->setStyle(ColorOffsetStyle::create(0, 1, 0));
    stage->addChild(dark);
    painter.renderFrame(*stage);
    Screenshot shot = backend->readPixels();
    EXPECT_TRUE(near(shot.pixel(8, 8), 0xFFFFFFFF, 10)) << std::hex << shot.pixel(8, 8);
    EXPECT_TRUE(near(shot.pixel(24, 8), 0x00FF00FF, 10)) << std::hex << shot.pixel(24, 8);
}

// Each style of draw has a program of its own, made at its first draw; every style still gives
// the colours the one general shader gave.
TEST(GlBackend, EachStyleOfDrawHasItsOwnProgramAndItsColours) {
    constexpr int W = 96, H = 16;
    GlContext ctx(W, H);
    if (!ctx.ok())
        GTEST_SKIP() << "GL context unavailable: " << ctx.why();
    std::string why;
    std::unique_ptr<GlBackend> backend = glBackend(W, H, why);
    if (!backend)
        GTEST_SKIP() << "GL backend unavailable: " << why;
    Painter painter(*backend);
    EXPECT_EQ(backend->programsBuilt(), 1) << "the plain textured program is made at start";

    auto brighter = [] {
        auto f = ColorMatrixFilter::create();
        f->adjustBrightness(0.5);
        return f;
    };
    struct Case {
        const char* what;
        std::function<std::shared_ptr<DisplayObject>()> make;
        std::uint32_t expected;
    };
    const std::vector<Case> cases = {
        {"untextured", [] { return Quad::create(16, 16, 0x804020); }, 0x804020FF},
        {"textured",
         [] {
             auto image = Image::create(support::display::solidTexture(2, 2, 0x2040C0FF));
             image->setWidth(16);
             image->setHeight(16);
             return image;
         },
         0x2040C0FF},
        {"untextured with a colour offset",
         [] {
             auto q = Quad::create(16, 16, 0x000000);
             q->setStyle(ColorOffsetStyle::create(0, 1, 0));
             return q;
         },
         0x00FF00FF},
        {"textured with a colour offset",
         [] {
             auto image = Image::create(support::display::solidTexture(2, 2, 0x000080FF));
             image->setWidth(16);
             image->setHeight(16);
             image->setStyle(ColorOffsetStyle::create(1, 0, 0));
             return image;
         },
         0xFF0080FF},
        {"untextured with a colour matrix",
         [&] {
             auto q = Quad::create(16, 16, 0x808080);
             q->setFilter(brighter());
             return q;
         },
         0xFFFFFFFF},
        {"offset and matrix",
         [&] {
             auto q = Quad::create(16, 16, 0x000000);
             q->setStyle(ColorOffsetStyle::create(0, 0, 0.25));
             q->setFilter(brighter());
             return q;
         },
         0x8080C0FF},
    };
    auto stage = Stage::create(W, H);
    for (std::size_t i = 0; i < cases.size(); ++i) {
        auto object = cases[i].make();
        object->setX(16.0 * static_cast<double>(i));
        stage->addChild(object);
    }
    painter.renderFrame(*stage);
    Screenshot shot = backend->readPixels();
    for (std::size_t i = 0; i < cases.size(); ++i) {
        std::uint32_t got = shot.pixel(16 * static_cast<int>(i) + 8, 8);
        EXPECT_TRUE(near(got, cases[i].expected, 10))
            << cases[i].what << ": got 0x" << std::hex << got;
    }
    // Textured and untextured, times none, offset, matrix, and offset with matrix where used;
    // and the white textured image's, which writes its texels as they are.
    const int built = backend->programsBuilt();
    EXPECT_EQ(built, 7);
    painter.renderFrame(*stage);
    EXPECT_EQ(backend->programsBuilt(), built) << "a style seen before makes no new program";
}

TEST(GlBackend, TheCpuRunsAtMostTwoFramesAheadOfTheGpu) {
    constexpr int W = 64, H = 64;
    GlContext ctx(W, H);
    if (!ctx.ok())
        GTEST_SKIP() << "GL context unavailable: " << ctx.why();
    std::string why;
    std::unique_ptr<GlBackend> backend = glBackend(W, H, why);
    if (!backend)
        GTEST_SKIP() << "GL backend unavailable: " << why;
    Painter painter(*backend);
    auto stage = Stage::create(W, H);
    for (int i = 0; i < 50; ++i)
        stage->addChild(Quad::create(W, H, 0x102030 * (i % 5)));
    std::size_t most = 0;
    for (int frame = 0; frame < 30; ++frame) {
        painter.renderFrame(*stage);
        most = std::max(most, backend->framesInFlight());
    }
    EXPECT_GE(most, 1u) << "each frame ends with a fence";
    EXPECT_LE(most, GlBackend::MAX_FRAMES_IN_FLIGHT);
}

namespace {
// Hands the GL backend every draw without its mesh ranges: everything blended, as one mesh.
class WithoutMeshRanges : public RenderBackend {
public:
    explicit WithoutMeshRanges(GlBackend& gl) : _gl(gl) {}
    void beginFrame(const FrameInfo& frame) override { _gl.beginFrame(frame); }
    void draw(const DrawCommand& c) override {
        _gl.draw(DrawCommand{c.state, c.vertices, c.indices});
    }
    void endFrame() override { _gl.endFrame(); }

private:
    GlBackend& _gl;
};

// rgba pixels of a picture whose colours change from pixel to pixel; alpha 255 but where
// `clear` says.
std::shared_ptr<Texture> stripedPicture(int w, int h, const std::function<bool(int, int)>& clear) {
    std::vector<std::uint8_t> px(static_cast<std::size_t>(w) * h * 4);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            std::uint8_t* p = &px[(static_cast<std::size_t>(y) * w + x) * 4];
            p[0] = static_cast<std::uint8_t>(x * 37 + y * 11);
            p[1] = static_cast<std::uint8_t>(x * 5 + y * 53);
            p[2] = static_cast<std::uint8_t>(200 - x * 3);
            p[3] = clear(x, y) ? 0 : 255;
        }
    return Texture::fromPixels(w, h, std::move(px));
}
}  // namespace

// Opaque meshes are drawn without blending; the picture is the one that blending everything
// gives, pixel for pixel, also where opaque and translucent meshes alternate within one draw.
TEST(GlBackend, OpaqueMeshesDrawnWithoutBlendingLookAsWhenBlended) {
    constexpr int W = 96, H = 64;
    GlContext ctx(W, H);
    if (!ctx.ok())
        GTEST_SKIP() << "GL context unavailable: " << ctx.why();
    std::string why;
    std::unique_ptr<GlBackend> backend = glBackend(W, H, why);
    if (!backend)
        GTEST_SKIP() << "GL backend unavailable: " << why;

    // One picture for all: opaque on the left, a clear column band on the right.
    auto picture = stripedPicture(32, 16, [](int x, int) { return x >= 20 && x < 26; });
    auto region = [&](double x, double w) {
        return Texture::fromTexture(picture, Rectangle{x, 1, w, 14});
    };
    auto stage = Stage::create(W, H, 0x204060);
    auto background = Image::create(region(1, 16));  // opaque, magnified over the whole stage
    background->setWidth(W);
    background->setHeight(H);
    stage->addChild(background);
    auto glassy = Image::create(region(14, 16));  // reaches into the clear band
    glassy->setPosition(4, 4);
    glassy->setWidth(40);
    glassy->setHeight(30);
    stage->addChild(glassy);
    auto opaqueAgain = Image::create(region(2, 10));  // same picture: joins the draw
    opaqueAgain->setPosition(30, 20);
    opaqueAgain->setWidth(50);
    opaqueAgain->setHeight(40);
    opaqueAgain->setRotation(0.3);
    stage->addChild(opaqueAgain);
    auto faded = Image::create(region(1, 16));
    faded->setPosition(50, 0);
    faded->setWidth(40);
    faded->setHeight(40);
    faded->setAlpha(0.6);
    stage->addChild(faded);
    auto red = Quad::create(20, 20, 0xFF0000);  // no picture: a draw of its own, opaque
    red->setPosition(70, 40);
    stage->addChild(red);

    Painter painter(*backend);
    painter.renderFrame(*stage);
    EXPECT_EQ(painter.stats().drawCalls, 2);
    Screenshot unblended = backend->readPixels();
    const std::uint64_t opaqueRuns = backend->unblendedDraws();
    EXPECT_EQ(opaqueRuns, 3u) << "the background, the rotated image, the red quad";

    WithoutMeshRanges blendingAll(*backend);
    Painter blendedPainter(blendingAll);
    blendedPainter.renderFrame(*stage);
    Screenshot blended = backend->readPixels();
    EXPECT_EQ(backend->unblendedDraws(), opaqueRuns);

    ASSERT_EQ(unblended.rgba.size(), blended.rgba.size());
    int differing = 0;
    for (std::size_t i = 0; i < blended.rgba.size(); ++i)
        differing += unblended.rgba[i] != blended.rgba[i];
    EXPECT_EQ(differing, 0);
    // And the picture is the scene: the background hides the stage's colour, the quad is red.
    EXPECT_FALSE(near(unblended.pixel(93, 5), 0x204060FF, 2));
    EXPECT_TRUE(near(unblended.pixel(80, 52), 0xFF0000FF, 0));
}

namespace {
struct KeptScene {
    std::shared_ptr<Texture> picture, other;
    std::shared_ptr<Stage> stage;
    std::shared_ptr<Image> background, inBatch;
};

// A background magnified over the whole stage, an opaque image of the same picture drawn in the
// same draw after it, and a translucent quad over both.
KeptScene keptScene(int w, int h) {
    KeptScene s;
    s.picture = stripedPicture(32, 16, [](int, int) { return false; });
    s.picture->root()->setKeepsPixels(true);
    s.other = stripedPicture(16, 16, [](int, int) { return false; });
    s.stage = Stage::create(w, h, 0x204060);
    s.background = Image::create(Texture::fromTexture(s.picture, Rectangle{1, 1, 20, 14}));
    s.background->setWidth(w);
    s.background->setHeight(h);
    s.stage->addChild(s.background);
    s.inBatch = Image::create(Texture::fromTexture(s.picture, Rectangle{22, 2, 8, 8}));
    s.inBatch->setPosition(10, 10);
    s.inBatch->setWidth(20);
    s.inBatch->setHeight(20);
    s.stage->addChild(s.inBatch);
    auto glass = Quad::create(30, 20, 0xFFFFFF);
    glass->setPosition(50, 30);
    glass->setAlpha(0.5);
    s.stage->addChild(glass);
    return s;
}

// The frame as drawing everything from its pictures gives it.
Screenshot drawnFromPictures(GlBackend& backend, Painter& painter, Stage& stage) {
    backend.setKeepBigOpaqueDraws(false);
    painter.renderFrame(stage);
    backend.setKeepBigOpaqueDraws(true);
    return backend.readPixels();
}

int differingBytes(const Screenshot& a, const Screenshot& b) {
    if (a.width != b.width || a.height != b.height)
        return -1;
    int n = 0;
    for (std::size_t i = 0; i < a.rgba.size(); ++i)
        n += a.rgba[i] != b.rgba[i];
    return n;
}
}  // namespace

// A big opaque draw seen unchanged in two frames running is copied from its kept pixels; any
// change of what those pixels depend on draws it anew. Every frame, before and after the
// change, is pixel for pixel the frame that drawing from the pictures gives. On whole pixels
// the kept pixels are copied out of the framebuffer at the second frame and back as pixels;
// off the pixel grid they are drawn into their texture at the second frame and copied by
// drawing from the second frame on.
TEST(GlBackend, KeptDrawsAreDrawnAnewWhenWhatTheyShowChanges) {
    constexpr int W = 96, H = 64;
    GlContext ctx(W, H);
    if (!ctx.ok())
        GTEST_SKIP() << "GL context unavailable: " << ctx.why();
    struct Case {
        const char* what;
        std::function<void(KeptScene&, GlBackend&)> change;
    };
    const std::vector<Case> cases = {
        {"its picture's pixels change",
         [](KeptScene& s, GlBackend&) {
             std::vector<std::uint8_t> white(6 * 6 * 4, 255);
             s.picture->root()->updatePixels(4, 4, 6, 6, white.data());
         }},
        {"it shows another picture",
         [](KeptScene& s, GlBackend&) {
             s.background->setTexture(Texture::fromTexture(s.other, Rectangle{1, 1, 14, 14}));
         }},
        {"it shows another region of its picture",
         [](KeptScene& s, GlBackend&) {
             s.background->setTexture(Texture::fromTexture(s.picture, Rectangle{3, 1, 20, 14}));
         }},
        {"it moves", [](KeptScene& s, GlBackend&) { s.background->setX(s.background->x() + 5); }},
        {"it is recoloured", [](KeptScene& s, GlBackend&) { s.background->setColor(0xC0FF80); }},
        {"the viewport changes",
         [](KeptScene& s, GlBackend&) {
             s.stage->setViewport({8, 4, 80, 56});
         }},
        {"the framebuffer shrinks",
         [](KeptScene&, GlBackend& b) { b.setFramebufferSize(W - 16, H - 8); }},
    };
    for (bool onWholePixels : {true, false})
        for (const Case& c : cases) {
            SCOPED_TRACE(c.what);
            SCOPED_TRACE(onWholePixels ? "on whole pixels" : "off the pixel grid");
            std::string why;
            std::unique_ptr<GlBackend> backend = glBackend(W, H, why);
            if (!backend)
                GTEST_SKIP() << "GL backend unavailable: " << why;
            backend->setKeepUnchangedPixels(false);  // the kept draws alone
            Painter painter(*backend);
            KeptScene scene = keptScene(W, H);
            scene.stage->setViewport({0, 0, W, H});
            if (!onWholePixels)
                scene.background->setX(0.25);
            // Per three frames kept: copies made, and rectangles copied as pixels.
            const std::uint64_t copies = onWholePixels ? 1 : 2, blits = onWholePixels ? 2 : 0;

            for (int frame = 0; frame < 3; ++frame)
                painter.renderFrame(*scene.stage);
            Screenshot kept = backend->readPixels();
            EXPECT_EQ(backend->keptDrawFills(), 1u) << "kept after two frames unchanged";
            EXPECT_EQ(backend->keptDrawCopies(), copies);
            EXPECT_EQ(backend->keptPixelBlits(), blits);
            Screenshot before = drawnFromPictures(*backend, painter, *scene.stage);
            EXPECT_EQ(differingBytes(kept, before), 0);

            c.change(scene, *backend);
            Screenshot after = drawnFromPictures(*backend, painter, *scene.stage);
            EXPECT_NE(differingBytes(after, before), 0) << "the change shows";
            for (int frame = 0; frame < 3; ++frame) {
                painter.renderFrame(*scene.stage);
                EXPECT_EQ(differingBytes(backend->readPixels(), after), 0) << "frame " << frame;
            }
            EXPECT_EQ(backend->keptDrawFills(), 2u) << "kept again once unchanged";
            EXPECT_EQ(backend->keptDrawCopies(), 2 * copies);
            EXPECT_EQ(backend->keptPixelBlits(), 2 * blits);
        }
}

// Only big opaque draws that stay the same are kept, and only while they are drawn.
TEST(GlBackend, KeepsOnlyBigOpaqueDrawsThatStayTheSame) {
    constexpr int W = 96, H = 64, FRAMES = 6;
    GlContext ctx(W, H);
    if (!ctx.ok())
        GTEST_SKIP() << "GL context unavailable: " << ctx.why();
    struct Case {
        const char* what;
        std::function<void(KeptScene&)> set;  // before the first frame
        std::function<void(KeptScene&)> eachFrame;
        std::uint64_t fills;
        // Its pixels are copied out of the framebuffer and back as pixels (a rectangle on whole
        // pixels), not drawn into their texture and copied by drawing.
        bool asPixels = false;
    };
    const std::vector<Case> cases = {
        {"a background at rest", [](KeptScene&) {}, [](KeptScene&) {}, 1, true},
        {"a background moving every frame", [](KeptScene&) {},
         [](KeptScene& s) { s.background->setX(s.background->x() - 1); }, 0},
        {"a translucent background", [](KeptScene& s) { s.background->setAlpha(0.9); },
         [](KeptScene&) {}, 0},
        {"a background over less than a quarter of the window",
         [](KeptScene& s) {
             s.background->setWidth(W / 2 - 2);
             s.background->setHeight(H / 2);
         },
         [](KeptScene&) {}, 0},
        {"a background at rest over part of the window",
         [](KeptScene& s) {
             s.background->setPosition(10, 6);
             s.background->setWidth(W - 30);
             s.background->setHeight(H - 20);
         },
         [](KeptScene&) {}, 1, true},
        {"a background reaching out of the window",
         [](KeptScene& s) {
             s.background->setPosition(-7, -5);
             s.background->setWidth(W + 20);
         },
         [](KeptScene&) {}, 1, true},
        {"a rotated background", [](KeptScene& s) { s.background->setRotation(0.2); },
         [](KeptScene&) {}, 1},
        {"a background between pixels", [](KeptScene& s) { s.background->setY(0.5); },
         [](KeptScene&) {}, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::string why;
        std::unique_ptr<GlBackend> backend = glBackend(W, H, why);
        if (!backend)
            GTEST_SKIP() << "GL backend unavailable: " << why;
        backend->setKeepUnchangedPixels(false);  // the kept draws alone
        Painter painter(*backend);
        KeptScene scene = keptScene(W, H);
        scene.stage->setViewport({0, 0, W, H});
        c.set(scene);
        for (int frame = 0; frame < FRAMES; ++frame) {
            c.eachFrame(scene);
            painter.renderFrame(*scene.stage);
            Screenshot shot = backend->readPixels();
            EXPECT_EQ(differingBytes(shot, drawnFromPictures(*backend, painter, *scene.stage)), 0)
                << "frame " << frame;
        }
        EXPECT_EQ(backend->keptDrawFills(), c.fills);
        // Copied out at the second frame, back at every later one; or drawn into its texture
        // and copied at the second frame and every later one.
        const std::uint64_t copies = !c.fills ? 0u : c.asPixels ? FRAMES - 2u : FRAMES - 1u;
        EXPECT_EQ(backend->keptDrawCopies(), copies);
        EXPECT_EQ(backend->keptPixelBlits(), c.asPixels ? copies + 1 : 0u);
        EXPECT_LE(backend->keptDraws(), GlBackend::MAX_KEPT_DRAWS);

        // Gone from the frame, it is let go after a while.
        scene.background->removeFromParent();
        for (std::uint64_t frame = 0; frame <= GlBackend::KEPT_DRAW_FRAMES; ++frame)
            painter.renderFrame(*scene.stage);
        EXPECT_EQ(backend->keptDraws(), 0u);
    }
}

namespace {
// A board at rest over a magnified background: pieces of one picture in one draw, a clipped
// piece, plain quads, a translucent flake that may fall over all of them, and a thin
// translucent bar slanted across the middle that may turn (a ray of light).
struct StillScene {
    std::shared_ptr<Texture> picture;
    std::shared_ptr<Stage> stage;
    std::shared_ptr<Image> background, piece;
    std::shared_ptr<Sprite> clipped;
    std::shared_ptr<Quad> flake, block, bar;
};

StillScene stillScene(int w, int h) {
    StillScene s;
    s.picture = stripedPicture(32, 16, [](int x, int) { return x >= 26; });
    s.picture->root()->setKeepsPixels(true);
    s.stage = Stage::create(w, h, 0x204060);
    s.stage->setViewport({0, 0, static_cast<double>(w), static_cast<double>(h)});
    s.background = Image::create(Texture::fromTexture(s.picture, Rectangle{1, 1, 20, 14}));
    s.background->setWidth(w);
    s.background->setHeight(h);
    s.stage->addChild(s.background);
    for (int i = 0; i < 6; ++i) {
        auto p = Image::create(Texture::fromTexture(s.picture, Rectangle{20, 2, 10, 10}));
        p->setPosition(8 + 18 * i, 40 + (i % 2) * 6);
        p->setWidth(16);
        p->setHeight(16);
        s.stage->addChild(p);
        if (i == 2)
            s.piece = p;
    }
    s.clipped = Sprite::create();
    s.clipped->setClipRect(Rectangle{0, 0, 30, 20});
    s.clipped->setPosition(60, 8);
    auto inClip = Image::create(Texture::fromTexture(s.picture, Rectangle{4, 2, 20, 12}));
    inClip->setWidth(50);
    inClip->setHeight(30);
    s.clipped->addChild(inClip);
    s.stage->addChild(s.clipped);
    s.block = Quad::create(12, 12, 0xFF8000);
    s.block->setPosition(100, 70);
    s.stage->addChild(s.block);
    s.flake = Quad::create(5, 5, 0xFFFFFF);
    s.flake->setAlpha(0.7);
    s.flake->setPosition(20, 2);
    s.stage->addChild(s.flake);
    s.bar = Quad::create(100, 3, 0xFFF0A0);
    s.bar->setAlpha(0.6);
    s.bar->setPivotX(50);
    s.bar->setPivotY(1.5);
    s.bar->setPosition(w / 2.0, h / 2.0);
    s.bar->setRotation(0.7);
    s.stage->addChild(s.bar);
    return s;
}

// Frames kept from one to the next are drawn into a kept frame copied to the window, and where
// the window keeps its pixels (SDL's offscreen windows do), straight into it: the tests below
// try both ways that this driver has.
std::vector<bool> framesInPlace() {
    const char* driver = SDL_GetCurrentVideoDriver();
    std::vector<bool> inPlace = {false};
    if (driver && std::string(driver) == "offscreen")
        inPlace.push_back(true);
    return inPlace;
}

// A backend that draws frames only where they changed (in place or into a kept frame) and one
// that draws every frame whole, both for a framebuffer of w x h; none, and why, when the
// driver gives no backend.
struct BackendPair {
    std::unique_ptr<GlBackend> backend, whole;
    std::string why;
};

BackendPair backendPair(bool inPlace, int w, int h) {
    BackendPair pair;
    try {
        pair.backend = std::make_unique<GlBackend>();
        pair.whole = std::make_unique<GlBackend>();
    } catch (const std::exception& e) {
        pair.backend.reset();
        pair.why = e.what();
        return pair;
    }
    pair.whole->setKeepUnchangedPixels(false);
    pair.backend->setFramebufferKeepsPixels(inPlace);
    pair.backend->setFramebufferSize(w, h);
    pair.whole->setFramebufferSize(w, h);
    return pair;
}
}  // namespace

// A frame that differs from the last only in places is drawn only there into the kept frame;
// whatever changes, every frame is pixel for pixel the frame that drawing it whole gives.
TEST(GlBackend, FramesDrawnWhereTheyChangeAreTheFramesDrawnWhole) {
    constexpr int W = 128, H = 96, FRAMES = 5;
    GlContext ctx(W, H);
    if (!ctx.ok())
        GTEST_SKIP() << "GL context unavailable: " << ctx.why();
    struct Case {
        const char* what;
        std::function<void(StillScene&, int frame, GlBackend&, GlBackend&)> change;
        // Frames of the FRAMES after the change drawn in places only, into a kept frame and in
        // place (where no frame is drawn whole into the kept frame first).
        std::uint64_t partial, partialInPlace;
    };
    auto both = [](GlBackend& a, GlBackend& b, int w, int h) {
        a.setFramebufferSize(w, h);
        b.setFramebufferSize(w, h);
    };
    const std::vector<Case> cases = {
        {"nothing changes", [](StillScene&, int, GlBackend&, GlBackend&) {}, FRAMES, FRAMES},
        {"a flake falls over the board",
         [](StillScene& s, int, GlBackend&, GlBackend&) { s.flake->setY(s.flake->y() + 9); },
         FRAMES, FRAMES},
        {"a piece of the board is recoloured",
         [](StillScene& s, int f, GlBackend&, GlBackend&) {
             s.piece->setColor(f % 2 ? 0xFF80FF : 0x80FFFF);
         },
         FRAMES, FRAMES},
        {"a piece goes, then comes back",
         [](StillScene& s, int f, GlBackend&, GlBackend&) {
             if (f == 0)
                 s.piece->setVisible(false);
             if (f == 2)
                 s.piece->setVisible(true);
         },
         FRAMES, FRAMES},
        {"the clip moves over what it clips",
         [](StillScene& s, int, GlBackend&, GlBackend&) {
             auto r = *s.clipped->clipRect();
             s.clipped->setClipRect(Rectangle{r.x + 3, r.y + 1, r.width, r.height});
         },
         FRAMES, FRAMES},
        // Its box is more than half the window; the tiles it crosses are not.
        {"a thin bar turns across the window",
         [](StillScene& s, int, GlBackend&, GlBackend&) {
             s.bar->setRotation(s.bar->rotation() + 0.03);
         },
         FRAMES, FRAMES},
        {"a quad turns translucent, then opaque",
         [](StillScene& s, int f, GlBackend&, GlBackend&) { s.block->setAlpha(f % 2 ? 0.5 : 1); },
         FRAMES, FRAMES},
        // Drawn whole at once (the mapping changed), whole into the kept frame the next frame,
        // then in places again.
        {"the viewport changes",
         [](StillScene& s, int f, GlBackend&, GlBackend&) {
             if (f == 0)
                 s.stage->setViewport({8, 4, W - 16, H - 8});
         },
         FRAMES - 2, FRAMES - 1},
        {"the framebuffer shrinks",
         [&](StillScene&, int f, GlBackend& a, GlBackend& b) {
             if (f == 0)
                 both(a, b, W - 16, H - 8);
         },
         FRAMES - 2, FRAMES - 1},
        // Changes over most of the window are drawn whole, straight into the framebuffer.
        {"the background moves",
         [](StillScene& s, int, GlBackend&, GlBackend&) {
             s.background->setX(s.background->x() - 1);
         },
         0, 0},
        {"the background's picture changes",
         [](StillScene& s, int, GlBackend&, GlBackend&) {
             std::vector<std::uint8_t> px(4 * 4 * 4, 90);
             s.picture->root()->updatePixels(2, 2, 4, 4, px.data());
         },
         0, 0},
    };
    for (bool place : framesInPlace())
        for (const Case& c : cases) {
            SCOPED_TRACE(c.what);
            SCOPED_TRACE(place ? "in place" : "in a kept frame");
            BackendPair pair = backendPair(place, W, H);
            if (!pair.backend)
                GTEST_SKIP() << "GL backend unavailable: " << pair.why;
            auto& backend = pair.backend;
            auto& whole = pair.whole;
            Painter painter(*backend), wholePainter(*whole);
            StillScene scene = stillScene(W, H);
            auto check = [&](const std::string& when) {
                painter.renderFrame(*scene.stage);
                Screenshot shot = backend->readPixels();
                wholePainter.renderFrame(*scene.stage);
                EXPECT_EQ(differingBytes(shot, whole->readPixels()), 0) << when;
            };
            // Drawn whole, then whole into the kept frame (or in place), then in places only.
            for (int f = 0; f < 3; ++f)
                check("before, frame " + std::to_string(f));
            const std::uint64_t before = place ? 2u : 1u;
            EXPECT_EQ(backend->partialFrames(), before);
            EXPECT_EQ(backend->redrawnPixels(), 0u) << "nothing changed";
            for (int f = 0; f < FRAMES; ++f) {
                c.change(scene, f, *backend, *whole);
                check("after, frame " + std::to_string(f));
            }
            EXPECT_EQ(backend->partialFrames() - before, place ? c.partialInPlace : c.partial);
            EXPECT_EQ(whole->partialFrames(), 0u);
        }
}

// A frame drawn in places pays GL draws for what crosses the places' edges, not for the places:
// the places beside the background are cleared in one draw (those under it not at all), a kept
// background on whole pixels is copied into each of them as pixels (no draw), and what lies
// inside the places it reaches (the flakes) is one draw. A kept background off the pixel grid
// is copied by a draw once per place, scissored. Either way the frames are those drawn whole.
TEST(GlBackend, PlacesOfAFrameShareTheDrawsOfItsClearAndKeptBackground) {
    constexpr int W = 320, H = 96, FRAMES = 4;
    GlContext ctx(W, H);
    if (!ctx.ok())
        GTEST_SKIP() << "GL context unavailable: " << ctx.why();
    struct Case {
        const char* what;
        double backgroundX, backgroundWidth;
        int flakes;  // far apart: the tiles each damages touch no other's
        // GL draws a frame: so many, and so many more for each place.
        std::uint64_t draws, drawsPerPlace;
        // The places the background's kept pixels are copied into as pixels: all, some (it is
        // beside some), none (it is copied by drawing).
        enum { ALL, SOME, NONE } blits;
        // A wide translucent band of the flakes' batch that they fall through: in the places
        // where it is, the band and the flakes are drawn scissored, in their order (up to one
        // draw more a place).
        bool band = false;
    };
    // Places under the background are not cleared; the others are, in one draw. On whole pixels
    // the background is copied as pixels, off the grid by a draw once a place.
    const Case cases[] = {
        {"one flake over a background on whole pixels", 0, W + 1, 1, 1, 0, Case::ALL},
        {"four flakes over a background on whole pixels", 0, W + 1, 4, 1, 0, Case::ALL},
        {"eight flakes over a background on whole pixels", 0, W + 1, 8, 1, 0, Case::ALL},
        {"eight flakes, four beside a background on whole pixels", 0, W / 2, 8, 2, 0, Case::SOME},
        {"four flakes over a background off the pixel grid", -0.25, W + 1, 4, 2, 1, Case::NONE},
        {"eight flakes over a background off the pixel grid", -0.25, W + 1, 8, 2, 1, Case::NONE},
        {"four flakes fall through a band of their batch", 0, W + 1, 4, 1, 0, Case::ALL, true},
    };
    for (bool place : framesInPlace())
        for (const Case& c : cases) {
            SCOPED_TRACE(c.what);
            SCOPED_TRACE(place ? "in place" : "in a kept frame");
            BackendPair pair = backendPair(place, W, H);
            if (!pair.backend)
                GTEST_SKIP() << "GL backend unavailable: " << pair.why;
            auto& backend = pair.backend;
            auto& whole = pair.whole;
            Painter painter(*backend), wholePainter(*whole);

            // One scene per backend: a picture's GPU copy belongs to one backend.
            struct Scene {
                std::shared_ptr<Stage> stage;
                std::vector<std::shared_ptr<Quad>> flakes;
            };
            auto scene = [&] {
                Scene s;
                auto picture = stripedPicture(32, 16, [](int x, int) { return x >= 26; });
                picture->root()->setKeepsPixels(true);
                s.stage = Stage::create(W, H, 0x204060);
                s.stage->setViewport({0, 0, static_cast<double>(W), static_cast<double>(H)});
                auto background =
                    Image::create(Texture::fromTexture(picture, Rectangle{1, 1, 20, 14}));
                background->setX(c.backgroundX);
                background->setWidth(c.backgroundWidth);
                background->setHeight(H);
                s.stage->addChild(background);
                if (c.band) {
                    auto band = Quad::create(W - 20, 5, 0x80FF80);
                    band->setAlpha(0.5);
                    band->setPosition(10, 24);
                    s.stage->addChild(band);
                }
                for (int i = 0; i < c.flakes; ++i) {
                    auto flake = Quad::create(5, 5, 0xFFFFFF);
                    flake->setAlpha(0.7);
                    flake->setPosition(6 + 40 * i, 4 + 9 * (i % 3));
                    s.stage->addChild(flake);
                    s.flakes.push_back(flake);
                }
                return s;
            };
            Scene drawn = scene(), drawnWhole = scene();
            auto check = [&](const std::string& when) {
                painter.renderFrame(*drawn.stage);
                Screenshot shot = backend->readPixels();
                wholePainter.renderFrame(*drawnWhole.stage);
                EXPECT_EQ(differingBytes(shot, whole->readPixels()), 0) << when;
            };
            // Two frames drawn whole keep the background's pixels; the next is drawn whole
            // again (there is no last frame to compare with); then the flakes fall.
            backend->setKeepUnchangedPixels(false);
            check("whole, frame 0");
            check("whole, frame 1");
            backend->setKeepUnchangedPixels(true);
            check("first kept frame");
            ASSERT_EQ(backend->keptDraws(), 1u);
            auto fall = [&] {
                for (Scene* s : {&drawn, &drawnWhole})
                    for (auto& flake : s->flakes)
                        flake->setY(flake->y() + 7);
            };
            // Into a kept frame, the first change is drawn whole into it.
            fall();
            check("the first fall");
            const std::uint64_t partialBefore = backend->partialFrames();
            const std::uint64_t copiesBefore = backend->keptDrawCopies();
            for (int f = 0; f < FRAMES; ++f) {
                fall();
                const std::uint64_t draws = backend->glDraws();
                const std::uint64_t rects = backend->redrawnRectangles();
                const std::uint64_t blits = backend->keptPixelBlits();
                check("flakes fall, frame " + std::to_string(f));
                const std::uint64_t places = backend->redrawnRectangles() - rects;
                const std::uint64_t drawn = backend->glDraws() - draws;
                const std::uint64_t copied = backend->keptPixelBlits() - blits;
                EXPECT_GE(places, static_cast<std::uint64_t>(c.flakes));
                if (c.blits == Case::ALL) {
                    EXPECT_EQ(copied, places);
                } else if (c.blits == Case::SOME) {
                    EXPECT_GT(copied, 0u);
                    EXPECT_LT(copied, places);
                } else {
                    EXPECT_EQ(copied, 0u);
                }
                // The flakes lie inside the places they damage: one draw for all of them.
                const std::uint64_t expected = c.draws + c.drawsPerPlace * places;
                if (c.band) {
                    EXPECT_GE(drawn, expected);
                    EXPECT_LE(drawn, expected + places);
                } else {
                    EXPECT_EQ(drawn, expected);
                }
            }
            EXPECT_EQ(backend->partialFrames() - partialBefore, static_cast<std::uint64_t>(FRAMES));
            EXPECT_GT(backend->keptDrawCopies(), copiesBefore) << "the background was copied";
        }
}

// Big quads of a picture with wide clear parts are drawn as the rectangles of them that can
// show anything; the frame is the one of the whole quads, whatever the quads' scale, place,
// flip, alpha and blend mode. Quads that are not rectangles of the window are drawn whole.
TEST(GlBackend, QuadsCutToWhatShowsLookAsTheWholeQuads) {
    constexpr int W = 200, H = 160;
    GlContext ctx(W, H);
    if (!ctx.ok())
        GTEST_SKIP() << "GL context unavailable: " << ctx.why();
    std::string why;
    std::unique_ptr<GlBackend> backend = glBackend(W, H, why);
    if (!backend)
        GTEST_SKIP() << "GL backend unavailable: " << why;
    backend->setKeepUnchangedPixels(false);  // each frame drawn whole, from its own draws
    backend->setKeepBigOpaqueDraws(false);

    // 64 x 48: a striped background region on the left (opaque), and right of it a region
    // that is clear but for a ring, a thin bar and a faint speck; a pixel that shows just
    // outside that region's left edge, which bilinear sampling at the edge reads.
    std::vector<std::uint8_t> px(64 * 48 * 4, 0);
    auto set = [&](int x, int y, int a) {
        std::uint8_t* p = &px[(y * 64 + x) * 4];
        p[0] = static_cast<std::uint8_t>(x * 37 + y * 11);
        p[1] = static_cast<std::uint8_t>(x * 5 + y * 53);
        p[2] = static_cast<std::uint8_t>(200 - x * 3);
        p[3] = static_cast<std::uint8_t>(a);
    };
    for (int y = 0; y < 48; ++y)
        for (int x = 0; x < 16; ++x)
            set(x, y, 255);
    for (int y = 6; y < 22; ++y)
        for (int x = 24; x < 40; ++x)
            if (y < 9 || y > 18 || x < 27 || x > 36)
                set(x, y, 90 + x);
    for (int x = 20; x < 60; ++x)
        set(x, 33, 200);
    set(50, 44, 3);
    set(17, 25, 255);
    auto picture = Texture::fromPixels(64, 48, std::move(px));
    auto sparse = Texture::fromTexture(picture, Rectangle{18, 2, 44, 44});

    auto stage = Stage::create(W, H, 0x204060);
    auto background = Image::create(Texture::fromTexture(picture, Rectangle{0, 0, 16, 48}));
    background->setWidth(W);
    background->setHeight(H);
    stage->addChild(background);
    struct Piece {
        double x, y, scaleX, scaleY, alpha, rotation;
        BlendMode blend;
    };
    const Piece pieces[] = {
        {3.3, 1.7, 2.35, 2.35, 1.0, 0, BlendMode::Normal},  // magnified at a fractional place
        {199.5, 10.25, -2.0, 1.75, 0.7, 0, BlendMode::Normal},  // flipped, faded
        {20, 150, 1.6, -2.1, 1.0, 0, BlendMode::Add},           // flipped upright, added
        {90, 60, 2.0, 2.0, 1.0, 0.25, BlendMode::Normal},        // turned: drawn whole
    };
    for (const Piece& p : pieces) {
        auto image = Image::create(sparse);
        image->setPosition(p.x, p.y);
        image->setScaleX(p.scaleX);
        image->setScaleY(p.scaleY);
        image->setAlpha(p.alpha);
        image->setRotation(p.rotation);
        image->setBlendMode(p.blend);
        stage->addChild(image);
    }

    Painter painter(*backend);
    painter.renderFrame(*stage);
    Screenshot cut = backend->readPixels();
    EXPECT_EQ(backend->cutQuads(), 3u) << "the three quads that are rectangles of the window";

    backend->setCutClearParts(false);
    painter.renderFrame(*stage);
    Screenshot whole = backend->readPixels();
    EXPECT_EQ(backend->cutQuads(), 3u) << "nothing cut with cutting off";

    ASSERT_EQ(cut.rgba.size(), whole.rgba.size());
    int worst = 0, offByMore = 0;
    for (std::size_t i = 0; i < whole.rgba.size(); ++i) {
        int d = std::abs(cut.rgba[i] - whole.rgba[i]);
        worst = std::max(worst, d);
        offByMore += d > 2;
    }
    // The rectangles' corners go through the stage-to-window mapping as the quad's do; where
    // it is not exact in floating point (a window 160 pixels high) they land a hair off, and
    // the rasterizer's texture coordinates with them, which this picture's steep colour steps
    // (up to 255 from texel to texel) turn into a few levels (seen: up to 7 on about 0.1 % of
    // the channels). A rectangle missing or drawn twice is far more.
    EXPECT_LE(worst, 8);
    EXPECT_LT(offByMore, static_cast<int>(whole.rgba.size() / 200))
        << "of " << whole.rgba.size() << " channels";
    // And the pieces are in the picture: the ring's colour over the background at one place.
    int showing = 0;
    Screenshot bare;
    {
        auto empty = Stage::create(W, H, 0x204060);
        auto back = Image::create(Texture::fromTexture(picture, Rectangle{0, 0, 16, 48}));
        back->setWidth(W);
        back->setHeight(H);
        empty->addChild(back);
        painter.renderFrame(*empty);
        bare = backend->readPixels();
    }
    for (std::size_t i = 0; i < bare.rgba.size(); ++i)
        showing += bare.rgba[i] != whole.rgba[i];
    EXPECT_GT(showing, 3000) << "the pieces change the frame";

    // Drawn in places, the quads are cut as when whole: a frame drawn only where a small quad
    // moved over them has the pixels of the same frame drawn whole.
    backend->setCutClearParts(true);
    backend->setKeepUnchangedPixels(true);
    auto mover = Quad::create(10, 10, 0xFF0000);
    mover->setPosition(30, 30);
    stage->addChild(mover);
    painter.renderFrame(*stage);
    painter.renderFrame(*stage);  // the last frame is kept from here on
    const std::uint64_t partialBefore = backend->partialFrames();
    const std::uint64_t cutBefore = backend->cutQuads();
    mover->setPosition(34, 32);
    painter.renderFrame(*stage);
    EXPECT_EQ(backend->partialFrames(), partialBefore + 1);
    EXPECT_GT(backend->cutQuads(), cutBefore) << "the quad under the moved one cut in places too";
    Screenshot inPlaces = backend->readPixels();
    backend->setKeepUnchangedPixels(false);
    painter.renderFrame(*stage);
    Screenshot drawnWhole = backend->readPixels();
    ASSERT_EQ(inPlaces.rgba.size(), drawnWhole.rgba.size());
    int differingInPlaces = 0;
    for (std::size_t i = 0; i < drawnWhole.rgba.size(); ++i)
        differingInPlaces += inPlaces.rgba[i] != drawnWhole.rgba[i];
    EXPECT_EQ(differingInPlaces, 0);
}

namespace {
// rgba pixels whose colour and alpha both change from texel to texel (straight alpha), opaque
// in the top rows.
std::shared_ptr<Texture> translucentPicture(int w, int h, int opaqueRows) {
    std::vector<std::uint8_t> px(static_cast<std::size_t>(w) * h * 4);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            std::uint8_t* p = &px[(static_cast<std::size_t>(y) * w + x) * 4];
            p[0] = static_cast<std::uint8_t>(x * 29 + y * 7);
            p[1] = static_cast<std::uint8_t>(250 - x * 11 + y * 3);
            p[2] = static_cast<std::uint8_t>(y * 41 + 9);
            p[3] = y < opaqueRows ? 255 : static_cast<std::uint8_t>(17 + (x * 23 + y * 13) % 230);
        }
    return Texture::fromPixels(w, h, std::move(px));
}
}  // namespace

// Meshes whose vertices are all white are drawn as their texels, without a colour: the pixels
// are byte for byte those of the colour program, drawn whole or in places, and only runs whose
// every vertex is white take that way (a faded, tinted or offset mesh in a run keeps the
// colour for all of it).
TEST(GlBackend, WhiteMeshesDrawnAsTheirTexelsLookAsWithTheirColour) {
    constexpr int W = 256, H = 160, FRAMES = 4;
    GlContext ctx(W, H);
    if (!ctx.ok())
        GTEST_SKIP() << "GL context unavailable: " << ctx.why();
    struct Scene {
        std::shared_ptr<Stage> stage;
        std::shared_ptr<Image> moving, opaque, big, turned, odd;
    };
    // A background quad (untextured), then one draw of one picture: an opaque image, then
    // translucent ones (turned, stretched, one moving from frame to frame) and `odd`, last.
    auto scene = [&] {
        Scene s;
        auto picture = translucentPicture(24, 22, 6);
        s.stage = Stage::create(W, H, 0x204060);
        s.stage->setViewport({0, 0, static_cast<double>(W), static_cast<double>(H)});
        auto ground = Quad::create(W, H, 0x7A5030);
        s.stage->addChild(ground);
        s.opaque = Image::create(Texture::fromTexture(picture, Rectangle{0, 0, 24, 4}));
        s.opaque->setPosition(4, 4);
        s.opaque->setWidth(60);
        s.opaque->setHeight(10);
        s.stage->addChild(s.opaque);
        auto translucent = [&] {
            return Image::create(Texture::fromTexture(picture, Rectangle{0, 6, 24, 16}));
        };
        auto big = s.big = translucent();
        big->setPosition(10, 20);  // over 16384 pixels: white ones in a row this big go apart
        big->setWidth(180);
        big->setHeight(110);
        s.stage->addChild(big);
        auto turned = s.turned = translucent();
        turned->setPosition(70, 10);
        turned->setWidth(40);
        turned->setHeight(30);
        turned->setRotation(0.5);
        s.stage->addChild(turned);
        s.moving = translucent();
        s.moving->setPosition(2, 130);
        s.stage->addChild(s.moving);
        s.odd = translucent();
        s.odd->setPosition(150, 60);
        s.odd->setWidth(50);
        s.odd->setHeight(40);
        s.stage->addChild(s.odd);
        return s;
    };
    struct Case {
        const char* what;
        std::function<void(Scene&)> make;
        // Runs of the picture's draw drawn as texels in a frame drawn whole: the opaque image's
        // run, and of the translucent ones' run either all of it or its big white stretch.
        std::uint64_t whiteRuns;
    };
    const std::vector<Case> cases = {
        {"all white", [](Scene&) {}, 2},
        {"the last one faded", [](Scene& s) { s.odd->setAlpha(0.6); }, 2},
        {"the last one all but opaque", [](Scene& s) { s.odd->setAlpha(0.995); }, 2},
        {"the last one tinted", [](Scene& s) { s.odd->setColor(0xFFC080); }, 2},
        {"the last one a shade off white", [](Scene& s) { s.odd->setColor(0xFFFEFF); }, 2},
        {"one faded between white ones", [](Scene& s) { s.turned->setAlpha(0.5); }, 2},
        // What stays white after it covers too little to be drawn apart.
        {"the big one faded", [](Scene& s) { s.big->setAlpha(0.7); }, 1},
        {"the big one tinted", [](Scene& s) { s.big->setColor(0xC0FFFF); }, 1},
        {"the opaque one tinted", [](Scene& s) { s.opaque->setColor(0xFEFFFF); }, 1},
        // A colour offset is a style of its own: a draw of its own, with its own program.
        {"the last one with a colour offset",
         [](Scene& s) { s.odd->setStyle(ColorOffsetStyle::create(0.2, 0, 0)); }, 2},
        {"all faded",
         [](Scene& s) {
             for (auto& child : s.stage->children())
                 child->setAlpha(0.8);
         },
         0},
    };
    for (bool place : framesInPlace())
        for (const Case& c : cases) {
            SCOPED_TRACE(c.what);
            SCOPED_TRACE(place ? "in place" : "in a kept frame");
            // Both draw their frames the same way (a kept frame's format may round a blend
            // apart from the window's).
            std::string why;
            std::unique_ptr<GlBackend> texelsBackend = glBackend(W, H, why);
            std::unique_ptr<GlBackend> colouredBackend = glBackend(W, H, why);
            if (!texelsBackend || !colouredBackend)
                GTEST_SKIP() << "GL backend unavailable: " << why;
            GlBackend& texels = *texelsBackend;
            GlBackend& coloured = *colouredBackend;
            texels.setFramebufferKeepsPixels(place);
            coloured.setFramebufferKeepsPixels(place);
            coloured.setWhiteAsTexels(false);
            Painter painter(texels), colouredPainter(coloured);
            // A scene each: a picture's pixels go once the backend drawing it has them.
            Scene s = scene(), t = scene();
            c.make(s);
            c.make(t);
            for (int f = 0; f < FRAMES; ++f) {
                SCOPED_TRACE("frame " + std::to_string(f));
                const std::uint64_t runsBefore = texels.whiteRuns();
                const std::uint64_t partialBefore = texels.partialFrames();
                painter.renderFrame(*s.stage);
                Screenshot shot = texels.readPixels();
                colouredPainter.renderFrame(*t.stage);
                Screenshot expected = coloured.readPixels();
                EXPECT_EQ(differingBytes(shot, expected), 0);
                const std::uint64_t runs = texels.whiteRuns() - runsBefore;
                if (texels.partialFrames() == partialBefore)
                    EXPECT_EQ(runs, c.whiteRuns);
                else  // only the runs that reach the moving image's places
                    EXPECT_LE(runs, c.whiteRuns);
                s.moving->setX(s.moving->x() + 7);
                t.moving->setX(t.moving->x() + 7);
            }
            EXPECT_EQ(coloured.whiteRuns(), 0u);
            EXPECT_GT(texels.partialFrames(), 0u) << "the moving image is drawn in places";
        }
}
