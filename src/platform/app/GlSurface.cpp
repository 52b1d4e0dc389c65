/*
 * Opens an SDL window with a GL context by walking a short list of context kinds and keeping the
 * first that works. create() passes the window and context to the object it returns, whose
 * destructor releases them, and the remaining instance methods forward to SDL with those stored
 * handles. chooseSoftwareThreads() stands apart: it acts only through an environment variable, so
 * it has to run before create() to have an effect.
 */
#include "platform/app/GlSurface.h"

#include <SDL.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <thread>

namespace platform::app {

namespace {

using GetStringFn = const unsigned char* (*)(unsigned int);
constexpr unsigned int GL_VENDOR_ENUM = 0x1F00;
constexpr unsigned int GL_RENDERER_ENUM = 0x1F01;
constexpr unsigned int GL_VERSION_ENUM = 0x1F02;
constexpr const char* SOFTWARE_THREADS_VARIABLE = "LP_NUM_THREADS";

struct Attempt {
    const char* name;
    int profile;
    int major;
    int minor;
    bool es;
};

// The order is the preference: create() stops at the first entry that yields both a window and a
// context.
constexpr Attempt ATTEMPTS[] = {
    {"OpenGL ES 3.0", SDL_GL_CONTEXT_PROFILE_ES, 3, 0, true},
    {"OpenGL 3.3 core", SDL_GL_CONTEXT_PROFILE_CORE, 3, 3, false},
};

}  // namespace

// Divides the pixel count by PIXELS_PER_THREAD, rounding up. 1920 x 1080 is 2,073,600 pixels,
// which gives 6 threads, or 4 on a four-core machine; 1024 x 768 gives 2.
int GlSurface::softwareThreadsFor(int width, int height, unsigned cores) {
    // Widened before multiplying, so large sizes cannot overflow int. A negative side counts as 0
    // and ends at the minimum of two.
    const long long pixels =
        static_cast<long long>(std::max(width, 0)) * static_cast<long long>(std::max(height, 0));
    const long long wanted =
        std::max<long long>(2, (pixels + PIXELS_PER_THREAD - 1) / PIXELS_PER_THREAD);
    if (cores == 0)  // unknown: as few as still keep a second thread
        return 2;
    // The core count is applied last, so a single core gives 1 despite the minimum above.
    return static_cast<int>(std::min<long long>(wanted, cores));
}

int GlSurface::chooseSoftwareThreads(const Options& options) {
    // Only the variable's presence is tested, so even an empty value counts as the user's choice.
    if (options.fullscreen || std::getenv(SOFTWARE_THREADS_VARIABLE))
        return 0;
    const int threads =
        softwareThreadsFor(options.width, options.height, std::thread::hardware_concurrency());
    ::setenv(SOFTWARE_THREADS_VARIABLE, std::to_string(threads).c_str(), 0);
    return threads;
}

std::unique_ptr<GlSurface> GlSurface::create(const Options& options, std::string& error) {
    std::unique_ptr<GlSurface> s(new GlSurface());
    std::string failures;
    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    if (options.fullscreen)
        flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    if (options.hidden)
        flags |= SDL_WINDOW_HIDDEN;
    for (const Attempt& a : ATTEMPTS) {
        // SDL keeps these attributes globally, so without the reset one attempt's settings could
        // carry over into the next.
        SDL_GL_ResetAttributes();
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, a.profile);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, a.major);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, a.minor);
        SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
        SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
        SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
        SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
        SDL_GL_SetAttribute(SDL_GL_ALPHA_SIZE, 8);
        // Nothing is drawn with depth or stencil. Without those buffers a software rasterizer
        // drops the earlier work on every tile that a later opaque draw covers, and fills
        // window-aligned rectangles on its fast path.
        SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 0);
        SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 0);
        // The window's pixel format follows the attributes, so each attempt needs its own.
        SDL_Window* w =
            SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                             options.width, options.height, flags);
        if (!w) {
            failures += std::string(a.name) + ": no window (" + SDL_GetError() + "); ";
            continue;
        }
        SDL_GLContext c = SDL_GL_CreateContext(w);
        if (!c) {
            failures += std::string(a.name) + ": " + SDL_GetError() + "; ";
            // The surface does not own this window yet, so it has to be destroyed here before the
            // next attempt opens another.
            SDL_DestroyWindow(w);
            continue;
        }
        s->_window = w;
        s->_context = c;
        s->_es = a.es;
        SDL_GL_MakeCurrent(w, c);
        // The swap interval applies to the current context, hence after SDL_GL_MakeCurrent. _vsync
        // becomes true only when vsync was asked for and SDL accepted it.
        s->_vsync = options.vsync && SDL_GL_SetSwapInterval(1) == 0;
        if (!options.vsync)
            SDL_GL_SetSwapInterval(0);
        // Looked up at run time through SDL. The strings can be read only while the context is
        // current; a null one is shown as "?".
        auto getString = reinterpret_cast<GetStringFn>(SDL_GL_GetProcAddress("glGetString"));
        if (getString) {
            auto text = [&](unsigned int e) {
                const unsigned char* t = getString(e);
                return t ? std::string(reinterpret_cast<const char*>(t)) : std::string("?");
            };
            s->_description = text(GL_VERSION_ENUM) + " (" + text(GL_RENDERER_ENUM) + ", " +
                              text(GL_VENDOR_ENUM) + ")";
        } else {
            s->_description = a.name;
        }
        return s;
    }
    error = failures.empty() ? std::string("no OpenGL context") : failures;
    return nullptr;
}

GlSurface::~GlSurface() {
    // The context goes before the window it was made for. Both are null when create() found no
    // working attempt.
    if (_context)
        SDL_GL_DeleteContext(static_cast<SDL_GLContext>(_context));
    if (_window)
        SDL_DestroyWindow(_window);
}

void GlSurface::windowSize(int& width, int& height) const {
    SDL_GetWindowSize(_window, &width, &height);
}

// In pixels, which can exceed windowSize() on a high-DPI display because the window allows it.
void GlSurface::drawableSize(int& width, int& height) const {
    SDL_GL_GetDrawableSize(_window, &width, &height);
}

void GlSurface::makeCurrent() {
    SDL_GL_MakeCurrent(_window, static_cast<SDL_GLContext>(_context));
}

void GlSurface::swap() {
    SDL_GL_SwapWindow(_window);
}

}  // namespace platform::app
