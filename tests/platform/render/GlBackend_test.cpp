#include <gtest/gtest.h>

#include <SDL.h>

#include <cstdlib>
#include <filesystem>
#include <memory>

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
