/*
 * Brings up SDL video, then tries each GL profile in turn until a hidden window gets a context.
 * The constructor does not throw on failure but leaves the context null and the reason in _why.
 */
#include "support/render/GlContext.h"

#include <cstdlib>

namespace support::render {

GlContext::GlContext(int w, int h) {
    // A driver already chosen in the environment wins; SDL reads the variable during
    // initialisation, so it must be set first.
    if (!std::getenv("SDL_VIDEODRIVER"))
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        _why = std::string("SDL video: ") + SDL_GetError();
        return;
    }
    _sdl = true;
    struct Profile {
        int mask, major, minor;
    };
    for (Profile p : {Profile{SDL_GL_CONTEXT_PROFILE_ES, 3, 0},
                      Profile{SDL_GL_CONTEXT_PROFILE_CORE, 3, 3}}) {
        // SDL applies these attributes when it creates a window, so each profile needs a fresh
        // one.
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, p.mask);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, p.major);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, p.minor);
        _window =
            SDL_CreateWindow("render test", 0, 0, w, h, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
        if (!_window)
            continue;
        _context = SDL_GL_CreateContext(_window);
        if (_context)
            break;
        SDL_DestroyWindow(_window);
        _window = nullptr;
    }
    if (!_context)
        _why = std::string("no GL ES 3.0 or GL 3.3 context: ") + SDL_GetError();
}

GlContext::~GlContext() {
    // Released in reverse order of creation, and just what the constructor got as far as making.
    if (_context)
        SDL_GL_DeleteContext(_context);
    if (_window)
        SDL_DestroyWindow(_window);
    if (_sdl)
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

}  // namespace support::render
