#include <gtest/gtest.h>

#include <SDL.h>

#include <memory>
#include <string>

#include "platform/app/GlSurface.h"

using platform::app::GlSurface;

// The game draws only colour: the surface has no depth or stencil buffer (with one, a software
// rasterizer keeps every covered draw and gives up its fast paths).
TEST(GlSurface, HasAColourBufferOnly) {
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0)
        GTEST_SKIP() << "no video: " << SDL_GetError();
    std::string error;
    GlSurface::Options options;
    options.width = 64;
    options.height = 48;
    options.hidden = true;
    options.vsync = false;
    auto surface = GlSurface::create(options, error);
    if (!surface) {
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        GTEST_SKIP() << "no GL surface: " << error;
    }
    struct Case {
        const char* what;
        SDL_GLattr attribute;
        int expected;
    };
    const Case cases[] = {{"depth bits", SDL_GL_DEPTH_SIZE, 0},
                          {"stencil bits", SDL_GL_STENCIL_SIZE, 0},
                          {"red bits", SDL_GL_RED_SIZE, 8},
                          {"alpha bits", SDL_GL_ALPHA_SIZE, 8}};
    for (const auto& c : cases) {
        int value = -1;
        ASSERT_EQ(SDL_GL_GetAttribute(c.attribute, &value), 0) << c.what << ": " << SDL_GetError();
        EXPECT_EQ(value, c.expected) << c.what;
    }
    surface.reset();
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}
