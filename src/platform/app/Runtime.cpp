/*
 * Drives the game one frame at a time: input, enter-frame, clock and render, in that order,
 * between open() and shutdown(). SDL events and scripted input both become InputActions and meet
 * in handle(), so a scripted tap takes the same path as a finger. Phase work runs through
 * guarded(), which passes an exception to the error handler and lets the frame go on. A headless
 * run swaps the device clock for one that counts frames and waits for outstanding jobs before each
 * frame. run() adds pacing and signals; stepFrames() only repeats runFrame().
 */
#include "platform/app/Runtime.h"

#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "platform/app/FrameClock.h"
#include "platform/app/GlSurface.h"
#include "platform/app/KeyCodes.h"
#include "platform/app/QuitSignals.h"
#include "platform/app/RenderHost.h"
#include "platform/app/SdlEventTranslator.h"
#include "platform/app/TextInputEvent.h"
#if GF_DEV_TOOLS
#include "platform/app/StatsDisplay.h"
#endif
#include "platform/audio/AudioEngine.h"
#include "platform/core/Clock.h"
#include "platform/core/Log.h"
#include "platform/core/MainThread.h"
#include "platform/core/OutstandingJobs.h"
#include "platform/core/Workers.h"
#include "platform/device/Lifecycle.h"
#include "platform/device/UncaughtErrors.h"
#include "platform/display/Sprite.h"
#include "platform/display/Stage.h"
#include "platform/display/TouchPhase.h"
#include "platform/net/HttpClient.h"
#include "platform/tween/Juggler.h"
#include "platform/tween/PropertyTweener.h"

namespace platform::app {

namespace {

constexpr const char* TAG = "runtime";
// The step run() gives to headless frames and to the very first frame, and the one stepFrames()
// uses throughout.
constexpr double FRAME_SECONDS = 1.0 / 60.0;
// A stall (a debugger, a slow disk) must not make animations jump by more than this.
constexpr double MAX_PASSED_SECONDS = 0.25;

// The runtime constructed last. It is a plain pointer without ownership; the destructor clears it.
Runtime* g_current = nullptr;

// Injected touches have ids of their own, apart from the mouse's and the fingers'.
constexpr int TAP_TOUCH_ID = 1000;
constexpr int DRAG_TOUCH_ID = 1001;

std::string describe(std::exception_ptr e) {
    try {
        if (e)
            std::rethrow_exception(e);
    } catch (const std::exception& ex) {
        return ex.what();
    } catch (...) {
        return "unknown error";
    }
    return "no error";
}

// Points along a polyline at fraction f of its length.
ScriptPoint along(const std::vector<ScriptPoint>& path, double f) {
    // The path must not be empty, as front() needs a point; scheduleDrag() returns early for an
    // empty one.
    if (path.size() == 1 || f <= 0)
        return path.front();
    if (f >= 1)
        return path.back();
    double total = 0;
    for (std::size_t i = 1; i < path.size(); ++i)
        total += std::hypot(path[i].x - path[i - 1].x, path[i].y - path[i - 1].y);
    if (total <= 0)
        return path.back();
    // Walks the segments, using up the wanted length. For (0,0), (30,0), (30,10) the total is 40;
    // f = 0.875 wants 35, the first segment takes 30, and the remaining 5 of 10 gives t = 0.5, the
    // point (30,5). Repeated points make segments of length zero, which are passed over so that
    // nothing is divided by zero.
    double want = f * total;
    for (std::size_t i = 1; i < path.size(); ++i) {
        double seg = std::hypot(path[i].x - path[i - 1].x, path[i].y - path[i - 1].y);
        if (want <= seg && seg > 0) {
            double t = want / seg;
            return {static_cast<float>(path[i - 1].x + (path[i].x - path[i - 1].x) * t),
                    static_cast<float>(path[i - 1].y + (path[i].y - path[i - 1].y) * t)};
        }
        want -= seg;
    }
    // Rounding can leave a tiny remainder after the last segment; the end point is the answer
    // then.
    return path.back();
}

GlSurface::Options surfaceOptions(const RuntimeConfig& config) {
    GlSurface::Options o;
    o.title = config.title;
    o.width = config.width;
    o.height = config.height;
    o.fullscreen = config.fullscreen;
    o.hidden = config.headless;
    // A headless run is not paced in real time, so its swap must not wait for a display either.
    o.vsync = config.vsync && !config.headless;
    return o;
}

}  // namespace

// 1. Set-up -----------------------------------------------------------------------------------

Runtime::Runtime(RuntimeConfig config) : _config(std::move(config)) {
    // No SDL call is made here; the window, stage and renderer come with open(), so settings and
    // listeners can be given before it.
    _translator = std::make_unique<SdlEventTranslator>();
    _juggler = std::make_shared<tween::Juggler>();
    _errorHandler = [](std::exception_ptr e, FramePhase) {
        try {
            std::rethrow_exception(e);
        } catch (const std::exception& ex) {
            device::UncaughtErrors::report(ex);
        } catch (...) {
            device::UncaughtErrors::reportUnknown();
        }
    };
    g_current = this;
}

Runtime::~Runtime() {
    _render.reset();  // GL objects go while the context lives
    _surface.reset();
    if (_frameClock)
        core::Clock::setDevice(nullptr);
    // Each flag records an SDL_InitSubSystem that succeeded. SDL counts these calls, so quitting
    // one that never started would take it from another user in the process.
    if (_sdlVideo)
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
    if (_opened)
        SDL_QuitSubSystem(SDL_INIT_EVENTS | SDL_INIT_TIMER);
    // A runtime made later may have taken the place already, and it must keep it.
    if (g_current == this)
        g_current = nullptr;
}

Runtime* Runtime::current() {
    return g_current;
}

void Runtime::prepareEnvironment(const RuntimeConfig& config) {
    // The same game without a visible window; a player's build never sets this.
    if (config.headless && !std::getenv("SDL_VIDEODRIVER"))
        SDL_setenv("SDL_VIDEODRIVER", "offscreen", 1);
    // Skipped only when a headless run goes straight to the recording backend and so makes no GL
    // context at all.
    if (!(config.headless && config.recordingOnly))
        GlSurface::chooseSoftwareThreads(surfaceOptions(config));
}

bool Runtime::open() {
    // _ready is set at the very end and _opened as soon as SDL's events run. A failure after that
    // point leaves _opened alone set, so later calls return false without trying again; if SDL
    // itself did not start, both stay false and the next call tries anew.
    if (_ready)
        return true;
    if (_opened)
        return false;  // an earlier attempt failed; lastError() says why
    // Touches and mouse stay apart: each arrives once, as itself.
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    // Android's back button then arrives as a key event, and handleKey() decides whether the
    // system gets it.
    SDL_SetHint(SDL_HINT_ANDROID_TRAP_BACK_BUTTON, "1");
    SDL_SetHint(SDL_HINT_VIDEO_MINIMIZE_ON_FOCUS_LOSS, "0");
    if (SDL_InitSubSystem(SDL_INIT_EVENTS | SDL_INIT_TIMER) != 0) {
        _lastError = std::string("cannot start SDL: ") + SDL_GetError();
        return false;
    }
    _opened = true;

    // Must come before the video subsystem starts, because SDL reads SDL_VIDEODRIVER at that
    // moment.
    prepareEnvironment(_config);
    if (_config.headless) {
        _frameClock = std::make_shared<FrameClock>(
            _config.headlessStartMs.value_or(FrameClock::DEFAULT_START_MS));
        core::Clock::setDevice(_frameClock);
    }

    std::string glError;
    // glError gathers the reason from whichever step fails: video, window or GL backend. The order
    // is fixed, as the backend needs the surface's context to be current.
    if (!(_config.headless && _config.recordingOnly)) {
        if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
            glError = std::string("no video (") + SDL_GetError() + ")";
        } else {
            _sdlVideo = true;
            _surface = GlSurface::create(surfaceOptions(_config), glError);
            if (_surface) {
                _render = RenderHost::createGl(glError);
                // A surface without a GL host is dropped at once. The rest of the class relies on
                // this: a surface that exists means that GL draws into it.
                if (!_render)
                    _surface.reset();
            }
        }
    }
    if (!_render) {
        // A windowed game with nothing to show is an error. A headless one goes on with the
        // recording backend, since its logic can run without pixels.
        if (!_config.headless) {
            _lastError = "cannot open the game window with OpenGL: " + glError;
            return false;
        }
        if (!glError.empty())
            core::Log::warning(TAG, "headless: no OpenGL context (" + glError +
                                        "); drawing into the recording backend, screenshots "
                                        "are not available");
        _render = RenderHost::createRecording();
    } else {
        core::Log::info(TAG, "graphics: " + _surface->description());
    }

    _stage = display::Stage::create(_config.width, _config.height, _config.stageColor);
    // Made here but not yet on the stage; placeOverlay() puts it there while it has children.
    _overlay = display::Sprite::create();
    updateViewport();
    _ready = true;
    return true;
}

// 2. The display framework --------------------------------------------------------------------

void Runtime::start() {
    if (_started)
        return;
    _started = true;
    _suspendRendering = false;
    // Touches queued or held while stopped belong to a moment that is gone.
    if (_stage)
        _stage->resetTouches();
}

// Holds back only the stage's frame, the enter-frame listeners and the juggler. Input, timers,
// property tweens and audio go on in each frame. With suspendRendering, drawing pauses as well,
// unless a screenshot is due.
void Runtime::stop(bool suspendRendering) {
    _started = false;
    _suspendRendering = suspendRendering;
}

// 3. The frame loop ---------------------------------------------------------------------------

template <class F>
void Runtime::guarded(FramePhase phase, F&& f) {
    // Wrap the smallest piece that may fail by itself: whatever stands after the throwing line
    // inside f is skipped, and the caller continues after guarded(). A throwing listener thus
    // costs its own call and not its neighbours'.
    try {
        f();
    } catch (...) {
        reportError(std::current_exception(), phase);
    }
}

void Runtime::reportError(std::exception_ptr error, FramePhase phase) {
    try {
        if (_errorHandler)
            _errorHandler(error, phase);
    } catch (...) {
        // The handler itself failed: the loop must go on all the same.
        core::Log::error(TAG, "the error handler failed: " + describe(std::current_exception()));
    }
}

Runtime::ListenerId Runtime::addEnterFrameListener(std::function<void(double)> listener) {
    // The enter-frame, key, resize and shutdown listeners draw from one counter, so an id is not
    // shared between kinds. It must still go to the remove method of its own kind.
    auto id = _nextListener++;
    _enterFrameListeners.emplace(id, std::move(listener));
    return id;
}

void Runtime::removeEnterFrameListener(ListenerId id) {
    _enterFrameListeners.erase(id);
}

bool Runtime::waitForOutstandingJobs() {
    // A failed wait is final: later frames are refused at once instead of waiting out the limit
    // again, and run() returns 1 because of this text.
    if (!_waitFailure.empty())
        return false;
    if (core::OutstandingJobs::count() == 0)
        return true;
    // A negative limit counts as zero.
    auto limit = std::chrono::duration_cast<std::chrono::milliseconds>(
        std::chrono::duration<double>(std::max(0.0, _config.headlessWaitLimitSeconds)));
    // Transfers move only when driven; their replies are still delivered by the input phase.
    auto left = core::OutstandingJobs::waitIdle(limit, [this] {
        guarded(FramePhase::Input, [] { net::HttpClient::device()->advance(); });
    });
    if (left.empty())
        return true;
    std::string names;
    for (const auto& job : left)
        names += (names.empty() ? "'" : ", '") + job + "'";
    char seconds[32];
    std::snprintf(seconds, sizeof seconds, "%g", _config.headlessWaitLimitSeconds);
    // The frame counter has not moved yet, so the frame that could not start is _frame + 1: after
    // 41 finished frames the message names frame 42.
    _waitFailure = "headless run stopped before frame " + std::to_string(_frame + 1) + ": " +
                   names + " did not finish within " + seconds + " s";
    core::Log::error(TAG, _waitFailure);
    quit();
    return false;
}

void Runtime::runFrame(double passedSeconds) {
    if (_shutDown || !open())
        return;
    // The work that real time would have finished by now is finished (headless only: a window
    // shows the splash meanwhile, and nothing waits on the main thread).
    if (_config.headless && !waitForOutstandingJobs())
        return;
    // Counted before any work, so actions and screenshots scheduled for frame n are met while
    // _frame is n. The first frame is 1, which leaves 0 free to mean the last frame for
    // screenshots.
    ++_frame;
    _lastPassedSeconds = passedSeconds;
    if (_frameClock)
        _frameClock->advanceFrames(1);

    // Input.
    inputPhase();

    // Enter-frame.
    if (_started) {
        guarded(FramePhase::EnterFrame, [&] { _stage->advanceFrame(passedSeconds); });
        // Listeners may remove themselves (or others) while they run.
        std::vector<ListenerId> ids;
        // The ids are copied first because a listener may change the map while it is walked. One
        // removed by an earlier listener is not found any more and is skipped; one added now waits
        // for the next frame.
        for (auto& [id, l] : _enterFrameListeners)
            ids.push_back(id);
        for (auto id : ids) {
            auto it = _enterFrameListeners.find(id);
            if (it == _enterFrameListeners.end())
                continue;
            // A copy, since a listener that removes itself would otherwise destroy the function
            // object while it runs.
            auto listener = it->second;
            guarded(FramePhase::EnterFrame, [&] { listener(passedSeconds); });
        }
    }

    // Clock.
    if (_started)
        guarded(FramePhase::Clock, [&] { _juggler->advanceTime(passedSeconds); });
    // Not tied to _started: property tweens and audio keep moving while the display framework is
    // stopped.
    guarded(FramePhase::Clock, [] { tween::PropertyTweener::shared().update(); });
    guarded(FramePhase::Clock, [] { audio::AudioEngine::shared()->update(); });

    // Render.
    bool last = _quitRequested || (_runLastFrame && _frame >= *_runLastFrame);
    // Whether this is the last frame is judged after input and listeners, so a quit asked for in
    // this very frame still brings the final screenshots.
    guarded(FramePhase::Render, [&] { renderPhase(last); });
}

void Runtime::inputPhase() {
    std::vector<InputAction> actions;
    guarded(FramePhase::Input, [&] {
        if (_surface) {
            int ww = 0, wh = 0, dw = 0, dh = 0;
            // Read afresh in each frame, before the events are translated: window units and
            // drawable pixels may differ, and both can change between frames.
            _surface->windowSize(ww, wh);
            _surface->drawableSize(dw, dh);
            _translator->setSizes(ww, wh, dw, dh);
        }
        SDL_Event e;
        while (SDL_PollEvent(&e))
            _translator->translate(e, actions);
    });
    // Entries are sorted by frame, and those of one frame keep the order they were added in, so a
    // tap's press comes before its release. An entry for a frame already past is taken now. Each
    // is moved out before anything is handled, so handlers may add new ones.
    for (auto it = _pending.begin(); it != _pending.end() && it->first <= _frame;) {
        actions.push_back(std::move(it->second));
        it = _pending.erase(it);
    }
    // Guarded one by one, so a failing handler does not swallow the actions behind it, such as the
    // release of a touch.
    for (const auto& a : actions)
        guarded(FramePhase::Input, [&] { handle(a); });

    // Timers, queued main-thread work and network replies follow the user's input, and all of them
    // come before the enter-frame code of the same frame.
    guarded(FramePhase::Input, [&] { _timers.advanceTo(core::Clock::device().realSeconds()); });
    guarded(FramePhase::Input, [] { core::MainThread::drain(); });
    guarded(FramePhase::Input, [] { net::HttpClient::device()->poll(); });
}

void Runtime::handle(const InputAction& action) {
    // A new alternative of InputAction needs a branch here: the chain has no final else, so
    // without one it compiles and is dropped.
    std::visit(
        [&](const auto& a) {
            using T = std::decay_t<decltype(a)>;
            if constexpr (std::is_same_v<T, TouchAction>) {
                handleTouch(a);
            } else if constexpr (std::is_same_v<T, KeyAction>) {
                handleKey(a);
            } else if constexpr (std::is_same_v<T, TextAction>) {
                handleText(a);
            } else if constexpr (std::is_same_v<T, LifecycleAction>) {
                handleLifecycle(a.event);
            } else if constexpr (std::is_same_v<T, QuitAction>) {
                quit();
            } else if constexpr (std::is_same_v<T, ResizeAction>) {
                updateViewport();
            } else if constexpr (std::is_same_v<T, ClockAction>) {
                // Only a headless run owns its date; a windowed one keeps the device's.
                if (_frameClock)
                    _frameClock->jumpMs(a.ms);
            }
        },
        action);
}

// 4. Input and test driving -------------------------------------------------------------------

void Runtime::handleTouch(const TouchAction& t) {
    // The stage follows one touch at a time: the first finger down until it lifts.
    if (t.phase == TouchAction::Phase::Began) {
        // A second finger is ignored while the first is down. A repeated press of the held id
        // passes.
        if (_heldTouch && *_heldTouch != t.id)
            return;
        _heldTouch = t.id;
    } else if (_heldTouch != t.id) {
        // An empty _heldTouch differs from any id, so moves and releases without a press before
        // them end here too, such as a mouse moving with no button down.
        return;
    }
    // Let go before the stage is checked, so that the next touch can be taken even when there is
    // no stage to tell.
    if (t.phase == TouchAction::Phase::Ended)
        _heldTouch.reset();
    if (!_stage)
        return;
    const auto& vp = _stage->viewport();
    // From drawable pixels to stage units: with a viewport 1600 wide at x 0 and a stage 800 wide,
    // a touch at 400 lands at 200. A viewport without extent passes the value through unscaled.
    double sx = vp.width > 0 ? (t.x - vp.x) * _stage->stageWidth() / vp.width : t.x;
    double sy = vp.height > 0 ? (t.y - vp.y) * _stage->stageHeight() / vp.height : t.y;
    display::TouchPhase phase = t.phase == TouchAction::Phase::Began   ? display::TouchPhase::Began
                                : t.phase == TouchAction::Phase::Moved ? display::TouchPhase::Moved
                                                                       : display::TouchPhase::Ended;
    _stage->injectTouch(phase, sx, sy);
}

void Runtime::inject(InputAction action) {
    // Meant for the next frame even when called from a handler, because the present frame has
    // already collected its actions.
    _pending.emplace(_frame + 1, std::move(action));
}

void Runtime::scheduleTap(std::int64_t frame, float x, float y) {
    _pending.emplace(frame, TouchAction{TAP_TOUCH_ID, TouchAction::Phase::Began, x, y});
    _pending.emplace(frame, TouchAction{TAP_TOUCH_ID, TouchAction::Phase::Ended, x, y});
}

void Runtime::scheduleDrag(std::int64_t frame, const std::vector<ScriptPoint>& path, int frames) {
    if (path.empty())
        return;
    // At least one move is made, and the division below never meets zero.
    frames = std::max(frames, 1);
    _pending.emplace(frame, TouchAction{DRAG_TOUCH_ID, TouchAction::Phase::Began, path.front().x,
                                        path.front().y});
    // With frame 10 and 4 frames the press comes at 10, the moves at 11 to 14 at a quarter, half,
    // three quarters and all of the path, and the release at 14, after the last move.
    for (int k = 1; k <= frames; ++k) {
        auto p = along(path, static_cast<double>(k) / frames);
        _pending.emplace(frame + k,
                         TouchAction{DRAG_TOUCH_ID, TouchAction::Phase::Moved, p.x, p.y});
    }
    _pending.emplace(frame + frames, TouchAction{DRAG_TOUCH_ID, TouchAction::Phase::Ended,
                                                 path.back().x, path.back().y});
}

void Runtime::tap(float x, float y) {
    scheduleTap(_frame + 1, x, y);
}

void Runtime::drag(std::vector<ScriptPoint> path, int frames) {
    scheduleDrag(_frame + 1, path, frames);
}

void Runtime::pressKey(int keyCode) {
    // Press and release fall into the same frame, in this order. The character code is 0; text
    // goes through typeText() instead.
    inject(KeyAction{keyCode, 0, true});
    inject(KeyAction{keyCode, 0, false});
}

void Runtime::sendLifecycle(device::AppEvent event) {
    inject(LifecycleAction{event});
}

void Runtime::setScript(Script script) {
    // Commands are added to what is already pending and replace nothing. Their frames are absolute
    // numbers on the runtime's counter, not counted from this call.
    for (const auto& c : script.commands()) {
        std::int64_t f = c.frame;
        switch (c.kind) {
            case ScriptCommand::Kind::Tap:
                // A tap command must carry at least one point; only the first is used.
                scheduleTap(f, c.points[0].x, c.points[0].y);
                break;
            case ScriptCommand::Kind::Drag:
                scheduleDrag(f, c.points, c.frames);
                break;
            case ScriptCommand::Kind::Key:
                _pending.emplace(f, KeyAction{c.keyCode, 0, true});
                _pending.emplace(f, KeyAction{c.keyCode, 0, false});
                break;
            case ScriptCommand::Kind::FocusLost:
                _pending.emplace(f, LifecycleAction{device::AppEvent::Deactivate});
                break;
            case ScriptCommand::Kind::FocusGained:
                _pending.emplace(f, LifecycleAction{device::AppEvent::Activate});
                break;
            case ScriptCommand::Kind::Background:
                _pending.emplace(f, LifecycleAction{device::AppEvent::Background});
                break;
            case ScriptCommand::Kind::Foreground:
                _pending.emplace(f, LifecycleAction{device::AppEvent::Foreground});
                break;
            case ScriptCommand::Kind::Screenshot:
                // Kept apart from the input actions, because pictures are taken by the render
                // phase once the frame is drawn.
                _screenshots.emplace(f, c.file);
                break;
            case ScriptCommand::Kind::Clock:
                _pending.emplace(f, ClockAction{c.clockMs});
                break;
            case ScriptCommand::Kind::Quit:
                _pending.emplace(f, QuitAction{});
                break;
        }
    }
}

// 5. Keys and lifecycle -----------------------------------------------------------------------

Runtime::ListenerId Runtime::addKeyListener(std::function<void(KeyboardEvent&)> listener) {
    auto id = _nextListener++;
    _keyListeners.emplace(id, std::move(listener));
    return id;
}

void Runtime::removeKeyListener(ListenerId id) {
    _keyListeners.erase(id);
}

TextAction TextAction::of(std::string_view text) {
    TextAction out;
    // One byte of the buffer is left unused. Were TEXT_SIZE 8, six ASCII letters and a three-byte
    // character would start at length 7, where byte 7 is a continuation byte; at 6 the lead byte
    // stops the loop, and the character is left whole for the next piece.
    std::size_t length = std::min(text.size(), TEXT_SIZE - 1);
    // Not in the middle of a character: back off continuation bytes.
    while (length < text.size() && length > 0 &&
           (static_cast<unsigned char>(text[length]) & 0xC0) == 0x80)
        --length;
    std::copy_n(text.data(), length, out.bytes.data());
    return out;
}

void Runtime::typeText(std::string_view text) {
    while (!text.empty()) {
        auto action = TextAction::of(text);
        const auto taken = action.text().size();
        // A piece of no length would leave the text as it is, and the loop would not end.
        if (taken == 0)
            return;
        // All pieces are queued for the same next frame and arrive in the order of the text.
        inject(action);
        text.remove_prefix(taken);
    }
}

void Runtime::handleText(const TextAction& t) {
    // Broadcast like keys: the focused text input takes it.
    TextInputEvent event(std::string(t.text()));
    if (_stage)
        guarded(FramePhase::Input, [&] { _stage->broadcastEvent(event); });
}

void Runtime::handleKey(const KeyAction& k) {
    // One event object goes through all key listeners and then the stage, so any of them can
    // prevent the default that is checked at the end.
    KeyboardEvent event(k.keyCode, k.charCode, k.down);
    std::vector<ListenerId> ids;
    for (auto& [id, l] : _keyListeners)
        ids.push_back(id);
    for (auto id : ids) {
        auto it = _keyListeners.find(id);
        if (it == _keyListeners.end())
            continue;
        auto listener = it->second;
        guarded(FramePhase::Input, [&] { listener(event); });
    }
    // Then the display tree, as the framework passes the native event on.
    if (_stage)
        guarded(FramePhase::Input, [&] { _stage->broadcastEvent(event); });
    if (k.down && k.keyCode == KeyCodes::BACK && !event.isDefaultPrevented()) {
#ifdef __ANDROID__
        // The system's own back action has to be asked for, since open() told SDL to trap the
        // button.
        SDL_AndroidBackButton();
#else
        core::Log::info(TAG, "back key: quitting");
        quit();
#endif
    }
}

device::Lifecycle& Runtime::lifecycle() const {
    // A runtime given its own lifecycle in the config leaves the shared one alone.
    return _config.lifecycle ? *_config.lifecycle : device::Lifecycle::shared();
}

void Runtime::handleLifecycle(device::AppEvent e) {
    auto& l = lifecycle();
    // Scripts and tests may repeat a state; the game hears each change once.
    switch (e) {
        // Focus and background are two separate states, and each event is checked against its own:
        // losing focus says nothing about being off the screen.
        case device::AppEvent::Activate:
            if (l.hasFocus())
                return;
            break;
        case device::AppEvent::Deactivate:
            if (!l.hasFocus())
                return;
            break;
        case device::AppEvent::Background:
            if (l.isInBackground())
                return;
            break;
        case device::AppEvent::Foreground:
            if (!l.isInBackground())
                return;
            break;
    }
    core::Log::debug(TAG, std::string("lifecycle: ") + std::string(device::appEventName(e)));
    // The network client hears of the change before the game does, and a failure there does not
    // keep the event from the game.
    if (e == device::AppEvent::Background || e == device::AppEvent::Foreground)
        guarded(FramePhase::Input, [&] {
            net::HttpClient::device()->setBackground(e == device::AppEvent::Background);
        });
    // Not guarded here: both handle() and shutdown() are called or call this within guarded().
    l.raise(e);
}

// 6. Viewport and stage size ------------------------------------------------------------------

void Runtime::setStageSizer(StageSizer sizer) {
    _stageSizer = std::move(sizer);
    // Takes effect at once on an open runtime. Before that there is no stage, and open() makes the
    // same call later.
    updateViewport();
}

Runtime::ListenerId Runtime::addResizeListener(std::function<void(int, int)> listener) {
    auto id = _nextListener++;
    _resizeListeners.emplace(id, std::move(listener));
    return id;
}

void Runtime::removeResizeListener(ListenerId id) {
    _resizeListeners.erase(id);
}

void Runtime::updateViewport() {
    if (!_stage)
        return;
    // Without a surface the configured size stands in for the drawable one.
    int w = _config.width, h = _config.height;
    if (_surface)
        _surface->drawableSize(w, h);
    // Neither side may reach zero, as a minimised window could report; size ratios worked out from
    // these stay finite.
    w = std::max(w, 1);
    h = std::max(h, 1);
    bool changed = w != _viewportWidth || h != _viewportHeight;
    _viewportWidth = w;
    _viewportHeight = h;
    // Set even when the pixel size is unchanged, because the sizer may be a new one. Only the
    // listeners depend on `changed`.
    _stage->setViewport(display::Rectangle{0, 0, static_cast<double>(w), static_cast<double>(h)});
    StageSize size{static_cast<double>(w), static_cast<double>(h)};
    if (_stageSizer)
        size = _stageSizer(w, h);
    _stage->setStageSize(size.width, size.height);
    if (!changed)
        return;
    std::vector<ListenerId> ids;
    for (auto& [id, l] : _resizeListeners)
        ids.push_back(id);
    for (auto id : ids) {
        auto it = _resizeListeners.find(id);
        if (it == _resizeListeners.end())
            continue;
        auto listener = it->second;
        // Listeners get the size in drawable pixels, not the stage size the sizer chose.
        guarded(FramePhase::Input, [&] { listener(w, h); });
    }
}

// 7. Errors and pictures ----------------------------------------------------------------------

bool Runtime::hasGl() const {
    return _render && _render->hasGl();
}

std::string Runtime::graphicsDescription() const {
    if (_surface)
        return _surface->description();
    return "recording backend (no OpenGL)";
}

void Runtime::requestScreenshot(std::string path, std::int64_t frame) {
    // Frame 0 stands for the last frame of the run. Several pictures may be asked of one frame.
    _screenshots.emplace(frame, std::move(path));
}

bool Runtime::saveScreenshot(const std::string& path, std::string& error) {
    if (!_render) {
        error = "screenshot " + path + ": the runtime is not open";
        return false;
    }
    return _render->saveScreenshot(path, error);
}

void Runtime::takeScreenshot(const std::string& path) {
    std::string error;
    if (saveScreenshot(path, error)) {
        core::Log::info(TAG, "screenshot written to " + path);
        return;
    }
    // Failures are counted and logged, not thrown, so one bad path does not stop the frame or the
    // other pictures.
    ++_failedScreenshots;
    core::Log::error(TAG, error);
}

void Runtime::placeOverlay() {
    bool onStage = _overlay->parent() == _stage.get();
    // An empty overlay is taken off the stage, so the game's display tree holds it only while it
    // shows something.
    if (_overlay->numChildren() == 0) {
        if (onStage)
            _stage->removeChild(_overlay);
        return;
    }
    // Checked in each render phase, since the game may have added children above it in the
    // meantime.
    if (!onStage || _stage->getChildIndex(_overlay.get()) != _stage->numChildren() - 1)
        _stage->addChild(_overlay);  // adding again moves it to the top
}

void Runtime::setShowStats(bool show) {
#if GF_DEV_TOOLS
    if (show == showStats())
        return;
    if (show) {
        _stats = std::make_shared<StatsDisplay>();
        _overlay->addChild(_stats->view());
    } else {
        // Taken out of the overlay first; an overlay left without children then goes off the stage
        // at the next render phase.
        _stats->view()->removeFromParent();
        _stats.reset();
    }
#else
    (void)show;
#endif
}

void Runtime::setFrameRate(int framesPerSecond) {
#if GF_DEV_TOOLS
    // The lower bound keeps 1.0 / _frameRate finite; the upper one is a frame of one millisecond,
    // the finest step SDL_Delay() knows.
    _frameRate = std::clamp(framesPerSecond, 1, 1000);
#else
    (void)framesPerSecond;
#endif
}

void Runtime::renderPhase(bool lastFrame) {
#if GF_DEV_TOOLS
    if (_stats) {
        // Runs before this frame is drawn, so the draw calls shown are those of the frame before.
        _stats->update(_lastPassedSeconds, _render->drawCallsOfLastFrame());
        // Above whatever else the native list holds.
        _overlay->addChild(_stats->view());
    }
#endif
    placeOverlay();
    auto due = _screenshots.equal_range(_frame);
    // A due picture forces a draw even while rendering is suspended, as there would be no fresh
    // pixels to save otherwise.
    bool wantShot = due.first != due.second || (lastFrame && _screenshots.count(0));
    if (!_started && _suspendRendering && !wantShot)
        return;
    _render->render(*_stage);
    // Before the swap: once the buffers are swapped, the content of the back buffer is no longer
    // defined in general.
    for (auto it = due.first; it != due.second; ++it)
        takeScreenshot(it->second);
    if (lastFrame) {
        auto finals = _screenshots.equal_range(0);
        for (auto it = finals.first; it != finals.second; ++it)
            takeScreenshot(it->second);
        _screenshots.erase(0);
    }
    // Only after both loops, because `due` points into this map.
    _screenshots.erase(_frame);
    if (_surface)
        _surface->swap();
}

int Runtime::run(std::optional<int> frames) {
    if (!open())
        return 1;
    _runLastFrame.reset();
    // Counted from the frames already run: after 10 frames, run(5) ends at frame 15.
    if (frames)
        _runLastFrame = _frame + *frames;
    using Clock = std::chrono::steady_clock;
    // With a display that refreshes at 60 Hz the swap paces the loop; otherwise a timer does.
    bool pacedBySwap = false;
    // Only one of the two may pace the loop, or a frame would wait twice, so the swap's wait is
    // turned off where the timer takes over. A display at 59 to 61 Hz counts as 60.
    if (_surface && _surface->hasVsync()) {
        SDL_DisplayMode mode;
        int display = SDL_GetWindowDisplayIndex(_surface->window());
        if (display >= 0 && SDL_GetCurrentDisplayMode(display, &mode) == 0 &&
            mode.refresh_rate >= 59 && mode.refresh_rate <= 61 && _frameRate == 60)
            pacedBySwap = true;
        else
            SDL_GL_SetSwapInterval(0);
    }
    auto last = Clock::now();
    // The signal handler only stores a number; logging and quit() happen here, between frames,
    // where ordinary code may run.
    auto signalled = [this] {
        if (int signal = QuitSignals::received(); signal && !_quitRequested) {
            core::Log::info(TAG, "signal " + std::to_string(signal) + ": quitting");
            quit();
        }
        return _quitRequested;
    };
    while (!signalled() && !_shutDown && !(_runLastFrame && _frame >= *_runLastFrame)) {
        auto frameStart = Clock::now();
        double passed = FRAME_SECONDS;
        if (!_config.headless) {
            // Measured from the start of one frame to the start of the next, so it holds both the
            // work and the wait.
            passed = std::chrono::duration<double>(frameStart - last).count();
            passed = std::clamp(passed, 0.0, MAX_PASSED_SECONDS);
            // `last` was set just before the loop, so the first frame would otherwise measure
            // almost nothing.
            if (_frame == 0)
                passed = FRAME_SECONDS;
        }
        last = frameStart;
        runFrame(passed);
        // A frame rate other than the display's turns the swap's wait off.
        if (pacedBySwap && _frameRate != 60) {
            pacedBySwap = false;
            SDL_GL_SetSwapInterval(0);
        }
        // A minimised window's swap may not wait for anything: the timer paces it then.
        if (!_config.headless && (!pacedBySwap || lifecycle().isInBackground())) {
            // The target counts from the frame's start, so work shortens the wait: at 60 frames a
            // second, 5 ms of work leaves about 11.67 ms, which is cut to a delay of 11.
            auto target = frameStart + std::chrono::duration_cast<Clock::duration>(
                                           std::chrono::duration<double>(1.0 / _frameRate));
            auto now = Clock::now();
            if (now < target)
                SDL_Delay(static_cast<Uint32>(
                    std::chrono::duration_cast<std::chrono::milliseconds>(target - now).count()));
        }
    }
    // A screenshot asked for a frame the run never reached is a failure, not a silence.
    for (const auto& [frame, path] : _screenshots) {
        if (frame == 0 || frame <= _frame)
            continue;
        ++_failedScreenshots;
        core::Log::error(TAG, "screenshot " + path + ": frame " + std::to_string(frame) +
                                  " never came (the run ended at frame " + std::to_string(_frame) +
                                  ")");
    }
    // Dropped once reported, so that a later run() does not count them again.
    std::erase_if(_screenshots, [this](const auto& e) { return e.first > _frame; });
    return _waitFailure.empty() ? 0 : 1;
}

// 8. Shutdown ------------------------------------------------------------------------------------

Runtime::ListenerId Runtime::addShutdownListener(std::function<void()> listener) {
    auto id = _nextListener++;
    _shutdownListeners.emplace(id, std::move(listener));
    return id;
}

void Runtime::shutdown() {
    if (_shutDown)
        return;
    // Set before anything else: runFrame() refuses from here on, and a listener that calls
    // shutdown() again returns at once.
    _shutDown = true;
    if (_ready) {
        // The game hears the same two events as when it leaves the screen, focus first.
        // handleLifecycle() skips one whose state already holds.
        guarded(FramePhase::Input, [&] { handleLifecycle(device::AppEvent::Deactivate); });
        guarded(FramePhase::Input, [&] { handleLifecycle(device::AppEvent::Background); });
    }
    core::Workers::stopAll();
    guarded(FramePhase::Input, [] { audio::AudioEngine::shared()->shutdown(); });
    // Moved out first, so a listener that registers another does not change the map being walked;
    // the newcomer is not called.
    auto listeners = std::move(_shutdownListeners);
    _shutdownListeners.clear();
    for (auto& [id, listener] : listeners)
        guarded(FramePhase::Input, [&] { listener(); });
    // Last, since the listeners may still have queued work that no later frame would drain.
    core::MainThread::clear();
}

void Runtime::stepFrames(int n) {
    // Neither paced nor watching for signals. A quit request ends it before the next frame.
    for (int i = 0; i < n && !_quitRequested; ++i)
        runFrame(FRAME_SECONDS);
}

}  // namespace platform::app
