// What a frame of the game costs the whole process: the game runs in this process as the
// program runs it (headless, 1024 x 768, on whatever GL the environment gives; CI and machines
// without a GPU get Mesa's software rasterizer), and the processor time of every thread of the
// process (the rasterizer's included) is read between two frame counts once a screen is up, so
// start-up is not counted.
//
//   BM_MainMenuFrame, BM_LevelScreenFrame (play, then level 1 on the level map): blocks of frames drawn the way the game draws them
//     and blocks of the same frames drawn with the plain textured shader for every draw (a
//     switch of this program, not of the game), in turn. Time: the game's CPU per frame;
//     counters: plain_ms (the plain shader's CPU per frame), ratio (game over plain).
//   BM_TwoMinuteRun: 7200 frames (two minutes of game time) through the main menu, a level,
//     a pause (the application in the background and back) and back to the menu, over and
//     over. Counters: peak_mb (peak resident memory of the process), growth_mb (resident
//     memory at the end of the second minute less at its start).
//
// The benchmarks run in the order given, on one game; run all of them:
//     SDL_VIDEODRIVER=offscreen LIBGL_ALWAYS_SOFTWARE=1 build/bench/bench_frames_frame_cost
#include <benchmark/benchmark.h>

#include <time.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "Main.h"
#include "platform/app/RenderHost.h"
#include "platform/app/Runtime.h"
#include "platform/assets/AssetPaths.h"
#include "platform/audio/AudioEngine.h"
#include "platform/core/Random.h"
#include "platform/device/DataFolder.h"
#include "platform/device/Lifecycle.h"
#include "platform/render/GlBackend.h"
#include "platform/store/Store.h"
#include "project/app/Application.h"
#include "project/config/BackendSettings.h"
#include "project/screen/LevelScreen.h"
#include "project/screen/ScreenManager.h"
#include "project/screen/levelPack/LevelPack.h"
#include "project/screen/mainMenu/MainMenu.h"

namespace {

namespace fs = std::filesystem;
using platform::app::Runtime;

constexpr int FRAMES_PER_BLOCK = 60;
// Frames that a screen is left to settle after its gate has gone (snowfall, intro tweens).
constexpr int SETTLE_FRAMES = 60;
// A screen that has not come after this many frames is not coming.
constexpr int MAX_WAIT_FRAMES = 20000;
// The level map comes within this many frames of play, or not at all.
constexpr int MAP_WAIT_FRAMES = 600;
// Where the main menu's play button is in a 1024 x 768 window.
constexpr float PLAY_X = 512, PLAY_Y = 480;
// Where level 1 is on the level map, which play opens once the first level has been started.
constexpr float LEVEL1_X = 214, LEVEL1_Y = 466;

double processCpuSeconds() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

// "VmRSS" or "VmHWM" of this process, in MB.
double memoryMb(const char* field) {
    std::ifstream in("/proc/self/status");
    std::string key;
    while (in >> key) {
        if (key == std::string(field) + ":") {
            double kb = 0;
            in >> kb;
            return kb / 1024.0;
        }
        in.ignore(1 << 16, '\n');
    }
    return 0;
}

class GameRun {
public:
    static GameRun& get() {
        if (!instance())
            instance().reset(new GameRun());
        return *instance();
    }
    // Ends the game the way the program does, before the process's own teardown.
    static void end() { instance().reset(); }
    Runtime& runtime() { return *_runtime; }
    platform::render::GlBackend* gl() { return _runtime->renderHost().glBackend(); }

    template <class ScreenT>
    bool isUp() {
        auto& app = project::app::Application::instance();
        auto& screens = app.screenManager;
        return screens && !screens->gate &&
               std::dynamic_pointer_cast<ScreenT>(screens->currentScreen) != nullptr;
    }
    // Steps frames until the screen is there with no gate, then lets it settle.
    template <class ScreenT>
    bool waitFor(int maxFrames = MAX_WAIT_FRAMES) {
        for (int i = 0; i < maxFrames && !isUp<ScreenT>(); ++i)
            _runtime->stepFrames(1);
        if (!isUp<ScreenT>())
            return false;
        _runtime->stepFrames(SETTLE_FRAMES);
        return true;
    }

    ~GameRun() {
        _runtime->addShutdownListener([this] { _main.reset(); });
        _runtime->shutdown();
        _runtime.reset();
        std::error_code ec;
        fs::remove_all(_data, ec);
    }

private:
    static std::unique_ptr<GameRun>& instance() {
        static std::unique_ptr<GameRun> game;
        return game;
    }
    GameRun() {
        _data = fs::temp_directory_path() / ("gf-frame-bench-" + std::to_string(::getpid()));
        fs::remove_all(_data);
        fs::create_directories(_data);
        setenv("SDL_AUDIODRIVER", "dummy", 1);  // as --mute
        // The game's generated assets are in the build folder, beside the game.
        platform::assets::AssetPaths::setApplicationDirectory(GF_BINARY_DIR);
        platform::audio::AudioEngine::shared()->setApplicationDirectory(GF_BINARY_DIR);
        platform::core::Random::global().seed(7);
        platform::device::DataFolder::set(_data);
        platform::store::Store::setDataFolder(platform::device::DataFolder::get());
        platform::assets::AssetPaths::setStorageDirectory(platform::device::DataFolder::get());
        platform::app::RuntimeConfig config;
        config.headless = true;
        config.width = 1024;
        config.height = 768;
        _runtime = std::make_unique<Runtime>(config);
        _runtime->open();
        project::config::BackendSettings::load(
            platform::assets::AssetPaths::applicationDirectory());
        _main = std::make_unique<Main>(*_runtime);
    }

    fs::path _data;
    std::unique_ptr<Runtime> _runtime;
    std::unique_ptr<Main> _main;
};

// Process CPU seconds per frame over `frames` frames, drawn plain or not.
double cpuPerFrame(GameRun& game, bool plain, int frames) {
    game.gl()->setPlainShaderOnly(plain);
    double start = processCpuSeconds();
    game.runtime().stepFrames(frames);
    double seconds = (processCpuSeconds() - start) / frames;
    game.gl()->setPlainShaderOnly(false);
    return seconds;
}

void measureFrames(benchmark::State& state, GameRun& game) {
    double game_total = 0, plain_total = 0;
    int blocks = 0;
    for (auto _ : state) {
        double styled = cpuPerFrame(game, false, FRAMES_PER_BLOCK);
        double plain = cpuPerFrame(game, true, FRAMES_PER_BLOCK);
        state.SetIterationTime(styled);
        game_total += styled;
        plain_total += plain;
        ++blocks;
    }
    if (blocks == 0)
        return;
    state.counters["plain_ms"] = plain_total / blocks * 1000.0;
    state.counters["ratio"] = plain_total > 0 ? game_total / plain_total : 0;
    state.counters["programs"] = game.gl()->programsBuilt();
}

void BM_MainMenuFrame(benchmark::State& state) {
    auto& game = GameRun::get();
    if (!game.gl()) {
        state.SkipWithError("no GL: the frames are not drawn");
        return;
    }
    if (!game.waitFor<project::screen::mainMenu::MainMenu>()) {
        state.SkipWithError("the main menu never came");
        return;
    }
    measureFrames(state, game);
}

void BM_LevelScreenFrame(benchmark::State& state) {
    auto& game = GameRun::get();
    if (!game.gl()) {
        state.SkipWithError("no GL: the frames are not drawn");
        return;
    }
    if (!game.waitFor<project::screen::mainMenu::MainMenu>()) {
        state.SkipWithError("the main menu never came");
        return;
    }
    game.runtime().tap(PLAY_X, PLAY_Y);
    // Play opens the level map, where level 1 is tapped (a first start may skip the map).
    if (game.waitFor<project::screen::levelPack::LevelPack>(MAP_WAIT_FRAMES))
        game.runtime().tap(LEVEL1_X, LEVEL1_Y);
    if (!game.waitFor<project::screen::LevelScreen>()) {
        state.SkipWithError("play did not open the level screen");
        return;
    }
    measureFrames(state, game);
}

void BM_TwoMinuteRun(benchmark::State& state) {
    auto& game = GameRun::get();
    auto& rt = game.runtime();
    constexpr std::int64_t MINUTE = 3600;
    for (auto _ : state) {
        const std::int64_t start = rt.frameCount();
        double atMinute = 0;
        auto step = [&](int frames) {
            for (int i = 0; i < frames && rt.frameCount() - start < 2 * MINUTE; ++i) {
                rt.stepFrames(1);
                if (rt.frameCount() - start == MINUTE)
                    atMinute = memoryMb("VmRSS");
            }
        };
        auto& screens = project::app::Application::instance().screenManager;
        while (rt.frameCount() - start < 2 * MINUTE) {
            step(600);  // the menu
            rt.tap(PLAY_X, PLAY_Y);
            step(240);  // the level map after the first play: level 1 on it
            rt.tap(LEVEL1_X, LEVEL1_Y);
            step(900);  // the level
            rt.sendLifecycle(platform::device::AppEvent::Deactivate);
            rt.sendLifecycle(platform::device::AppEvent::Background);
            step(120);  // paused
            rt.sendLifecycle(platform::device::AppEvent::Foreground);
            rt.sendLifecycle(platform::device::AppEvent::Activate);
            step(300);
            if (screens && !screens->gate)  // back to the menu
                screens->changeScreen(project::screen::mainMenu::MainMenu::create());
        }
        state.counters["peak_mb"] = memoryMb("VmHWM");
        state.counters["growth_mb"] = memoryMb("VmRSS") - atMinute;
    }
}

BENCHMARK(BM_MainMenuFrame)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_LevelScreenFrame)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_TwoMinuteRun)->Unit(benchmark::kSecond)->Iterations(1);

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    GameRun::end();
    benchmark::Shutdown();
    return 0;
}
