/*
 * Runs the launcher's main inside the test process with argument lists and checks what a caller
 * would see: the exit code, the two output streams, the files written and how often the game or a
 * demo was started. The scenes are small lambdas that count or record, so no real game is needed.
 * A run also sets process-wide state, such as the data folder, the random generator and the device
 * clock; some tests read it after or during a run, and the fixture resets services between tests.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "platform/app/Launcher.h"
#include "platform/assets/AssetPaths.h"
#include "platform/core/Clock.h"
#include "platform/core/Random.h"
#include "platform/core/ServiceContext.h"
#include "platform/core/Workers.h"
#include "platform/device/DataFolder.h"
#include "platform/device/DeviceFacts.h"
#include "platform/store/Store.h"
#include "support/app/TempDir.h"

using namespace platform;
using namespace platform::app;

namespace {

// Gives each test its own launcher, streams and temporary folder. Counters and streams keep their
// contents across runs within a test, so a test that runs twice clears them in between.
class LauncherTest : public ::testing::Test {
protected:
    void SetUp() override { launcher.setStreams(out, err); }
    // The services and the storage folder are global and would otherwise carry one test's settings
    // into the next, with a path into a temporary folder that belongs to this test.
    void TearDown() override {
        platform::core::ServiceContext::resetForTests();
        assets::AssetPaths::setStorageDirectory({});
    }
    // Takes the arguments by value because it appends to them. The game is read from the member at
    // the call, so a test can replace `game` before it runs.
    int run(std::vector<std::string> args) {
        // Every run keeps its data in the test's folder.
        args.push_back("--data-dir");
        args.push_back(dir.file("data"));
        return launcher.main(args, game);
    }

    // Declared first and so destroyed last, after the launcher and the streams.
    support::app::TempDir dir{"gf_launcher"};
    Launcher launcher{"Glimmerfall 2", 374};
    std::ostringstream out, err;
    int gameFrames = 0;
    int gameStarts = 0;
    // Stands in for the game: counts its starts, and its frames through a listener on the runtime.
    Launcher::Scene game = [this](Runtime& rt, const LaunchOptions&) {
        ++gameStarts;
        rt.addEnterFrameListener([this](double) { ++gameFrames; });
    };
};

}  // namespace

TEST_F(LauncherTest, VersionAndHelpAnswerWithoutStarting) {
    EXPECT_EQ(run({"--version"}), 0);
    EXPECT_EQ(out.str(), "Glimmerfall 2 (build 374)\n");
    // Empties the stream, so the next check cannot match the version line.
    out.str("");
    EXPECT_EQ(run({"--help"}), 0);
    EXPECT_NE(out.str().find("--screenshot FILE"), std::string::npos);
    EXPECT_EQ(gameStarts, 0);
}

TEST_F(LauncherTest, UsageErrorsExitWithTwoAndAMessage) {
    // The first two rows are refused while parsing. The demo's name and the script file can only
    // be judged by the launcher, which knows the registered demos and opens the file, yet they end
    // with the same usage code.
    const std::pair<std::vector<std::string>, std::string> cases[] = {
        {{"--frames", "-3"}, "glimmerfall2: --frames: expected a whole number from 1, got '-3'"},
        {{"--nope"}, "glimmerfall2: unknown flag '--nope'"},
        {{"--demo", "nothing"}, "glimmerfall2: --demo: unknown demo 'nothing'"},
        {{"--headless", "--script", "/no/such/script.txt"}, "cannot open the script file"},
    };
    for (const auto& [args, message] : cases) {
        err.str("");
        EXPECT_EQ(run(args), CommandLine::USAGE_ERROR) << message;
        EXPECT_NE(err.str().find(message), std::string::npos) << err.str();
    }
    std::ofstream(dir.file("bad.txt")) << "frame 1 tap 1 2\nframe 2 jump\n";
    err.str("");
    EXPECT_EQ(run({"--headless", "--script", dir.file("bad.txt")}), CommandLine::USAGE_ERROR);
    EXPECT_NE(err.str().find("bad.txt:2: unknown command 'jump'"), std::string::npos) << err.str();
    EXPECT_EQ(gameStarts, 0);
}

// Three sources for the length of a headless run: `--frames`, else the script, else the default.
// The script's last event is at frame 9, so the run takes 9 frames.
TEST_F(LauncherTest, HeadlessRunsTheGameForTheFramesAskedOrTheScriptsLength) {
    EXPECT_EQ(run({"--headless", "--frames", "7", "--window", "64x48"}), 0);
    EXPECT_EQ(gameStarts, 1);
    EXPECT_EQ(gameFrames, 7);
    // The window is the screen the game sees.
    EXPECT_EQ(device::DeviceFacts::shared()->fullScreenSize(), (device::ScreenSize{64, 48}));
    std::ofstream(dir.file("s.txt")) << "frame 4 tap 10 10\nframe 9 key space\n";
    // The counter adds up over runs, so it starts again from zero before each one.
    gameFrames = 0;
    EXPECT_EQ(run({"--headless", "--script", dir.file("s.txt"), "--window", "64x48"}), 0);
    EXPECT_EQ(gameFrames, 9);
    gameFrames = 0;
    EXPECT_EQ(run({"--headless", "--window", "64x48"}), 0);
    EXPECT_EQ(gameFrames, Launcher::DEFAULT_HEADLESS_FRAMES);
}

// The game's call before the window opens sees the window's size and comes before the game
// starts; a demo runs without it.
TEST_F(LauncherTest, TheGamesCallBeforeTheWindowOpensComesFirstWithTheWindowsSize) {
    // Both callbacks write to one list, so the comparison checks their order as well as the sizes
    // they saw.
    std::vector<std::string> calls;
    launcher.setBeforeGameOpens([&](const RuntimeConfig& config) {
        calls.push_back("before " + std::to_string(config.width) + "x" +
                        std::to_string(config.height) + (config.headless ? " headless" : ""));
    });
    game = [&](Runtime& rt, const LaunchOptions&) {
        calls.push_back("game in " + std::to_string(rt.viewportWidth()) + "x" +
                        std::to_string(rt.viewportHeight()));
    };
    EXPECT_EQ(run({"--headless", "--frames", "1", "--window", "64x48"}), 0);
    EXPECT_EQ(calls, (std::vector<std::string>{"before 64x48 headless", "game in 64x48"}));
    calls.clear();
    // With a demo chosen the list holds only "demo": neither the call before the window nor the
    // game has run.
    launcher.addDemo("probe", [&](Runtime&, const LaunchOptions&) { calls.push_back("demo"); });
    EXPECT_EQ(run({"--headless", "--frames", "1", "--demo", "probe", "--window", "32x32"}), 0);
    EXPECT_EQ(calls, (std::vector<std::string>{"demo"}));
}

TEST_F(LauncherTest, DemoReplacesTheGameAndTheDataFolderAndSeedAreApplied) {
    int demoStarts = 0;
    launcher.addDemo("probe", [&](Runtime&, const LaunchOptions& o) {
        ++demoStarts;
        // Checked inside the scene, which shows that the parsed options are handed on to it.
        EXPECT_TRUE(o.mute);
    });
    EXPECT_EQ(run({"--headless", "--frames", "1", "--demo", "probe", "--mute", "--seed", "99",
                   "--window", "32x32"}),
              0);
    EXPECT_EQ(demoStarts, 1);
    EXPECT_EQ(gameStarts, 0);
    // The one `--data-dir` must reach three places that each keep a folder: device, assets and
    // store. They are read after the run has ended, so the setting outlasts it.
    EXPECT_EQ(device::DataFolder::get(), std::filesystem::path(dir.file("data")));
    EXPECT_EQ(assets::AssetPaths::storageDirectory(), std::filesystem::path(dir.file("data")));
    EXPECT_EQ(store::Store::dataFolder(), std::filesystem::path(dir.file("data")));
    // The first draw after the run has to match the first draw of a fresh generator with seed 99.
    double first = core::Random::global().next();
    core::Random expected(99);
    // The runtime draws nothing random by itself, so the generator stands where the seed put it.
    EXPECT_DOUBLE_EQ(first, expected.next());
}

// Each run's scene records one random draw and the device time. The first two runs give neither
// seed nor date and must match exactly; the third gives a date and must show that moment.
TEST_F(LauncherTest, AHeadlessRunWithoutSeedOrDateRepeatsAndDateSetsTheDeviceClock) {
    std::vector<double> draws;
    std::vector<std::int64_t> dates;
    launcher.addDemo("probe", [&](Runtime&, const LaunchOptions&) {
        draws.push_back(core::Random::global().next());
        dates.push_back(core::Clock::device().nowMs());
    });
    ASSERT_EQ(run({"--headless", "--frames", "1", "--demo", "probe", "--window", "32x32"}), 0);
    core::Random::global().next();  // the generator moves on between runs
    // Lets real time pass, so a device clock that followed the wall clock would give the second
    // run another date.
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    ASSERT_EQ(run({"--headless", "--frames", "1", "--demo", "probe", "--window", "32x32"}), 0);
    ASSERT_EQ(run({"--headless", "--frames", "1", "--demo", "probe", "--window", "32x32", "--date",
                   "2030-05-06T07:08:09Z"}),
              0);
    // Asserted before indexing: a scene that did not run would leave the lists short.
    ASSERT_EQ(draws.size(), 3u);
    EXPECT_EQ(draws[0], draws[1]);
    EXPECT_EQ(dates[0], dates[1]);
    EXPECT_EQ(dates[2], 1'904'281'689'000);
}

// Without `--screenshot-at` the last frame is taken. A picture that cannot be written fails the
// run with 1, although the frames themselves ran.
TEST_F(LauncherTest, ScreenshotOfTheLastFrameIsWrittenOrTheRunFails) {
    int rc = run(
        {"--headless", "--frames", "2", "--window", "40x30", "--screenshot", dir.file("s.png")});
    EXPECT_EQ(rc, 0) << err.str();
    EXPECT_TRUE(std::filesystem::exists(dir.file("s.png")));
    err.str("");
    rc = run({"--headless", "--frames", "2", "--window", "40x30", "--screenshot",
              dir.file("no/such/folder/s.png")});
    EXPECT_EQ(rc, 1);
    EXPECT_NE(err.str().find("screenshot(s) could not be written"), std::string::npos) << err.str();
    // A frame the run never reaches.
    std::ofstream(dir.file("short.txt")) << "frame 3 tap 1 1\n";
    err.str("");
    // The script ends the run at frame 3, so frame 10 never comes. Parsing cannot refuse this as
    // it does with `--frames 5`, because the length is known only from the script; the run fails
    // at its end instead and leaves no file.
    rc = run({"--headless", "--script", dir.file("short.txt"), "--window", "40x30", "--screenshot",
              dir.file("late.png"), "--screenshot-at", "10"});
    EXPECT_EQ(rc, 1);
    EXPECT_FALSE(std::filesystem::exists(dir.file("late.png")));
}

// An exception from a scene's start must not escape main: it becomes exit code 1 and its text goes
// to the error stream.
TEST_F(LauncherTest, ASceneThatFailsToStartEndsTheRunWithAMessage) {
    launcher.addDemo("broken",
                     [](Runtime&, const LaunchOptions&) { throw std::runtime_error("no assets"); });
    EXPECT_EQ(run({"--headless", "--demo", "broken", "--window", "32x32"}), 1);
    EXPECT_NE(err.str().find("could not start: no assets"), std::string::npos) << err.str();
}

TEST_F(LauncherTest, EveryRunEndsThroughTheShutdownWhileTheRuntimeStillExists) {
    std::vector<std::string> ends;
    game = [&](Runtime& rt, const LaunchOptions&) {
        // Records what holds at the moment of the shutdown: this runtime is still the current one
        // and the workers have already stopped. A listener may thus use the runtime without work
        // running beside it.
        rt.addShutdownListener([&ends, &rt] {
            ends.push_back(Runtime::current() == &rt && core::Workers::stopped()
                               ? "after the workers, with the runtime"
                               : "out of order");
        });
    };
    EXPECT_EQ(run({"--headless", "--frames", "2", "--window", "32x32"}), 0);
    EXPECT_EQ(ends, std::vector<std::string>{"after the workers, with the runtime"});
    // The first run left the workers stopped; the service is reset so that the second run does not
    // begin with that state.
    core::ServiceContext::reset<core::Workers>();

    // A scene that fails halfway through its start is taken apart the same way.
    ends.clear();
    // The listener is added before the throw, so it must be called although the start never
    // finished. The list holds it exactly once.
    game = [&](Runtime& rt, const LaunchOptions&) {
        rt.addShutdownListener([&ends] { ends.push_back("ended"); });
        throw std::runtime_error("half started");
    };
    EXPECT_EQ(run({"--headless", "--frames", "2", "--window", "32x32"}), 1);
    EXPECT_EQ(ends, std::vector<std::string>{"ended"});
}

TEST(LauncherFrames, HowManyFramesARunTakes) {
    LaunchOptions o;
    EXPECT_FALSE(Launcher::framesToRun(o, 0).has_value());  // a window runs until closed
    o.frames = 5;
    // `--frames` wins over a script of 100 frames.
    EXPECT_EQ(Launcher::framesToRun(o, 100), 5);
    o.frames.reset();
    o.headless = true;
    // A script length of 0 stands for no script and gives the default; 12 is taken as it is.
    EXPECT_EQ(Launcher::framesToRun(o, 0), Launcher::DEFAULT_HEADLESS_FRAMES);
    EXPECT_EQ(Launcher::framesToRun(o, 12), 12);
}
