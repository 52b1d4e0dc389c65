/*
 * Drives a complete Runtime without a visible window, mostly on a backend that records frames
 * instead of drawing them, and checks what a frame does and in which order. A typical test builds
 * a config, opens the runtime, hooks listeners that fill a local log, injects taps, keys, SDL
 * events or script commands, steps some frames and compares the log. Injected input waits for the
 * next frame, so its effects are expected after stepFrames or run. The main-thread queue, log
 * sink, uncaught-error handler, outstanding jobs and device clock are process-wide, so what one
 * test leaves in them can reach the next.
 */
#include <SDL.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <nlohmann/json.hpp>
#include <stdexcept>

#include "platform/app/KeyCodes.h"
#include "platform/app/RenderHost.h"
#include "platform/app/Runtime.h"
#include "platform/assets/AssetManager.h"
#include "platform/assets/DecodeWorker.h"
#include "platform/assets/PictureDecoder.h"
#include "platform/core/Clock.h"
#include "platform/core/Log.h"
#include "platform/core/MainThread.h"
#include "platform/core/OutstandingJobs.h"
#include "platform/device/Lifecycle.h"
#include "platform/device/UncaughtErrors.h"
#include "platform/display/EnterFrameEvent.h"
#include "platform/display/Sprite.h"
#include "platform/display/Stage.h"
#include "platform/display/TouchEvent.h"
#include "platform/tween/Juggler.h"
#include "support/app/TempDir.h"
#include "support/app/TestRuntime.h"

#include <chrono>
#include <fstream>
#include <iterator>
#include <thread>

using namespace platform;
using namespace platform::app;

namespace {

// Sizes are in pixels; stage units equal something else once a test installs its own stage sizer.
// With recordingOnly set, open succeeds without OpenGL and hasGl stays false, so these tests need
// no display.
RuntimeConfig recording(int w = 400, int h = 300) {
    RuntimeConfig c;
    c.headless = true;
    c.recordingOnly = true;
    c.width = w;
    c.height = h;
    return c;
}

// Records each advance of the clock it sits on.
class Probe : public tween::Animatable {
public:
    // The callback runs inside advanceTime, so an exception it throws passes straight into the
    // juggler; the error-handler test uses this to make the clock phase fail.
    explicit Probe(std::function<void()> f) : _f(std::move(f)) {}
    void advanceTime(double) override { _f(); }

private:
    std::function<void()> _f;
};

// The two vectors run in parallel: phases[i] and points[i] belong to the same touch. An event that
// carries several touches adds several entries.
struct TouchLog {
    std::vector<display::TouchPhase> phases;
    std::vector<display::Point> points;
};

// The listener keeps a reference to the log, so the log must outlive any frame that dispatches
// touches. It also means that assigning an empty TouchLog to the same object clears it without
// listening again.
void listenTouches(display::Stage& stage, TouchLog& log) {
    stage.addEventListener(display::Event::TOUCH, [&log](display::Event& e) {
        auto& te = static_cast<display::TouchEvent&>(e);
        for (const auto& t : te.touches()) {
            log.phases.push_back(t.phase());
            log.points.push_back({t.globalX(), t.globalY()});
        }
    });
}

}  // namespace

TEST(Runtime, HeadlessSteppingRunsExactlyNFramesInTheFixedPhaseOrder) {
    // Tasks left over from an earlier test would otherwise run in this runtime's first input
    // phase.
    core::MainThread::clear();
    Runtime rt(recording());
    ASSERT_TRUE(rt.open());
    EXPECT_FALSE(rt.hasGl());
    std::vector<std::string> log;
    // The count of rendered frames serves as a time stamp. It still reads 0 during the whole of
    // the first frame up to rendering, so "input@0", "enter@0" and "clock@0" together prove that
    // rendering comes last.
    auto rendered = [&] { return rt.renderHost().framesRendered(); };
    // Input: a main-thread task that posts itself again for the next frame.
    std::function<void()> input = [&] {
        // A task posted while the queue is being worked off must wait for the next frame. If it
        // ran in the same pass, this self-posting task would keep the first frame from ever
        // ending.
        log.push_back("input@" + std::to_string(rendered()));
        core::MainThread::post(input);
    };
    core::MainThread::post(input);
    int enterFrames = 0;
    double passed = 0;
    rt.stage()->addEventListener(display::Event::ENTER_FRAME, [&](display::Event& e) {
        ++enterFrames;
        passed += static_cast<display::EnterFrameEvent&>(e).passedTime();
        log.push_back("enter@" + std::to_string(rendered()));
    });
    // The probe sits on the runtime's own juggler, so it shows when the clock phase happens
    // relative to the enter-frame event.
    rt.juggler().add(
        std::make_shared<Probe>([&] { log.push_back("clock@" + std::to_string(rendered())); }));

    rt.stepFrames(3);
    // The third run of the task has queued a fourth. It refers to locals of this test, so it has
    // to go before they do.
    core::MainThread::clear();

    EXPECT_EQ(enterFrames, 3);
    // Headless frames take a fixed step rather than measured time: 3 frames of 1/60 s make 0.05 s.
    EXPECT_NEAR(passed, 3.0 / 60.0, 1e-9);
    EXPECT_EQ(rt.frameCount(), 3);
    EXPECT_EQ(rendered(), 3);
    EXPECT_EQ(log, (std::vector<std::string>{"input@0", "enter@0", "clock@0", "input@1", "enter@1",
                                             "clock@1", "input@2", "enter@2", "clock@2"}));
}

TEST(Runtime, InjectedTapAndDragReachATouchListenerInStageUnits) {
    Runtime rt(recording(400, 300));
    ASSERT_TRUE(rt.open());
    // Half as many stage units as pixels.
    rt.setStageSizer([](int w, int h) { return Runtime::StageSize{w / 2.0, h / 2.0}; });
    // The new sizer applies at once, without a frame in between: 400 pixels / 2 = 200 units.
    EXPECT_DOUBLE_EQ(rt.stage()->stageWidth(), 200);
    TouchLog log;
    listenTouches(*rt.stage(), log);

    rt.tap(100, 50);
    EXPECT_TRUE(log.phases.empty());  // not before the next frame
    rt.stepFrames(1);
    // A tap puts its press and its release into the same frame, so one step yields two entries.
    ASSERT_EQ(log.phases.size(), 2u);
    EXPECT_EQ(log.phases[0], display::TouchPhase::Began);
    EXPECT_EQ(log.phases[1], display::TouchPhase::Ended);
    // Pixel (100, 50) at half a unit per pixel is (50, 25) on the stage.
    EXPECT_DOUBLE_EQ(log.points[0].x, 50);
    EXPECT_DOUBLE_EQ(log.points[0].y, 25);

    log = {};
    // The path is 40 + 40 = 80 pixels long, so 4 frames move 20 pixels each: (0, 0), (20, 0), (40,
    // 0), (40, 20), (40, 40). The press takes a frame of its own at the start, which is why 1 + 4
    // frames are stepped.
    rt.drag({{0, 0}, {40, 0}, {40, 40}}, 4);
    rt.stepFrames(1);
    EXPECT_EQ(log.phases, (std::vector<display::TouchPhase>{display::TouchPhase::Began}));
    rt.stepFrames(4);
    ASSERT_FALSE(log.phases.empty());
    // The release is at pixel (40, 40), which is (20, 20) in stage units. The last entry is read
    // instead of a fixed index, so the test does not depend on how many moves come before it.
    EXPECT_EQ(log.phases.back(), display::TouchPhase::Ended);
    EXPECT_DOUBLE_EQ(log.points.back().x, 20);
    EXPECT_DOUBLE_EQ(log.points.back().y, 20);
    // Halfway along the path (after 2 of 4 frames) is the corner (40, 0) in pixels.
    EXPECT_DOUBLE_EQ(log.points[2].x, 20);
    // Index 0 is the press, so index 2 is the second step of the path.
    EXPECT_DOUBLE_EQ(log.points[2].y, 0);
}

TEST(Runtime, BackKeyQuitsUnlessAListenerPreventsIt) {
    {
        Runtime rt(recording());
        ASSERT_TRUE(rt.open());
        std::vector<int> seen;
        rt.addKeyListener([&](KeyboardEvent& e) {
            // pressKey produces a key-down and a key-up. Recording just the downs gives one entry
            // per press, while the default is prevented for both halves.
            if (e.isKeyDown())
                seen.push_back(e.keyCode());
            if (e.keyCode() == KeyCodes::BACK)
                e.preventDefault();
        });
        rt.pressKey(KeyCodes::BACK);
        rt.stepFrames(2);
        EXPECT_EQ(seen, (std::vector<int>{KeyCodes::BACK}));
        EXPECT_FALSE(rt.quitRequested());
        EXPECT_EQ(rt.frameCount(), 2);
    }
    {
        Runtime rt(recording());
        ASSERT_TRUE(rt.open());
        int other = 0;
        // The returned id is what removeKeyListener needs later. This listener never prevents the
        // default.
        auto id = rt.addKeyListener([&](KeyboardEvent& e) { other += e.isKeyDown(); });
        rt.pressKey('A');  // other keys have no default action
        rt.stepFrames(1);
        EXPECT_FALSE(rt.quitRequested());
        rt.removeKeyListener(id);
        rt.pressKey(KeyCodes::BACK);
        rt.stepFrames(5);
        // The count stays at 1 from the 'A' press, because the listener was gone before the back
        // key came.
        EXPECT_EQ(other, 1);
        EXPECT_TRUE(rt.quitRequested());
        // Frame 1 handled 'A' and frame 2 handled the back key and the quit, so 4 of the 5
        // requested steps did not run.
        EXPECT_EQ(rt.frameCount(), 2);  // stepping ends with the quit
    }
}

TEST(Runtime, KeysReachTheDisplayTreeWhichMayAlsoPreventTheDefault) {
    Runtime rt(recording());
    ASSERT_TRUE(rt.open());
    auto root = display::Sprite::create();
    auto child = display::Sprite::create();
    root->addChild(child);
    // The child sits two levels below the stage, so the key has to travel down the tree to reach
    // it; it is not just sent to the stage.
    rt.stage()->addChild(root);
    std::vector<std::string> seen;
    // This listener does not prevent anything, so the later check on quitRequested depends on the
    // child's preventDefault alone.
    rt.addKeyListener([&](KeyboardEvent& e) { seen.push_back("native " + e.type()); });
    child->addEventListener(KeyboardEvent::KEY_DOWN, [&](display::Event& e) {
        auto& k = static_cast<KeyboardEvent&>(e);
        seen.push_back("child " + std::to_string(k.keyCode()));
        k.preventDefault();
    });
    rt.pressKey(KeyCodes::BACK);
    rt.stepFrames(2);
    // Key listeners of the runtime hear a key before the display tree does, and the down is
    // finished in both before the up starts. The child listens for KEY_DOWN alone, so the up shows
    // once. The number is the value of KeyCodes::BACK.
    EXPECT_EQ(seen, (std::vector<std::string>{"native keyDown", "child 16777238", "native keyUp"}));
    EXPECT_FALSE(rt.quitRequested());
}

TEST(Runtime, SdlWindowEventsReachTheLifecycleServiceOnceEachAndDeferredCallsWaitForActivity) {
    // The config holds a plain pointer to this object, so it is declared before the runtime and
    // thereby destroyed after it.
    device::Lifecycle lifecycle;
    auto config = recording();
    config.lifecycle = &lifecycle;
    Runtime rt(config);
    ASSERT_TRUE(rt.open());
    EXPECT_EQ(&rt.lifecycle(), &lifecycle);
    std::vector<device::AppEvent> seen;
    lifecycle.addListener([&](device::AppEvent e) { seen.push_back(e); });
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
    // SDL copies the event into its queue, so the same struct can be changed and pushed again
    // right away.
    SDL_PushEvent(&e);
    e.window.event = SDL_WINDOWEVENT_MINIMIZED;
    SDL_PushEvent(&e);
    rt.stepFrames(1);
    // Both queued events are handled in one frame, in the order in which they were pushed.
    EXPECT_EQ(seen, (std::vector<device::AppEvent>{device::AppEvent::Deactivate,
                                                   device::AppEvent::Background}));
    EXPECT_FALSE(lifecycle.isActive());

    rt.sendLifecycle(device::AppEvent::Background);  // already there: no second event
    rt.stepFrames(1);
    EXPECT_EQ(seen.size(), 2u);

    int deferred = 0;
    // The app is inactive at this point, so the call is kept instead of being run at once.
    lifecycle.callWhenActive([&] { ++deferred; });
    e.window.event = SDL_WINDOWEVENT_RESTORED;
    SDL_PushEvent(&e);
    rt.stepFrames(1);
    EXPECT_EQ(deferred, 0);  // on the screen, not yet focused
    e.window.event = SDL_WINDOWEVENT_FOCUS_GAINED;
    SDL_PushEvent(&e);
    rt.stepFrames(1);
    EXPECT_EQ(deferred, 1);
    // The restored window gives Foreground and the regained focus gives Activate, the reverse
    // order of leaving. The repeated Background from above has left no trace.
    EXPECT_EQ(seen, (std::vector<device::AppEvent>{
                        device::AppEvent::Deactivate, device::AppEvent::Background,
                        device::AppEvent::Foreground, device::AppEvent::Activate}));
}

TEST(Runtime, AFrameThatThrowsReachesTheErrorHandlerAndTheLoopGoesOn) {
    Runtime rt(recording());
    ASSERT_TRUE(rt.open());
    std::vector<std::pair<std::string, FramePhase>> errors;
    // The handler receives an exception_ptr, which has to be rethrown to read its message. The
    // phase tells which part of the frame failed.
    rt.setErrorHandler([&](std::exception_ptr e, FramePhase phase) {
        try {
            std::rethrow_exception(e);
        } catch (const std::exception& ex) {
            errors.emplace_back(ex.what(), phase);
        }
    });
    int frames = 0, clocks = 0;
    // The counter rises before the throw, so the failing frame is counted as well.
    rt.addEnterFrameListener([&](double) {
        if (++frames == 2)
            throw std::runtime_error("boom in frame 2");
    });
    // This throws in frame 4. That the count still reaches 5 shows that the juggler keeps an
    // animatable whose advance has thrown.
    rt.juggler().add(std::make_shared<Probe>([&] {
        ++clocks;
        if (clocks == 4)
            throw std::runtime_error("boom in the clock");
    }));
    core::MainThread::post([] { throw std::logic_error("boom in a task"); });
    rt.stepFrames(5);
    EXPECT_EQ(frames, 5);
    // The clock also ran in frame 2, whose enter-frame listener threw. An error ends its own
    // phase, and the later phases of that frame still run.
    EXPECT_EQ(clocks, 5);
    EXPECT_EQ(rt.renderHost().framesRendered(), 5);
    // The order follows the frames: the task fails in frame 1, the listener in frame 2 and the
    // clock in frame 4.
    ASSERT_EQ(errors.size(), 3u);
    EXPECT_EQ(errors[0], (std::pair<std::string, FramePhase>{"boom in a task", FramePhase::Input}));
    EXPECT_EQ(errors[1],
              (std::pair<std::string, FramePhase>{"boom in frame 2", FramePhase::EnterFrame}));
    EXPECT_EQ(errors[2],
              (std::pair<std::string, FramePhase>{"boom in the clock", FramePhase::Clock}));
}

TEST(Runtime, StoppedFrameworkHoldsEnterFrameClockAndRenderingButNotTimers) {
    Runtime rt(recording());
    ASSERT_TRUE(rt.open());
    int enter = 0, clock = 0, timer = 0;
    rt.addEnterFrameListener([&](double) { ++enter; });
    rt.juggler().add(std::make_shared<Probe>([&] { ++clock; }));
    rt.stop(true);
    rt.timers().setTimeout(0.5, [&] { ++timer; });  // 30 frames of 1/60 s
    // The extra frame beyond 30 leaves room for a sum of 1/60 s steps that falls just short of
    // 0.5.
    rt.stepFrames(31);
    EXPECT_EQ(enter, 0);
    EXPECT_EQ(clock, 0);
    EXPECT_EQ(rt.renderHost().framesRendered(), 0);
    EXPECT_EQ(timer, 1);
    rt.start();
    rt.stepFrames(2);
    // The 31 held frames are not made up for: after start, two steps give two calls.
    EXPECT_EQ(enter, 2);
    EXPECT_EQ(clock, 2);
    EXPECT_EQ(rt.renderHost().framesRendered(), 2);
}

TEST(Runtime, ScriptCommandsRunInTheirFrames) {
    device::Lifecycle lifecycle;
    auto config = recording(400, 300);
    // Passing the service in lets the test listen to it directly; it has to outlive the runtime.
    config.lifecycle = &lifecycle;
    Runtime rt(config);
    ASSERT_TRUE(rt.open());
    TouchLog log;
    // frameCount already holds the number of the running frame while listeners are called, so it
    // matches the script's frame numbers, which start at 1.
    std::vector<std::int64_t> touchFrames;
    rt.stage()->addEventListener(display::Event::TOUCH,
                                 [&](display::Event&) { touchFrames.push_back(rt.frameCount()); });
    std::vector<std::pair<std::int64_t, device::AppEvent>> life;
    lifecycle.addListener([&](device::AppEvent e) { life.emplace_back(rt.frameCount(), e); });
    rt.setScript(
        Script::parse("frame 3 tap 10 10\nframe 4 background\nframe 6 foreground\nframe 8 quit\n"));
    // The 100 is an upper limit; the quit in frame 8 ends the run earlier.
    rt.run(100);
    EXPECT_EQ(rt.frameCount(), 8);
    // The tap's press and release arrive as two separate events, both in frame 3.
    EXPECT_EQ(touchFrames, (std::vector<std::int64_t>{3, 3}));
    // The script's background command sends Background alone, with no Deactivate in front of it.
    EXPECT_EQ(life, (std::vector<std::pair<std::int64_t, device::AppEvent>>{
                        {4, device::AppEvent::Background}, {6, device::AppEvent::Foreground}}));
}

TEST(Runtime, ScreenshotWithoutGlFailsWithAClearMessage) {
    Runtime rt(recording());
    ASSERT_TRUE(rt.open());
    rt.stepFrames(1);
    std::string error;
    // The failure is reported through the return value and the error text, not by an exception.
    EXPECT_FALSE(rt.saveScreenshot("/tmp/never.png", error));
    EXPECT_NE(error.find("recording backend"), std::string::npos) << error;
}

TEST(Runtime, HeadlessGlScreenshotShowsTheStage) {
    support::app::TempDir dir;
    RuntimeConfig c;
    c.headless = true;
    c.width = 64;
    c.height = 48;
    c.stageColor = 0x3366cc;
    Runtime rt(c);
    ASSERT_TRUE(rt.open());
    // Opening also succeeds when the runtime has fallen back to recording, so the test has to ask
    // for OpenGL separately before it expects pixels.
    if (!rt.hasGl())
        GTEST_SKIP() << "no offscreen OpenGL here";
    EXPECT_EQ(rt.viewportWidth(), 64);
    // The request is carried out during the run that follows. It has no result to return, so
    // failures are counted in failedScreenshots instead.
    rt.requestScreenshot(dir.file("last.png"));
    rt.run(3);
    ASSERT_EQ(rt.failedScreenshots(), 0);
    std::ifstream in(dir.file("last.png"), std::ios::binary);
    std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)),
                                    std::istreambuf_iterator<char>());
    assets::DecodedPicture pic;
    std::string error;
    ASSERT_TRUE(assets::PictureDecoder::decode(bytes, pic, error)) << error;
    EXPECT_EQ(pic.width, 64);
    EXPECT_EQ(pic.height, 48);
    // Rows are 64 pixels wide with 4 bytes per pixel, in RGBA order. Pixel (5, 5) starts at byte
    // (5 * 64 + 5) * 4 = 1300.
    auto px = [&](int x, int y) {
        return pic.rgba.data() + (static_cast<std::size_t>(y) * 64 + x) * 4;
    };
    // The three checks read red, green and blue of 0x3366cc at three different places. Nothing is
    // on the stage, so the background colour fills the picture; 2 steps of rounding are allowed.
    EXPECT_NEAR(px(5, 5)[0], 0x33, 2);
    EXPECT_NEAR(px(60, 40)[1], 0x66, 2);
    EXPECT_NEAR(px(30, 20)[2], 0xcc, 2);
}

TEST(Runtime, HeadlessWithoutAnyGlFallsBackToTheRecordingBackendWithALogLine) {
    const char* before = std::getenv("SDL_VIDEODRIVER");
    // The value is copied because setenv may invalidate the pointer that getenv returned. After
    // this, the pointer is used just to tell whether the variable was set at all.
    std::string saved = before ? before : "";
    setenv("SDL_VIDEODRIVER", "no-such-video-driver", 1);
    std::vector<std::string> lines;
    // The sink writes to a local vector, so it has to be taken out again before the test ends.
    core::Log::setSink([&](core::LogLevel, std::string_view tag, std::string_view m) {
        lines.push_back(std::string(tag) + ": " + std::string(m));
    });
    {
        // Unlike the recording() config, this one leaves recordingOnly unset, so the runtime first
        // tries to get an OpenGL context and then falls back.
        RuntimeConfig c;
        c.headless = true;
        c.width = 32;
        c.height = 32;
        Runtime rt(c);
        EXPECT_TRUE(rt.open());
        EXPECT_FALSE(rt.hasGl());
        rt.stepFrames(2);
        EXPECT_EQ(rt.renderHost().framesRendered(), 2);
        std::string error;
        EXPECT_FALSE(rt.saveScreenshot("/tmp/x.png", error));
    }
    core::Log::setSink(nullptr);
    // A variable that was not set is removed again, not set to an empty string, since SDL could
    // treat the two differently.
    if (before)
        setenv("SDL_VIDEODRIVER", saved.c_str(), 1);
    else
        unsetenv("SDL_VIDEODRIVER");
    bool logged = false;
    for (auto& l : lines)
        logged |= l.find("no OpenGL context") != std::string::npos &&
                  l.find("recording backend") != std::string::npos;
    // Both phrases have to occur in the same log line.
    EXPECT_TRUE(logged);

    // A visible window that cannot be made is a failure, not a silent fallback.
    setenv("SDL_VIDEODRIVER", "no-such-video-driver", 1);
    {
        // Without headless the runtime has to open a real window, which the unknown driver makes
        // impossible.
        RuntimeConfig c;
        Runtime rt(c);
        EXPECT_FALSE(rt.open());
        EXPECT_NE(rt.lastError().find("cannot open the game window"), std::string::npos)
            << rt.lastError();
        // Frames of a runtime that did not open do nothing, and do not crash.
        rt.stepFrames(2);
        EXPECT_EQ(rt.frameCount(), 0);
        // run gives a non-zero result for a runtime that could not open, fit to be used as an exit
        // status.
        EXPECT_EQ(rt.run(3), 1);
    }
    if (before)
        setenv("SDL_VIDEODRIVER", saved.c_str(), 1);
    else
        unsetenv("SDL_VIDEODRIVER");
}

TEST(Runtime, WithoutAHandlerFrameErrorsGoToTheUncaughtErrorsHook) {
    std::vector<device::ErrorInfo> seen;
    // The hook is global and takes over when the runtime has no error handler of its own. It
    // refers to a local vector, so it is reset below.
    device::UncaughtErrors::setHandler([&](const device::ErrorInfo& e) { seen.push_back(e); });
    {
        Runtime rt(recording());
        ASSERT_TRUE(rt.open());
        rt.addEnterFrameListener([](double) { throw std::out_of_range("index 7"); });
        rt.stepFrames(2);
        EXPECT_EQ(rt.frameCount(), 2);
    }
    device::UncaughtErrors::setHandler(nullptr);
    // The listener stays registered after throwing, so both frames report it.
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen[0].message, "index 7");
}

TEST(Runtime, NativeOverlayStaysOnTopWhileItHoldsSomethingAndLeavesWhenEmpty) {
    Runtime rt(recording());
    ASSERT_TRUE(rt.open());
    // The overlay exists from the start, even while it is not a child of the stage.
    auto overlay = rt.nativeOverlay();
    ASSERT_NE(overlay, nullptr);
    rt.stepFrames(1);
    EXPECT_EQ(rt.stage()->numChildren(), 0);  // empty: not on the stage
    auto splash = display::Sprite::create();
    overlay->addChild(splash);
    auto game = display::Sprite::create();
    rt.stage()->addChild(game);
    // The overlay is put on the stage by the frame, not by adding a child to it, so the checks
    // need a step first.
    rt.stepFrames(1);
    ASSERT_EQ(rt.stage()->numChildren(), 2);
    EXPECT_EQ(rt.stage()->getChildAt(0), game);
    EXPECT_EQ(rt.stage()->getChildAt(1), overlay);
    auto later = display::Sprite::create();
    rt.stage()->addChild(later);  // the game adds above it; the overlay goes back on top
    rt.stepFrames(1);
    // A negative index counts from the end, so -1 is the topmost child.
    EXPECT_EQ(rt.stage()->getChildAt(-1), overlay);
    splash->removeFromParent();
    rt.stepFrames(1);
    EXPECT_EQ(rt.stage()->getChildIndex(overlay.get()), -1);
    // The game's two sprites remain; just the overlay has left the stage.
    EXPECT_EQ(rt.stage()->numChildren(), 2);
}

TEST(TestRuntime, CollectsFrameErrorsAndTapsInStageUnits) {
    support::app::TestRuntime t({.width = 200, .height = 100});
    // Two stage units per pixel, so the 200 x 100 pixel window has a 400 x 200 stage.
    t->setStageSizer([](int w, int h) { return Runtime::StageSize{w * 2.0, h * 2.0}; });
    TouchLog log;
    listenTouches(*t->stage(), log);
    t->addEnterFrameListener([](double) { throw std::runtime_error("late"); });
    // tapStage takes stage units, unlike tap, which takes pixels. Here (300, 100) is pixel (150,
    // 50), and the listener sees (300, 100) again.
    t.tapStage(300, 100);
    t->stepFrames(1);
    ASSERT_EQ(log.points.size(), 2u);
    EXPECT_DOUBLE_EQ(log.points[0].x, 300);
    EXPECT_DOUBLE_EQ(log.points[0].y, 100);
    // The helper stores frame errors as text with the phase in front. The list is compared before
    // the next step, in which the same listener throws again.
    EXPECT_EQ(t.errors(), (std::vector<std::string>{"enter-frame: late"}));
    t->sendLifecycle(device::AppEvent::Deactivate);
    t->stepFrames(1);
    EXPECT_FALSE(t.lifecycle().isActive());
}

// Headless frames wait for the background work already started, so what a frame sees does not
// depend on how busy the machine is.

TEST(RuntimeHeadless, AFrameRunsOnlyOnceTheWorkStartedBeforeItHasPostedItsResult) {
    core::MainThread::clear();
    Runtime rt(recording());
    ASSERT_TRUE(rt.open());
    std::int64_t deliveredIn = -1;
    // From here the job counts as outstanding until its ticket is finished. The worker finishes
    // its own copy of the ticket, and that ends the job although this one still exists.
    auto ticket = core::OutstandingJobs::start("slow decode");
    std::thread worker([&rt, &deliveredIn, ticket]() mutable {
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        // The result must be posted before the ticket is finished. The other way round, the
        // waiting frame could start in between and run without the result.
        core::MainThread::post([&rt, &deliveredIn] { deliveredIn = rt.frameCount(); });
        ticket.finish();
    });
    rt.stepFrames(1);
    worker.join();
    // The posted task ran on the main thread, in the input phase of frame 1, although the worker
    // slept for 100 ms first.
    EXPECT_EQ(deliveredIn, 1);
    EXPECT_TRUE(rt.waitFailure().empty());
}

TEST(RuntimeHeadless, AnAssetLoadBehindASlowWorkerCompletesInTheFirstFrameEveryTime) {
    support::app::TempDir dir("gf_runtime_wait");
    { std::ofstream(dir.file("level.json")) << R"({"rows": 9})"; }
    core::MainThread::clear();
    Runtime rt(recording());
    ASSERT_TRUE(rt.open());
    // The worker is busy with something slow before the load's own job.
    assets::DecodeWorker::shared().submit(
        [] { std::this_thread::sleep_for(std::chrono::milliseconds(150)); }, "busy job");
    auto manager = assets::AssetManager::create();
    manager->enqueue(dir.file("level.json"));
    std::int64_t completedIn = -1;
    // The callback notes the frame in which the load completed; -1 would mean that it never did.
    manager->loadQueue([&] { completedIn = rt.frameCount(); });
    rt.stepFrames(1);
    // One step has to outlast both the 150 ms job and the load queued behind it.
    EXPECT_EQ(completedIn, 1);
    // The asset is found under its file name without the extension. The pointer-like result is
    // checked before it is dereferenced.
    ASSERT_TRUE(manager->getObject("level"));
    EXPECT_EQ((*manager->getObject("level"))["rows"], 9);
}

TEST(RuntimeHeadless, AJobThatNeverFinishesStopsTheRunWithItsName) {
    core::MainThread::clear();
    auto config = recording();
    // A short limit keeps the test quick. It bounds the wait before a frame, not the whole run.
    config.headlessWaitLimitSeconds = 0.2;
    Runtime rt(config);
    int frames = 0;
    rt.addEnterFrameListener([&](double) { ++frames; });
    auto stuck = core::OutstandingJobs::start("decoding never.png");
    auto start = std::chrono::steady_clock::now();
    // run is called without open here and still gets as far as waiting for the job. The expired
    // wait makes it return 1.
    EXPECT_EQ(rt.run(10), 1);
    EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(200));
    EXPECT_EQ(frames, 0);
    EXPECT_EQ(rt.frameCount(), 0);
    // The message names the frame that could not start, the label given to the job and the limit.
    EXPECT_EQ(rt.waitFailure(),
              "headless run stopped before frame 1: 'decoding never.png' did not finish within "
              "0.2 s");
    // A stopped run stays stopped, even once the job is done.
    stuck.finish();
    rt.stepFrames(3);
    rt.runFrame(1.0 / 60);
    EXPECT_EQ(frames, 0);
}

TEST(RuntimeHeadless, TheDeviceDateStartsAtAFixedMomentOrTheOneGiven) {
    std::int64_t first = 0;
    {
        Runtime rt(recording());
        ASSERT_TRUE(rt.open());
        // The date is read before any frame has run, so it is the starting moment itself.
        first = core::Clock::device().nowMs();
        rt.stepFrames(60);
        // The device clock follows the frames: 60 steps of 1/60 s are 1000 ms, however long they
        // really took.
        EXPECT_EQ(core::Clock::device().nowMs(), first + 1000);
    }
    // Time passes in the world, not in the next run.
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    {
        Runtime rt(recording());
        ASSERT_TRUE(rt.open());
        // A new runtime puts the clock back to the same start, so neither the 60 frames nor the
        // sleep carries over.
        EXPECT_EQ(core::Clock::device().nowMs(), first);
    }
    auto config = recording();
    config.headlessStartMs = 1'900'000'000'000;
    Runtime rt(config);
    ASSERT_TRUE(rt.open());
    EXPECT_EQ(core::Clock::device().nowMs(), 1'900'000'000'000);
}

TEST(RuntimeHeadless, AScriptsClockJumpMovesTheDateButNotTheFramesTime) {
    auto config = recording();
    config.headlessStartMs = 1'900'000'000'000;
    Runtime rt(config);
    ASSERT_TRUE(rt.open());
    std::vector<std::pair<std::int64_t, double>> seen;  // (date, frames' seconds) per frame
    rt.stage()->addEventListener(display::Event::ENTER_FRAME, [&](display::Event&) {
        seen.emplace_back(core::Clock::device().nowMs(), core::Clock::device().realSeconds());
    });
    rt.setScript(Script::parse("frame 3 clock +3600\nframe 5 clock +60\nframe 6 quit\n"));
    rt.run(100);
    // The frame that quits still dispatches its enter-frame event, so frame 6 has an entry too.
    ASSERT_EQ(seen.size(), 6u);
    for (std::size_t i = 1; i < seen.size(); ++i) {
        // Entry i belongs to frame i + 1, so the jump in frame 3 shows from i = 2 and the one in
        // frame 5 from i = 4. For i = 4 the date has moved by about 67 ms of frames plus 3,660,000
        // ms of jumps.
        const std::int64_t jumped = (i >= 2 ? 3'600'000 : 0) + (i >= 4 ? 60'000 : 0);
        SCOPED_TRACE(i);
        // Whole milliseconds of the frames, so within one of the exact sum.
        EXPECT_NEAR(static_cast<double>(seen[i].first - seen[0].first),
                    static_cast<double>(i) * 1000 / 60 + static_cast<double>(jumped), 1.0);
        // realSeconds leaves the jumps out: it grows by 1/60 s per frame throughout.
        EXPECT_DOUBLE_EQ(seen[i].second - seen[0].second, static_cast<double>(i) / 60);
    }
}
