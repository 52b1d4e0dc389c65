/*
 * Saves a 3 x 2 RGBA picture as a PNG and loads it back through SDL_image to compare the width and
 * one colour byte. An empty picture and a path in a folder that does not exist must both make the
 * save fail.
 */
#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_image.h>
#include <unistd.h>

#include <filesystem>

#include "platform/render/Screenshot.h"

using platform::render::Screenshot;

TEST(Screenshot, WritesAPngThatReadsBack) {
    Screenshot shot;
    shot.width = 3;
    shot.height = 2;
    shot.rgba = {255, 0, 0, 255, 0, 255, 0, 255, 0, 0, 255, 255,
                 1,   2, 3, 255, 4, 5,   6, 255, 7, 8, 9,   255};
    EXPECT_EQ(shot.pixel(1, 0), 0x00FF00FFu);
    // Coordinates past the picture read as 0 instead of reaching beyond rgba.
    EXPECT_EQ(shot.pixel(5, 5), 0u);
    auto dir = std::filesystem::temp_directory_path() / ("gf_shot_" + std::to_string(getpid()));
    std::filesystem::create_directories(dir);
    auto path = (dir / "shot.png").string();
    std::string err;
    ASSERT_TRUE(shot.savePng(path, &err)) << err;
    SDL_Surface* loaded = IMG_Load(path.c_str());
    ASSERT_NE(loaded, nullptr) << IMG_GetError();
    // The loader picks a format to suit the file; RGBA32 fixes the byte order to R, G, B, A for
    // the index below.
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
    ASSERT_NE(rgba, nullptr);
    auto* px = static_cast<std::uint8_t*>(rgba->pixels);
    EXPECT_EQ(rgba->w, 3);
    EXPECT_EQ(px[rgba->pitch + 4 * 2], 7);  // row 1, pixel 2, red
    SDL_FreeSurface(rgba);
    SDL_FreeSurface(loaded);
    std::filesystem::remove_all(dir);

    EXPECT_FALSE(Screenshot{}.savePng(path, &err));
    EXPECT_FALSE(shot.savePng("/nonexistent-dir/x/y.png", &err));
    EXPECT_FALSE(err.empty());
}
