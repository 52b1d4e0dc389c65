#include <gtest/gtest.h>

#include <SDL.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <vector>

#include "platform/display/Display.h"
#include "platform/render/GlBackend.h"
#include "platform/render/Painter.h"
#include "support/render/GlContext.h"
#include "support/display/TestFonts.h"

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

}  // namespace

TEST(GlBackend, DrawsASmallSceneOffscreen) {
    constexpr int W = 64, H = 64;
    GlContext ctx(W, H);
    if (!ctx.ok())
        GTEST_SKIP() << "GL context unavailable: " << ctx.why();
    std::unique_ptr<GlBackend> backend;
    try {
        backend = std::make_unique<GlBackend>();
    } catch (const std::exception& e) {
        GTEST_SKIP() << "GL backend unavailable: " << e.what();
    }
    backend->setFramebufferSize(W, H);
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
    std::unique_ptr<GlBackend> backend;
    try {
        backend = std::make_unique<GlBackend>();
    } catch (const std::exception& e) {
        GTEST_SKIP() << "GL backend unavailable: " << e.what();
    }
    backend->setFramebufferSize(W, H);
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
    std::unique_ptr<GlBackend> backend;
    try {
        backend = std::make_unique<GlBackend>();
    } catch (const std::exception& e) {
        GTEST_SKIP() << "GL backend unavailable: " << e.what();
    }
    backend->setFramebufferSize(W, H);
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
    // Textured and untextured, times none, offset, matrix, and offset with matrix where used.
    const int built = backend->programsBuilt();
    EXPECT_EQ(built, 6);
    painter.renderFrame(*stage);
    EXPECT_EQ(backend->programsBuilt(), built) << "a style seen before makes no new program";
}

TEST(GlBackend, TheCpuRunsAtMostTwoFramesAheadOfTheGpu) {
    constexpr int W = 64, H = 64;
    GlContext ctx(W, H);
    if (!ctx.ok())
        GTEST_SKIP() << "GL context unavailable: " << ctx.why();
    std::unique_ptr<GlBackend> backend;
    try {
        backend = std::make_unique<GlBackend>();
    } catch (const std::exception& e) {
        GTEST_SKIP() << "GL backend unavailable: " << e.what();
    }
    backend->setFramebufferSize(W, H);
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
