// The level map with 4000 levels done: entering it (the scrolled content, a window of 201
// buttons with their digits and stars, the scenery), one frame of a fast fling that grows the
// window, and what a frame of the map costs in draw calls on the recording backend (the digits
// and stars of every level are four batches).
#include <benchmark/benchmark.h>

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
#include "project/screen/levelPack/LevelPackScroller.h"
#include "zentrope/display/LibraryLoaderSeparetly.h"
#include "zentrope/display/LibraryZentrope.h"

namespace fs = std::filesystem;
using project::app::Application;
using project::screen::levelPack::LevelPack;

namespace {

std::string readFile(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// A plain texture of the atlas picture's size: the measurements need the regions only.
std::shared_ptr<platform::display::TextureAtlas> atlas(const std::string& folder,
                                                       const std::string& name) {
    const fs::path dir = fs::path(GF_BINARY_DIR) / "assets" / "4x" / folder;
    const std::string xml = readFile(dir / (name + ".xml"));
    if (xml.empty())
        return nullptr;
    return platform::display::TextureAtlas::create(
        platform::display::Texture::fromColor(4096, 4096, 0xFFFFFF), xml, name + ".xml");
}

struct World {
    std::shared_ptr<platform::display::Stage> stage = platform::display::Stage::create(2048, 1536);
    std::shared_ptr<platform::display::Sprite> root = platform::display::Sprite::create();
    std::shared_ptr<platform::tween::Juggler> juggler =
        std::make_shared<platform::tween::Juggler>();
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
    ~World() {
        auto& app = Application::instance();
        if (app.screenManager && app.screenManager->currentScreen)
            app.screenManager->currentScreen->destroy();
        Application::resetInstance();
        orrinFramework::motion::MainJuggler::install(nullptr);
    }

    std::shared_ptr<LevelPack> enter(int maxDoneLevel) {
        auto& app = Application::instance();
        if (app.screenManager->currentScreen)
            app.screenManager->currentScreen->destroy();
        app.data->setMaxDoneLevel(maxDoneLevel);
        auto map = LevelPack::create();
        app.screenManager->changeScreen(map, false);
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
    world.enter(4000);
    for (auto _ : state) {
        auto map = world.enter(4000);
        benchmark::DoNotOptimize(map->builtCount());
    }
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
    map->step();
    int frames = 0;
    for (auto _ : state) {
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

void BM_MapFrameDrawCalls(benchmark::State& state) {
    World world;
    if (!world.ok) {
        state.SkipWithError("generated assets missing");
        return;
    }
    auto map = world.enter(4000);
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
