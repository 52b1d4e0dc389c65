#pragma once
// The SDL window with its OpenGL context: OpenGL ES 3.0 first, a 3.3 core context when the
// driver refuses ES. Creating it may fail (no display, no GL at all); the caller decides what
// to do then.
#include <memory>
#include <string>

struct SDL_Window;

namespace platform::app {

class GlSurface {
public:
    struct Options {
        std::string title = "Glimmerfall 2";
        int width = 1024;
        int height = 768;
        bool fullscreen = false;  // desktop-sized, borderless
        bool hidden = false;      // headless runs
        bool vsync = true;
    };

    // The video subsystem must be initialised. Returns nullptr and fills `error` when neither
    // context can be made.
    static std::unique_ptr<GlSurface> create(const Options& options, std::string& error);
    ~GlSurface();
    GlSurface(const GlSurface&) = delete;
    GlSurface& operator=(const GlSurface&) = delete;

    SDL_Window* window() const { return _window; }
    bool isEs() const { return _es; }
    // "OpenGL ES 3.2 Mesa ... (llvmpipe ...)", for the log.
    const std::string& description() const { return _description; }
    // True when swapping waits for the display's refresh.
    bool hasVsync() const { return _vsync; }

    void windowSize(int& width, int& height) const;
    void drawableSize(int& width, int& height) const;
    void makeCurrent();
    void swap();

private:
    GlSurface() = default;
    SDL_Window* _window = nullptr;
    void* _context = nullptr;
    bool _es = false;
    bool _vsync = false;
    std::string _description;
};

}  // namespace platform::app
