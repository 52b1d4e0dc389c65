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

    // Mesa's software rasterizer (llvmpipe: CI, tests and any machine without a GPU) starts one
    // drawing thread per core. Our frames are a few hundred thousand pixels, and split over
    // every core of a big machine the threads spend more processor time waking, taking their
    // tiles and waiting than drawing: two threads draw a 1024 x 768 menu frame for 10-20 %
    // less CPU and still finish it in a few milliseconds. So a window gets a thread per
    // PIXELS_PER_THREAD of its size, at least two, at most the cores. The pixels drawn do not
    // depend on the count. Other drivers ignore the setting.
    static constexpr int PIXELS_PER_THREAD = 400'000;
    static int softwareThreadsFor(int width, int height, unsigned cores);
    // Sets LP_NUM_THREADS for a window of the options' size, unless the environment already
    // has it (a user's or a test's choice stands) or the window is full-screen (its size is
    // known only once it is open; the driver's own count then). The driver reads the setting
    // once, when the first window's context is made, so this must come before that and before
    // other threads may read the environment. Returns the count set, or 0 when none was.
    static int chooseSoftwareThreads(const Options& options);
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
