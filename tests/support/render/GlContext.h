#pragma once
// An offscreen window with a GL ES 3.0 context, or a GL 3.3 core one when ES is unavailable, for
// tests that draw with the GL backend. When neither can be made, ok() is false and why() says
// why, so the test can skip.
#include <SDL.h>

#include <string>

namespace support::render {

class GlContext {
public:
    GlContext(int w, int h);
    ~GlContext();
    GlContext(const GlContext&) = delete;
    GlContext& operator=(const GlContext&) = delete;
    bool ok() const { return _context != nullptr; }
    const std::string& why() const { return _why; }

private:
    bool _sdl = false;
    SDL_Window* _window = nullptr;
    SDL_GLContext _context = nullptr;
    std::string _why;
};

}  // namespace support::render
