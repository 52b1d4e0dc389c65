// The level map with 4000 levels done: entering it (the scrolled content, a window of 201
// buttons with their digits and stars, the scenery), one frame of a fast fling that grows the
// window, a ten-second fling across 4000 levels timed frame by frame (the map's step: scenery
// and window growth; goal: median frame at most 0.3 ms, the scenery's piece count fixed), and
// what a frame of the map costs in draw calls on the recording backend (the digits and stars of
// every level are four batches).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <vector>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "Main.h"
#include "orrinFramework/motion/MainJuggler.h"
#include "orrinFramework/util/DeviceAdapt.h"
#include "platform/assets/AssetManager.h"
#include "platform/display/Sprite.h"
#include "platform/display/Stage.h"
#include "platform/display/Texture.h"
#include "platform/display/TextureAtlas.h"
#include "platform/render/Painter.h"
#include "platform/render/RecordingBackend.h"
#include "platform/tween/Juggler.h"
#include "project/app/AppLayers.h"
#include "project/app/Application.h"
#include "project/data/AppData.h"
#include "project/preloader/ResourceManager.h"
#include "project/screen/ScreenManager.h"
#include "project/screen/levelPack/LevelPack.h"
#include "project/screen/levelPack/LevelPackAnimations.h"
#include "project/screen/levelPack/LevelPackInitData.h"
#include "project/screen/levelPack/LevelPackScroller.h"
#include "project/screen/levelPack/LevelPositions.h"
#include "zentrope/display/LibraryLoaderSeparetly.h"
#include "zentrope/display/LibraryZentrope.h"

namespace fs = std::filesystem;
using project::app::Application;
using project::screen::levelPack::LevelPack;

namespace {

// A file that can't be opened gives an empty string instead of an error, and the callers test for
// empty to learn that the generated assets are missing.
std::string readFile(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// A plain texture of the atlas picture's size: the measurements need the regions only.
std::shared_ptr<platform::display::TextureAtlas> atlas(const std::string& folder,
                                                       const std::string& name) {
    const fs::path dir = fs::path(GF_BINARY_DIR) / "assets" / "4x" / folder;
    const std::string xml = readFile(dir / (name + ".xml"));
    // Null stands for a missing atlas description; World's constructor checks for it and leaves ok
    // false.
    if (xml.empty())
        return nullptr;
    return platform::display::TextureAtlas::create(
        platform::display::Texture::fromColor(4096, 4096, 0xFFFFFF), xml, name + ".xml");
}

// The game around the map, without a window or a running loop: a stage, a root sprite, a juggler
// and the Application singleton filled with what the map reads. The singleton is process-wide, so
// the constructor starts from a reset instance and the destructor resets it again, which keeps one
// benchmark's state out of the next.
struct World {
    std::shared_ptr<platform::display::Stage> stage = platform::display::Stage::create(2048, 1536);
    std::shared_ptr<platform::display::Sprite> root = platform::display::Sprite::create();
    std::shared_ptr<platform::tween::Juggler> juggler =
        std::make_shared<platform::tween::Juggler>();
    // Turns true only as the constructor's last act. Each benchmark tests it before calling
    // enter(), which uses app.data and app.screenManager unchecked.
    bool ok = false;

    World() {
        orrinFramework::util::DeviceAdapt::setScaleFactor(4);
        Main::stageWidth = 2048;
        Main::stageHeight = 1536;
        Application::resetInstance();
        orrinFramework::motion::MainJuggler::install(juggler);
        auto& app = Application::instance();
        app.commonAtlas = atlas("common", "common");
        auto map = atlas("levelMap", "levelMap");
        const std::string lib =
            readFile(fs::path(GF_BINARY_DIR) / "assets" / "level_map" / "library.json");
        // Leaving here keeps screenManager unset on the freshly reset Application, which is why
        // the destructor tests that pointer before it looks for a screen.
        if (!app.commonAtlas || !map || lib.empty())
            return;
        app.assets = platform::assets::AssetManager::create();
        app.assets->addTextureAtlas("levelMap", map);
        app.resourceManager = std::make_shared<project::preloader::ResourceManager>();
        auto doc = nlohmann::json::parse(lib);
        app.resourceManager->levelMapAnimationLib =
            zentrope::display::LibraryLoaderSeparetly::loadLibrary(&doc, map, 1)->library();
        app.data = std::make_shared<project::data::AppData>();
        stage->addChild(root);
        app.layers = std::make_shared<project::app::AppLayers>(*root);
        app.screenManager = std::make_shared<project::screen::ScreenManager>();
        ok = true;
    }
    // The current screen is destroyed first, while the Application's data, layers and the juggler
    // are still in place; only then are the singleton reset and the juggler uninstalled. The
    // stage, root and juggler members go after this body has run.
    ~World() {
        auto& app = Application::instance();
        if (app.screenManager && app.screenManager->currentScreen)
            app.screenManager->currentScreen->destroy();
        Application::resetInstance();
        orrinFramework::motion::MainJuggler::install(nullptr);
    }

    // Replaces the current map with a new one: the old screen is destroyed, progress is stored,
    // and only then is the map created from the init data. The caller gets a shared pointer to the
    // same map that was handed to the screen manager. Callers that need a moved or drawn map call
    // step() themselves.
    std::shared_ptr<LevelPack> enter(int maxDoneLevel, int fromLevel = -1) {
        auto& app = Application::instance();
        if (app.screenManager->currentScreen)
            app.screenManager->currentScreen->destroy();
        app.data->setMaxDoneLevel(maxDoneLevel);
        project::screen::levelPack::LevelPackInitData init;
        init.fromLevelNum = fromLevel;
        auto map = LevelPack::create(init);
        app.screenManager->changeScreen(map, false);
        // Called by hand, since nothing here loads resources that could report their arrival.
        app.screenManager->onResourceLoaded();
        return map;
    }
};

void BM_EnterMapAt4000(benchmark::State& state) {
    World world;
    if (!world.ok) {
        state.SkipWithError("generated assets missing");
        return;
    }
    // One entry before the loop, so that the first timed iteration also has an old map to destroy.
    // Every timed entry therefore covers the teardown of one map and the building of the next.
    world.enter(4000);
    for (auto _ : state) {
        auto map = world.enter(4000);
        benchmark::DoNotOptimize(map->builtCount());
    }
    // The loop's map pointer is out of scope by now, so the count is read from the screen still
    // current. The cast holds because enter() puts only a LevelPack there.
    state.counters["built_indices"] =
        std::static_pointer_cast<LevelPack>(Application::instance().screenManager->currentScreen)
            ->builtCount();
}
BENCHMARK(BM_EnterMapAt4000)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly();

// 300 stage units a frame upward: ten new indices each frame.
void BM_FlingFrame(benchmark::State& state) {
    World world;
    if (!world.ok) {
        state.SkipWithError("generated assets missing");
        return;
    }
    auto map = world.enter(2000);
    // The first step after entering is kept out of the timing, here and after each replacement
    // below.
    map->step();
    int frames = 0;
    for (auto _ : state) {
        // The first map makes 149 moves and each later one 150, as the replacement comes before
        // the move of frame 150, 300 and so on. That is at most 150 x 300 = 45,000 units of travel
        // on one map.
        if (++frames % 150 == 0) {  // near the top: a fresh map
            state.PauseTiming();
            map = world.enter(2000);
            map->step();
            state.ResumeTiming();
        }
        const auto& s = map->scroller();
        s->setVerticalScrollPosition(s->verticalScrollPosition() - 300);
        map->step();
    }
}
BENCHMARK(BM_FlingFrame)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly();

// Ten seconds of frames (600) flinging from level 150 to level 4150 at an even speed: each
// iteration is one whole fling on a fresh map, every frame's step timed on its own.
void BM_TenSecondFlingAcross4000Levels(benchmark::State& state) {
    World world;
    if (!world.ok) {
        state.SkipWithError("generated assets missing");
        return;
    }
    constexpr int FRAMES = 600;
    constexpr int FROM = 150;
    constexpr int TO = FROM + 4000;
    // Later levels have smaller scroll positions, so this difference is positive and the fling
    // subtracts it.
    const double distance =
        LevelPack::scrollPositionForLevel(FROM) - LevelPack::scrollPositionForLevel(TO);
    std::vector<double> frameMs;
    // Room for 64 flings, 38,400 samples, while the five registered iterations produce 3,000, so
    // the vector does not reallocate during a fling.
    frameMs.reserve(static_cast<std::size_t>(FRAMES) * 64);
    int minPieces = 1 << 30, maxPieces = 0;
    for (auto _ : state) {
        state.PauseTiming();
        // With 4296 levels done, the whole stretch from 150 to 4150 consists of finished levels.
        auto map = world.enter(4296, FROM);
        map->step();
        const auto& s = map->scroller();
        const double start = s->verticalScrollPosition();
        state.ResumeTiming();
        for (int f = 1; f <= FRAMES; ++f) {
            // Each position is worked out from the start instead of from the previous frame, so
            // rounding does not build up: frame 300 is half the distance away and frame 600
            // exactly the whole of it.
            s->setVerticalScrollPosition(start - distance * f / FRAMES);
            // The clock brackets step() alone; moving the scroller, storing the sample and
            // counting pieces count towards the iteration's time but not the frame's.
            const auto t0 = std::chrono::steady_clock::now();
            map->step();
            const auto t1 = std::chrono::steady_clock::now();
            frameMs.push_back(std::chrono::duration<double, std::milli>(t1 - t0).count());
            const int pieces = map->scenery()->pieceCount();
            minPieces = std::min(minPieces, pieces);
            maxPieces = std::max(maxPieces, pieces);
        }
    }
    // Sorting turns ranks into percentiles: of 3,000 samples the median is index 1500, the 95th
    // percentile index 2850 and the maximum the last one.
    std::sort(frameMs.begin(), frameMs.end());
    if (!frameMs.empty()) {
        state.counters["median_frame_ms"] = frameMs[frameMs.size() / 2];
        state.counters["p95_frame_ms"] = frameMs[frameMs.size() * 95 / 100];
        state.counters["max_frame_ms"] = frameMs.back();
    }
    state.counters["pieces_min"] = minPieces;
    state.counters["pieces_max"] = maxPieces;
    // A fixed piece count is a condition of the measurement, so a single differing frame turns the
    // result into an error.
    if (minPieces != maxPieces)
        state.SkipWithError("the scenery's piece count changed during the fling");
}
BENCHMARK(BM_TenSecondFlingAcross4000Levels)->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_MapFrameDrawCalls(benchmark::State& state) {
    World world;
    if (!world.ok) {
        state.SkipWithError("generated assets missing");
        return;
    }
    auto map = world.enter(4000);
    // One step brings the map up to date before drawing; after that it stands still, and the loop
    // times only renderFrame on an unchanging scene.
    map->step();
    platform::render::RecordingBackend backend;
    platform::render::Painter painter(backend);
    for (auto _ : state)
        painter.renderFrame(*world.stage);
    state.counters["draw_calls"] = backend.drawCalls();
    state.counters["meshes"] = painter.stats().meshes;
}
BENCHMARK(BM_MapFrameDrawCalls)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
