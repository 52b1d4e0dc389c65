// What a frame of the game costs the whole process: the game runs in this process as the
// program runs it (headless, 1024 x 768, on whatever GL the environment gives; CI and machines
// without a GPU get Mesa's software rasterizer), and the processor time of every thread of the
// process (the rasterizer's included) is read between two frame counts once a screen is up, so
// start-up is not counted.
//
//   BM_MainMenuFrame, BM_LevelScreenFrame (play, then level 1 on the level map, its tips marked
//     as seen before, as for a returning player): blocks of
//     frames drawn the way the game draws them, blocks of the same frames drawn with the plain
//     textured shader for every draw, blocks with every draw blended (opaque ones too),
//     blocks with nothing kept (each big opaque draw drawn from its picture, each frame drawn
//     whole), and blocks with each frame drawn whole, in turn
//     (the four others are switches of this program, not of the game). Time: the game's
//     CPU per frame; counters: plain_ms (the plain shader's CPU per frame), ratio (game over
//     plain), blended_ms (CPU per frame with every draw blended), unblended_gain (blended
//     over game: what drawing opaque meshes without blending saves), unblended_draws (GL draws
//     per frame made without blending), unkept_ms (CPU per frame with nothing kept),
//     kept_gain (unkept over game: what keeping big opaque draws and frames saves),
//     whole_ms (CPU per frame with every frame drawn whole, big opaque draws still kept),
//     kept_frame_gain (whole over game: what drawing a frame only where it changed saves),
//     partial_frames (share of frames drawn only where they changed), redrawn_share (share of
//     the window drawn again in such a frame), rectangles (how many places such a frame is
//     drawn in), gl_draws (GL draws per frame: each costs the software rasterizer a copy of
//     its fragment state), kept_copies (draws per frame copied from kept pixels), kept_blits
//     (rectangles per frame of kept pixels copied as pixels, memory to memory where the
//     driver can), wall_ms (wall-clock time per frame drawn as the game draws it: headless
//     frames do not wait for a display, so this is how soon the process finishes a frame).
//   BM_CascadeFrame: on that level, one move after another (the first the hint search finds on
//     the board as it stands, its two cells tapped in turn); the frames from the move's first
//     removal until the board rests again (tiles going, falling, new tiles coming in, and the
//     groups that their landing makes) are measured, one move drawn as the game draws it, the
//     next with the plain shader, the next with every draw blended, the next with nothing
//     kept, the next with each frame drawn whole, in turn. The benchmark
//     fails when a move and the MOVE_RETRIES moves after it start no cascade, or the board
//     rests before the cascade has lasted MIN_CASCADE_FRAMES. Time and counters as above,
//     plus frames (measured frames per move).
//   BM_TwoMinuteRun: 7200 frames (two minutes of game time) through the main menu, a level,
//     a pause (the application in the background and back) and back to the menu, over and
//     over. Counters: peak_mb (peak resident memory of the process), growth_mb (resident
//     memory at the end of the second minute less at its start: the two ends fall on different
//     screens of a round), round_growth_mb (resident memory at the start of the last round, on
//     the menu, less at the start of the first round of the second minute: the same point of a
//     round, so what stays behind round after round), rounds.
//
// The benchmarks run in the order given, on one game; run all of them:
//     SDL_VIDEODRIVER=offscreen LIBGL_ALWAYS_SOFTWARE=1 build/bench/bench_frames_frame_cost
#include <benchmark/benchmark.h>

#include <time.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <string>

#include "Main.h"
#include "platform/app/RenderHost.h"
#include "platform/app/Runtime.h"
#include "platform/assets/AssetPaths.h"
#include "platform/audio/AudioEngine.h"
#include "platform/core/Random.h"
#include "platform/device/DataFolder.h"
#include "platform/device/Lifecycle.h"
#include "platform/display/Sprite.h"
#include "platform/display/Stage.h"
#include "platform/render/GlBackend.h"
#include "platform/store/Store.h"
#include "project/app/Application.h"
#include "project/config/BackendSettings.h"
#include "project/data/AppData.h"
#include "project/location/GameLocation.h"
#include "project/location/LevelLayers.h"
#include "project/location/TileMatrix.h"
#include "project/location/managers/HintManager.h"
#include "project/screen/LevelScreen.h"
#include "project/screen/ScreenManager.h"
#include "project/screen/levelPack/LevelPack.h"
#include "project/screen/mainMenu/MainMenu.h"

namespace {

namespace fs = std::filesystem;
using platform::app::Runtime;

constexpr int FRAMES_PER_BLOCK = 60;
constexpr int WIDTH = 1024, HEIGHT = 768;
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

// A move whose removal has not begun this many frames after its second tap started nothing.
constexpr int MOVE_WAIT_FRAMES = 120;
// A cascade shorter than this is a single removal, not a falling and refilling board.
constexpr int MIN_CASCADE_FRAMES = 10;
// A board busy for longer than this is stuck.
constexpr int MAX_CASCADE_FRAMES = 60 * 60;
// Frames between the two taps of a move.
constexpr int TAP_GAP_FRAMES = 3;

double secondsOf(clockid_t clock) {
    timespec t{};
    clock_gettime(clock, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}
double processCpuSeconds() {
    return secondsOf(CLOCK_PROCESS_CPUTIME_ID);
}
double wallSeconds() {
    return secondsOf(CLOCK_MONOTONIC);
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
        config.width = WIDTH;
        config.height = HEIGHT;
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

// How the measured frames are drawn: as the game draws them, with the plain textured shader
// for every draw, with every draw blended (opaque ones too), with nothing kept (no big opaque
// draw, no frame), or with every frame drawn whole (big opaque draws kept, no frame kept).
enum class Drawing { Game, PlainShader, BlendEveryDraw, NothingKept, FramesWhole };
constexpr Drawing DRAWINGS[] = {Drawing::Game, Drawing::PlainShader, Drawing::BlendEveryDraw,
                                Drawing::NothingKept, Drawing::FramesWhole};
constexpr int DRAWING_COUNT = 5;

void drawFrames(GameRun& game, Drawing drawing) {
    game.gl()->setPlainShaderOnly(drawing == Drawing::PlainShader);
    game.gl()->setBlendEveryDraw(drawing == Drawing::BlendEveryDraw);
    game.gl()->setKeepBigOpaqueDraws(drawing != Drawing::NothingKept);
    game.gl()->setKeepUnchangedPixels(drawing != Drawing::NothingKept &&
                                      drawing != Drawing::FramesWhole);
}

struct FrameCost {
    double cpu = 0;   // process CPU seconds per frame
    double wall = 0;  // seconds per frame on the wall clock: how late each frame is done
};

// What a frame costs over `frames` frames, drawn as asked.
FrameCost costPerFrame(GameRun& game, Drawing drawing, int frames) {
    drawFrames(game, drawing);
    const double cpuStart = processCpuSeconds();
    const double wallStart = wallSeconds();
    game.runtime().stepFrames(frames);
    FrameCost cost{(processCpuSeconds() - cpuStart) / frames, (wallSeconds() - wallStart) / frames};
    drawFrames(game, Drawing::Game);
    return cost;
}

// Counters of the CPU seconds per frame drawn each way (indexed as DRAWINGS).
void reportDrawings(benchmark::State& state, GameRun& game,
                    const double (&perFrame)[DRAWING_COUNT]) {
    const double gamePerFrame = perFrame[0];
    auto over = [&](double other) { return gamePerFrame > 0 ? other / gamePerFrame : 0; };
    state.counters["plain_ms"] = perFrame[1] * 1000.0;
    state.counters["ratio"] = perFrame[1] > 0 ? gamePerFrame / perFrame[1] : 0;
    state.counters["blended_ms"] = perFrame[2] * 1000.0;
    state.counters["unblended_gain"] = over(perFrame[2]);
    state.counters["unkept_ms"] = perFrame[3] * 1000.0;
    state.counters["kept_gain"] = over(perFrame[3]);
    state.counters["whole_ms"] = perFrame[4] * 1000.0;
    state.counters["kept_frame_gain"] = over(perFrame[4]);
    state.counters["programs"] = game.gl()->programsBuilt();
}

void measureFrames(benchmark::State& state, GameRun& game) {
    double totals[DRAWING_COUNT] = {};
    double wall = 0;
    int blocks = 0;
    std::uint64_t unblended = 0, copies = 0, partial = 0, redrawn = 0, draws = 0, rects = 0,
                  blits = 0;
    for (auto _ : state) {
        for (int k = 0; k < DRAWING_COUNT; ++k) {
            const std::uint64_t unblendedBefore = game.gl()->unblendedDraws();
            const std::uint64_t copiesBefore = game.gl()->keptDrawCopies();
            const std::uint64_t partialBefore = game.gl()->partialFrames();
            const std::uint64_t redrawnBefore = game.gl()->redrawnPixels();
            const std::uint64_t drawsBefore = game.gl()->glDraws();
            const std::uint64_t rectsBefore = game.gl()->redrawnRectangles();
            const std::uint64_t blitsBefore = game.gl()->keptPixelBlits();
            const FrameCost cost = costPerFrame(game, DRAWINGS[k], FRAMES_PER_BLOCK);
            const double perFrame = cost.cpu;
            if (k == 0) {
                wall += cost.wall;
                unblended += game.gl()->unblendedDraws() - unblendedBefore;
                copies += game.gl()->keptDrawCopies() - copiesBefore;
                partial += game.gl()->partialFrames() - partialBefore;
                redrawn += game.gl()->redrawnPixels() - redrawnBefore;
                draws += game.gl()->glDraws() - drawsBefore;
                rects += game.gl()->redrawnRectangles() - rectsBefore;
                blits += game.gl()->keptPixelBlits() - blitsBefore;
                state.SetIterationTime(perFrame);
            }
            totals[k] += perFrame;
        }
        ++blocks;
    }
    if (blocks == 0)
        return;
    for (double& t : totals)
        t /= blocks;
    reportDrawings(state, game, totals);
    state.counters["wall_ms"] = wall / blocks * 1000.0;
    const double frames = static_cast<double>(blocks) * FRAMES_PER_BLOCK;
    state.counters["unblended_draws"] = static_cast<double>(unblended) / frames;
    state.counters["kept_copies"] = static_cast<double>(copies) / frames;
    state.counters["partial_frames"] = static_cast<double>(partial) / frames;
    state.counters["redrawn_share"] =
        partial ? static_cast<double>(redrawn) / partial / (WIDTH * HEIGHT) : 0;
    state.counters["gl_draws"] = static_cast<double>(draws) / frames;
    state.counters["kept_blits"] = static_cast<double>(blits) / frames;
    state.counters["rectangles"] = partial ? static_cast<double>(rects) / partial : 0;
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
    // The tips of the first level (the taught swap at its start, more after its first turns
    // and as time runs down) would hold the board and pause it between moves; the level is
    // measured as a returning player sees it, who has seen them.
    if (auto& data = project::app::Application::instance().data)
        data->wasTip1 = data->wasTip13 = data->wasHelperTip = true;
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

using project::location::GameLocation;

// Tiles going or falling: the part of a move that is the cascade (a swap alone is not).
bool cascading(const GameLocation& level) {
    return level.isRemovingProcess || level.isFallingProcess;
}

// Where a board cell's centre is in the window.
platform::display::Point cellInWindow(Runtime& rt, const GameLocation& level,
                                      project::location::managers::TileCoo cell) {
    const double b = level.blockSize;
    const auto p = level.layers->tile->localToGlobal({(cell.j + 0.5) * b, (cell.i + 0.5) * b});
    const auto& stage = rt.stage();
    const auto& vp = stage->viewport();
    if (vp.width <= 0 || vp.height <= 0)
        return p;
    return {vp.x + p.x * vp.width / stage->stageWidth(),
            vp.y + p.y * vp.height / stage->stageHeight()};
}

const char* const NO_CASCADE = "the move started no cascade (no tiles went)";
// Moves after one that started no cascade (the board took another turn: a tap that met a
// tile still settling) before the benchmark gives up.
constexpr int MOVE_RETRIES = 2;

struct Cascade {
    double cpuSeconds = 0;
    int frames = 0;
    std::string error;  // why no cascade was measured
    double wall = 0;    // wall-clock seconds of those frames
};

// Makes the hint search's move on the level and measures the frames of the cascade it starts,
// drawn as asked.
Cascade measureCascade(GameRun& game, Drawing drawing) {
    auto& rt = game.runtime();
    auto* level = GameLocation::instance();
    if (!level || !level->tileMatrix || !level->layers)
        return {0, 0, "no level is running"};
    if (level->isCompleted || level->isDefeated || level->isPreDefeated)
        return {0, 0, "the level has ended"};
    for (int i = 0; i < MAX_CASCADE_FRAMES && level->isBoardBusy(); ++i)
        rt.stepFrames(1);
    const auto move = project::location::managers::HintManager::patternHint(
        project::location::managers::HintManager::boardOf(*level->tileMatrix));
    if (!move)
        return {0, 0, "the board has no move"};
    const auto a = cellInWindow(rt, *level, (*move)[0]);
    const auto b = cellInWindow(rt, *level, (*move)[1]);
    rt.tap(static_cast<float>(a.x), static_cast<float>(a.y));
    rt.stepFrames(TAP_GAP_FRAMES);
    rt.tap(static_cast<float>(b.x), static_cast<float>(b.y));
    for (int i = 0; i < MOVE_WAIT_FRAMES && !cascading(*level); ++i)
        rt.stepFrames(1);
    if (!cascading(*level))
        return {0, 0, NO_CASCADE};
    Cascade c;
    drawFrames(game, drawing);
    const double start = processCpuSeconds();
    const double wallStart = wallSeconds();
    // Frame by frame, so that only frames of a busy board count.
    while (c.frames < MAX_CASCADE_FRAMES && level->isBoardBusy()) {
        rt.stepFrames(1);
        ++c.frames;
    }
    c.cpuSeconds = processCpuSeconds() - start;
    c.wall = wallSeconds() - wallStart;
    drawFrames(game, Drawing::Game);
    if (c.frames < MIN_CASCADE_FRAMES)
        c.error = "the board rested after " + std::to_string(c.frames) +
                  " frames: no falling and refilling board was measured";
    return c;
}

void BM_CascadeFrame(benchmark::State& state) {
    auto& game = GameRun::get();
    if (!game.gl()) {
        state.SkipWithError("no GL: the frames are not drawn");
        return;
    }
    using project::screen::LevelScreen;
    if (!game.isUp<LevelScreen>() && !game.waitFor<LevelScreen>()) {
        state.SkipWithError("no level screen: run the level benchmark before this one");
        return;
    }
    double seconds[DRAWING_COUNT] = {}, frames[DRAWING_COUNT] = {}, wall = 0;
    for (auto _ : state) {
        Cascade moves[DRAWING_COUNT];
        for (int k = 0; k < DRAWING_COUNT; ++k) {
            moves[k] = measureCascade(game, DRAWINGS[k]);
            for (int retry = 0; retry < MOVE_RETRIES && moves[k].error == NO_CASCADE; ++retry)
                moves[k] = measureCascade(game, DRAWINGS[k]);
            if (!moves[k].error.empty()) {
                state.SkipWithError(moves[k].error.c_str());
                return;
            }
            seconds[k] += moves[k].cpuSeconds;
            frames[k] += moves[k].frames;
            if (k == 0)
                wall += moves[k].wall;
        }
        state.SetIterationTime(moves[0].cpuSeconds / moves[0].frames);
    }
    double perFrame[DRAWING_COUNT] = {}, allFrames = 0;
    for (int k = 0; k < DRAWING_COUNT; ++k) {
        if (frames[k] == 0)
            return;
        perFrame[k] = seconds[k] / frames[k];
        allFrames += frames[k];
    }
    reportDrawings(state, game, perFrame);
    state.counters["wall_ms"] = wall / frames[0] * 1000.0;
    state.counters["frames"] =
        allFrames / (DRAWING_COUNT * static_cast<double>(state.iterations()));
}

void BM_TwoMinuteRun(benchmark::State& state) {
    auto& game = GameRun::get();
    auto& rt = game.runtime();
    constexpr std::int64_t MINUTE = 3600;
    for (auto _ : state) {
        const std::int64_t start = rt.frameCount();
        double atMinute = 0;
        std::optional<double> firstRoundOfSecondMinute;
        double lastRoundStart = 0;
        int rounds = 0;
        auto step = [&](int frames) {
            for (int i = 0; i < frames && rt.frameCount() - start < 2 * MINUTE; ++i) {
                rt.stepFrames(1);
                if (rt.frameCount() - start == MINUTE)
                    atMinute = memoryMb("VmRSS");
            }
        };
        auto& screens = project::app::Application::instance().screenManager;
        while (rt.frameCount() - start < 2 * MINUTE) {
            ++rounds;
            lastRoundStart = memoryMb("VmRSS");
            if (!firstRoundOfSecondMinute && rt.frameCount() - start >= MINUTE)
                firstRoundOfSecondMinute = lastRoundStart;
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
        state.counters["round_growth_mb"] =
            firstRoundOfSecondMinute ? lastRoundStart - *firstRoundOfSecondMinute : 0;
        state.counters["rounds"] = rounds;
    }
}

BENCHMARK(BM_MainMenuFrame)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_LevelScreenFrame)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_CascadeFrame)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);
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
