#include <gtest/gtest.h>

#include <SDL.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <thread>

#include "platform/app/GlSurface.h"
#include "support/common/ScopedEnv.h"

using platform::app::GlSurface;
using support::common::ScopedEnv;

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

TEST(GlSurface, SoftwareThreadsFollowTheWindowsSize) {
    struct Case {
        int width, height;
        unsigned cores;
        int expected;
    };
    const Case cases[] = {
        {1024, 768, 15, 2},   // the game's window: two threads, not one per core
        {64, 48, 15, 2},      // a small window keeps a second thread
        {1280, 720, 15, 3},   // just over two threads' share
        {1920, 1080, 15, 6},  // a bigger window, a thread per share
        {1920, 1080, 4, 4},   // never more than the cores
        {3840, 2160, 15, 15},
        {1024, 768, 1, 1},         // one core: one thread
        {1024, 768, 0, 2},         // cores unknown
        {0, 0, 8, 2},              // no size yet
        {-5, 768, 8, 2},           // a nonsense size is no size
        {100000, 100000, 64, 64},  // no overflow on a huge size
    };
    for (const auto& c : cases)
        EXPECT_EQ(GlSurface::softwareThreadsFor(c.width, c.height, c.cores), c.expected)
            << c.width << " x " << c.height << " on " << c.cores << " cores";
}

namespace {

constexpr const char* THREADS = "LP_NUM_THREADS";

int rasterizerThreadsRunning() {
    int n = 0;
    std::error_code ec;
    for (const auto& task : std::filesystem::directory_iterator("/proc/self/task", ec)) {
        std::ifstream comm(task.path() / "comm");
        std::string name;
        if (std::getline(comm, name) && name.rfind("llvmpipe-", 0) == 0)
            ++n;
    }
    return n;
}

}  // namespace

TEST(GlSurface, ASoftwareThreadCountGivenOrAFullScreenWindowIsLeftAlone) {
    GlSurface::Options windowed;
    GlSurface::Options fullscreen;
    fullscreen.fullscreen = true;
    {
        ScopedEnv given(THREADS, "7");
        EXPECT_EQ(GlSurface::chooseSoftwareThreads(windowed), 0);
        EXPECT_STREQ(std::getenv(THREADS), "7");
    }
    ScopedEnv unset(THREADS, nullptr);
    EXPECT_EQ(GlSurface::chooseSoftwareThreads(fullscreen), 0);
    EXPECT_EQ(std::getenv(THREADS), nullptr);

    const int chosen = GlSurface::chooseSoftwareThreads(windowed);
    EXPECT_EQ(chosen, GlSurface::softwareThreadsFor(windowed.width, windowed.height,
                                                    std::thread::hardware_concurrency()));
    ASSERT_NE(std::getenv(THREADS), nullptr);
    EXPECT_EQ(std::getenv(THREADS), std::to_string(chosen));
    // Chosen once: a second window keeps the first one's count.
    GlSurface::Options bigger;
    bigger.width = 4000;
    bigger.height = 3000;
    EXPECT_EQ(GlSurface::chooseSoftwareThreads(bigger), 0);
    EXPECT_EQ(std::getenv(THREADS), std::to_string(chosen));
}

// The count reaches the driver: the software rasterizer draws with the chosen threads.
TEST(GlSurface, TheSoftwareRasterizerDrawsWithTheThreadsChosenForTheWindow) {
    if (rasterizerThreadsRunning() > 0)
        GTEST_SKIP() << "the software rasterizer was started earlier in this process";
    ScopedEnv unset(THREADS, nullptr);
    GlSurface::Options options;
    options.hidden = true;
    options.vsync = false;
    const int chosen = GlSurface::chooseSoftwareThreads(options);
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0)
        GTEST_SKIP() << "no video: " << SDL_GetError();
    std::string error;
    auto surface = GlSurface::create(options, error);
    if (!surface) {
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        GTEST_SKIP() << "no GL surface: " << error;
    }
    const std::string renderer = surface->description();
    const int running = rasterizerThreadsRunning();
    surface.reset();
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    if (renderer.find("llvmpipe") == std::string::npos)
        GTEST_SKIP() << "not the software rasterizer: " << renderer;
    EXPECT_GE(chosen, 1);
    EXPECT_EQ(running, chosen);
}
