#pragma once
// The application runtime: what a phone's display framework gives the game. One window with its
// GL context, the stage of the display tree, the main animation clock, and the frame loop.
//
// Sections: 1. set-up  2. the display framework  3. the frame loop  4. input and test driving
//           5. keys and lifecycle  6. viewport and stage size  7. errors and pictures
//           8. shutdown
//
// Every frame runs, in this fixed order:
//   input:       SDL events (touches, keys, lifecycle), scripted and injected input, runtime
//                timers, MainThread::drain(), the HTTP poll
//   enter-frame: Stage::advanceFrame (touch dispatch, then "enterFrame"), enter-frame listeners
//   clock:       the main Juggler, then the property tween engine and the audio notices
//   render:      the painter draws the stage; the window is swapped
// Exactly one enter-frame per displayed frame. Anything a phase throws goes to the error
// handler and the frame goes on with the next phase.
//
// Headless runs (offscreen GL) step frames of exactly 1/60 s and install a device clock that
// moves with them; with no GL at all they draw into a recording backend. Before each headless
// frame the runtime waits for the background work already started (core::OutstandingJobs:
// asset decodes, library loads, HTTP transfers), so a run gives the same frames however busy
// the machine is; a job that outlasts the wait limit stops the run with its name.
#include <cstdint>
#include <exception>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/app/InputAction.h"
#include "platform/app/KeyboardEvent.h"
#include "platform/app/RuntimeTimers.h"
#include "platform/app/Script.h"

namespace platform::display {
class Stage;
class Sprite;
}  // namespace platform::display
namespace platform::tween {
class Juggler;
}
namespace platform::device {
class Lifecycle;
enum class AppEvent;
}  // namespace platform::device

namespace platform::app {

class FrameClock;
class GlSurface;
class RenderHost;
class SdlEventTranslator;
class StatsDisplay;

struct RuntimeConfig {
    std::string title = "Glimmerfall 2";
    int width = 1024;  // window pixels (the viewport in headless runs)
    int height = 768;
    bool fullscreen = false;
    bool headless = false;
    // Headless only: skip GL and draw into the recording backend (fast tests).
    bool recordingOnly = false;
    bool vsync = true;
    std::uint32_t stageColor = 0x000000;
    // Where focus and background events go (non-owning); null: device::Lifecycle::shared().
    device::Lifecycle* lifecycle = nullptr;
    // Headless only: the longest wall-clock wait for outstanding background work before a
    // frame; past it the run stops (see waitFailure()).
    double headlessWaitLimitSeconds = 120;
    // Headless only: the device date at frame 0 (ms since 1970, UTC); null: a fixed default.
    std::optional<std::int64_t> headlessStartMs;
};

enum class FramePhase { Input, EnterFrame, Clock, Render };
constexpr std::string_view framePhaseName(FramePhase p) {
    switch (p) {
        case FramePhase::Input:
            return "input";
        case FramePhase::EnterFrame:
            return "enter-frame";
        case FramePhase::Clock:
            return "clock";
        case FramePhase::Render:
            return "render";
    }
    return "?";
}

class Runtime {
public:
    using ListenerId = std::uint64_t;
    using ErrorHandler = std::function<void(std::exception_ptr error, FramePhase phase)>;
    // Stage size in stage units for a viewport in pixels.
    struct StageSize {
        double width;
        double height;
    };
    using StageSizer = std::function<StageSize(int viewportWidth, int viewportHeight)>;

    // 1. Set-up -------------------------------------------------------------------------------
    explicit Runtime(RuntimeConfig config);
    ~Runtime();
    Runtime(const Runtime&) = delete;
    Runtime& operator=(const Runtime&) = delete;

    // Opens the window and the GL context and builds the stage. A visible window that cannot
    // be made is a failure (false, see lastError()); a headless run always succeeds, falling
    // back to the recording backend.
    bool open();
    // What the process environment must hold before the window opens: the offscreen video
    // driver of a headless run and the software rasterizer's thread count (see GlSurface).
    // Call it before starting threads that may read the environment; open() calls it too, and
    // what is already set is kept.
    static void prepareEnvironment(const RuntimeConfig& config);
    const std::string& lastError() const { return _lastError; }
    const RuntimeConfig& config() const { return _config; }
    bool isHeadless() const { return _config.headless; }
    // The runtime of this process while one exists (non-owning).
    static Runtime* current();

    // 2. The display framework -----------------------------------------------------------------
    const std::shared_ptr<display::Stage>& stage() const { return _stage; }
    // The native display list: drawn over everything on the stage (the launch splash lives
    // here). While it holds anything it is kept the stage's topmost child; empty, it leaves the
    // stage.
    const std::shared_ptr<display::Sprite>& nativeOverlay() const { return _overlay; }
    // The main animation clock.
    tween::Juggler& juggler() { return *_juggler; }
    const std::shared_ptr<tween::Juggler>& sharedJuggler() const { return _juggler; }
    // Starts the display framework: enter-frame, the main clock and rendering run.
    void start();
    // Stops enter-frame and the main clock; with `suspendRendering` nothing is drawn either
    // (the last picture stays). Input, runtime timers and the property tween engine go on.
    void stop(bool suspendRendering = true);
    bool isStarted() const { return _started; }
    // The native stage's drawing quality ("low", "medium", "high", "best"). Recorded: the GL
    // painter draws the same at every quality.
    void setStageQuality(std::string quality) { _stageQuality = std::move(quality); }
    const std::string& stageQuality() const { return _stageQuality; }
    // Developer builds: the statistics display (frame rate, memory, draw calls) over
    // everything on the native display list. A player's build shows none.
    void setShowStats(bool show);
    bool showStats() const { return _stats != nullptr; }
    StatsDisplay* statsDisplay() const { return _stats.get(); }
    // Developer builds: the frames a second a window is paced at (60 in a player's build,
    // where this changes nothing). Headless frames stay 1/60 s whatever the rate.
    void setFrameRate(int framesPerSecond);
    int frameRate() const { return _frameRate; }

    // 3. The frame loop ------------------------------------------------------------------------
    // Runs frames until quit(), a quit signal (QuitSignals) or, when given, `frames` frames have
    // run; paced at 60 per second in a window, as fast as possible headless. Returns the
    // process exit code: 0, or 1 when a headless run stopped waiting for background work.
    int run(std::optional<int> frames = std::nullopt);
    // Headless stepping: exactly `n` frames of 1/60 s each.
    void stepFrames(int n);
    // One frame with `passedSeconds` given to the stage and the clock.
    void runFrame(double passedSeconds);
    // Frames run so far (the first frame is frame 1).
    std::int64_t frameCount() const { return _frame; }
    // Why a headless run stopped waiting for background work (names the jobs); empty while it
    // has not. No frame runs after it.
    const std::string& waitFailure() const { return _waitFailure; }
    void quit() { _quitRequested = true; }
    bool quitRequested() const { return _quitRequested; }
    // Called with the frame's passed seconds after the stage's "enterFrame".
    ListenerId addEnterFrameListener(std::function<void(double passedSeconds)> listener);
    void removeEnterFrameListener(ListenerId id);
    // Plain real-time timers, independent of start()/stop().
    RuntimeTimers& timers() { return _timers; }

    // 4. Input and test driving (window pixels, as a screenshot shows them) -------------------
    // Press and release at one point in the next frame.
    void tap(float x, float y);
    // Press at the first point in the next frame, move along the path over `frames` frames,
    // release at the last point.
    void drag(std::vector<ScriptPoint> path, int frames);
    void pressKey(int keyCode);
    // Typed text, delivered in the next frame as SDL's text events are.
    void typeText(std::string_view text);
    void sendLifecycle(device::AppEvent event);
    // Any action, delivered in the input phase of the next frame.
    void inject(InputAction action);
    // Scripted input: each command runs in the input phase of its frame (frame numbers as
    // frameCount()); screenshot commands write after that frame is drawn; quit stops after it.
    void setScript(Script script);

    // 5. Keys and lifecycle --------------------------------------------------------------------
    // Key presses and releases. An unprevented back key press quits (on a phone: leaves).
    ListenerId addKeyListener(std::function<void(KeyboardEvent&)> listener);
    void removeKeyListener(ListenerId id);
    // The service that the window's focus and background changes are raised on (each change
    // once); the game listens there and defers calls with callWhenActive.
    // The configured one, else the shared service (taken afresh: a reset of the services may
    // have made it anew).
    device::Lifecycle& lifecycle() const;

    // 6. Viewport and stage size ---------------------------------------------------------------
    // Render-surface pixels (drawable size).
    int viewportWidth() const { return _viewportWidth; }
    int viewportHeight() const { return _viewportHeight; }
    // Decides the stage size for a viewport (default: one stage unit per pixel). Applied now and
    // on every resize.
    void setStageSizer(StageSizer sizer);
    ListenerId addResizeListener(
        std::function<void(int viewportWidth, int viewportHeight)> listener);
    void removeResizeListener(ListenerId id);

    // 7. Errors and pictures -------------------------------------------------------------------
    // What happens to an error thrown inside a frame (default: device::UncaughtErrors).
    void setErrorHandler(ErrorHandler handler) { _errorHandler = std::move(handler); }
    // True when the stage is drawn with GL; false with the recording backend.
    bool hasGl() const;
    std::string graphicsDescription() const;
    // Writes the last drawn frame as PNG. False with `error` when it cannot (no GL, I/O).
    bool saveScreenshot(const std::string& path, std::string& error);
    // Take a screenshot after frame `frame` is drawn (0: after the last frame of run()).
    void requestScreenshot(std::string path, std::int64_t frame = 0);
    // Screenshots that failed, for the exit code of headless runs.
    int failedScreenshots() const { return _failedScreenshots; }
    RenderHost& renderHost() { return *_render; }

    // 8. Shutdown ------------------------------------------------------------------------------
    // Ends the game in one order, once:
    //   1. the application leaves the screen as on a phone: focus lost, then background (the
    //      game flushes its save there);
    //   2. every background worker stops taking work and is joined (core::Workers: asset
    //      decoding, zip loading), then the audio device goes with its thread;
    //   3. the shutdown listeners run, in the order added (the game takes itself apart);
    //   4. the main-thread queue is emptied.
    // The destructor then lets go of GL, the window and SDL. No frame runs afterwards.
    void shutdown();
    bool isShutDown() const { return _shutDown; }
    ListenerId addShutdownListener(std::function<void()> listener);

private:
    bool waitForOutstandingJobs();
    void inputPhase();
    void handle(const InputAction& action);
    void handleTouch(const TouchAction& t);
    void scheduleTap(std::int64_t frame, float x, float y);
    void scheduleDrag(std::int64_t frame, const std::vector<ScriptPoint>& path, int frames);
    void handleKey(const KeyAction& k);
    void handleText(const TextAction& t);
    void handleLifecycle(device::AppEvent e);
    void updateViewport();
    void renderPhase(bool lastFrame);
    void placeOverlay();
    void takeScreenshot(const std::string& path);
    template <class F>
    void guarded(FramePhase phase, F&& f);
    void reportError(std::exception_ptr error, FramePhase phase);

    RuntimeConfig _config;
    std::string _lastError;
    bool _opened = false;  // SDL is initialised
    bool _ready = false;   // open() succeeded
    bool _sdlVideo = false;
    std::unique_ptr<GlSurface> _surface;
    std::unique_ptr<RenderHost> _render;
    std::unique_ptr<SdlEventTranslator> _translator;
    std::shared_ptr<FrameClock> _frameClock;
    std::shared_ptr<display::Stage> _stage;
    std::shared_ptr<display::Sprite> _overlay;
    std::shared_ptr<tween::Juggler> _juggler;
    RuntimeTimers _timers;
    ErrorHandler _errorHandler;

    bool _started = true;
    std::string _stageQuality = "high";
    // Shared, so that a player's build (which never makes one) holds none of its code.
    std::shared_ptr<StatsDisplay> _stats;
    int _frameRate = 60;
    double _lastPassedSeconds = 0;
    bool _suspendRendering = false;
    bool _quitRequested = false;
    std::int64_t _frame = 0;
    std::optional<std::int64_t> _runLastFrame;
    std::string _waitFailure;

    int _viewportWidth = 0;
    int _viewportHeight = 0;
    StageSizer _stageSizer;

    std::optional<int> _heldTouch;  // the one touch the stage follows
    // Injected and scripted input, by the frame it is due in.
    std::multimap<std::int64_t, InputAction> _pending;
    std::multimap<std::int64_t, std::string> _screenshots;  // frame 0: the last frame
    int _failedScreenshots = 0;

    ListenerId _nextListener = 1;
    std::map<ListenerId, std::function<void(double)>> _enterFrameListeners;
    std::map<ListenerId, std::function<void(KeyboardEvent&)>> _keyListeners;
    std::map<ListenerId, std::function<void(int, int)>> _resizeListeners;
    std::map<ListenerId, std::function<void()>> _shutdownListeners;
    bool _shutDown = false;
};

}  // namespace platform::app
