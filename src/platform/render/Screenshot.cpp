/*
 * Reads single pixels from the RGBA buffer and writes the whole of it as a PNG through SDL_image;
 * both check the buffer's size, since the public fields can disagree.
 */
#include "platform/render/Screenshot.h"

#include <SDL.h>
#include <SDL_image.h>

namespace platform::render {

std::uint32_t Screenshot::pixel(int x, int y) const {
    if (x < 0 || y < 0 || x >= width || y >= height)
        return 0;
    // At width 10, pixel (3, 2) starts at byte (2 * 10 + 3) * 4 = 92.
    std::size_t i = (static_cast<std::size_t>(y) * width + x) * 4;
    if (i + 3 >= rgba.size())
        return 0;
    return (std::uint32_t(rgba[i]) << 24) | (std::uint32_t(rgba[i + 1]) << 16) |
           (std::uint32_t(rgba[i + 2]) << 8) | rgba[i + 3];
}

bool Screenshot::savePng(const std::string& path, std::string* error) const {
    if (width <= 0 || height <= 0 || rgba.size() < static_cast<std::size_t>(width) * height * 4) {
        if (error)
            *error = "empty screenshot";
        return false;
    }
    // The surface borrows rgba's bytes without copying, so they must stay in place until it is
    // freed.
    SDL_Surface* surface =
        SDL_CreateRGBSurfaceWithFormatFrom(const_cast<std::uint8_t*>(rgba.data()), width, height,
                                           32, width * 4, SDL_PIXELFORMAT_RGBA32);
    if (!surface) {
        if (error)
            *error = SDL_GetError();
        return false;
    }
    int rc = IMG_SavePNG(surface, path.c_str());
    SDL_FreeSurface(surface);
    if (rc != 0) {
        if (error)
            *error = std::string("could not write '") + path + "': " + IMG_GetError();
        return false;
    }
    return true;
}

}  // namespace platform::render
