// Building the largest board of the level file (level 3920: 9 x 11 places with holes, both
// under-layer kinds, locks, empty starts, preset bonus tiles and the frame) into a running
// location, on a 2048 x 1536 tablet stage with the generated common art at scale factor 4; then
// one frame of it on the recording backend, with its draw calls.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "Main.h"
#include "orrinFramework/device/DeviceInfo.h"
#include "platform/render/Painter.h"
#include "platform/render/RecordingBackend.h"
#include "project/app/AppLayers.h"
#include "project/buttons/ButtonFixture.h"
#include "project/config/GamePlayConfig.h"
#include "project/data/AppData.h"
#include "project/location/GameLocation.h"
#include "project/managers/LevelsDecodingManager.h"

namespace {

constexpr int LARGEST_LEVEL = 3920;

struct Ground {
    std::shared_ptr<platform::display::Stage> stage;
    bool ok = false;
    Ground() {
        orrinFramework::util::DeviceAdapt::setScaleFactor(4);
        auto& app = project::app::Application::instance();
        const auto art = buttons_test::loadGameArt(4);
        std::ifstream in(std::filesystem::path(GF_BINARY_DIR) / "assets/levels.xml");
        const std::string text(std::istreambuf_iterator<char>(in), {});
        if (!art.atlas || text.empty())
            return;
        app.commonAtlas = art.atlas;
        app.gameLib = art.library;
        Main::stageWidth = 2048;
        Main::stageHeight = 1536;
        orrinFramework::device::DeviceInfo::isPhone = false;
        stage = platform::display::Stage::create(2048, 1536);
        auto root = platform::display::Sprite::create();
        stage->addChild(root);
        app.layers = std::make_shared<project::app::AppLayers>(*root);
        app.data = std::make_shared<project::data::AppData>();
        app.data->levelNum = LARGEST_LEVEL;
        app.gameConfig = std::make_shared<project::config::GamePlayConfig>();
        app.gameConfig->levels = std::make_shared<project::managers::LevelsDecodingManager>();
        app.gameConfig->levels->currentLevelCount = [] { return 4297; };
        ok = app.gameConfig->levels->loadFromText(text);
    }
};

void BM_BuildLargestBoard(benchmark::State& state) {
    Ground ground;
    if (!ground.ok) {
        state.SkipWithError("the generated art or level file is missing");
        return;
    }
    using project::location::GameLocation;
    for (auto _ : state) {
        GameLocation::createInstance();
        GameLocation::instance()->create();
        state.PauseTiming();
        GameLocation::destroyInstance();
        state.ResumeTiming();
    }
    GameLocation::createInstance();
    GameLocation::instance()->create();
    platform::render::RecordingBackend backend;
    platform::render::Painter painter(backend);
    painter.renderFrame(*ground.stage);
    state.counters["draw_calls"] = backend.drawCalls();
    state.counters["meshes"] = painter.stats().meshes;
    GameLocation::destroyInstance();
}
BENCHMARK(BM_BuildLargestBoard)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
