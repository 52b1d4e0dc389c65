// The competition's leaderboard with the 100 rows of its test data, on the real art (regions
// and animation libraries; plain textures) and the recording backend:
//   BM_BuildLeaderboard: making the dialog, which builds every row (back, avatar, texts, chest,
//     league badge) and the list; goal at most 30 ms.
//   BM_ClimbFrame: the frames of the own row's climb from place 100 (shown last time) to its
//     place in the test data (the rows in between sliding down, the list scrolling under the
//     lifted row), each timed on its own:
//     the animation clock, the list's frame and the painter's walk to the recording backend.
//     Counter median_frame_ms (goal at most 0.3 ms), p95_frame_ms, draw_calls.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <vector>

#include "Main.h"
#include "orrinFramework/display/ExtendedScrollContainer.h"
#include "orrinFramework/motion/MainJuggler.h"
#include "orrinFramework/util/DeviceAdapt.h"
#include "platform/assets/AssetPaths.h"
#include "platform/core/MainThread.h"
#include "platform/core/Random.h"
#include "platform/display/Stage.h"
#include "platform/display/TextField.h"
#include "platform/net/HttpClient.h"
#include "platform/render/Painter.h"
#include "platform/render/RecordingBackend.h"
#include "platform/tween/Juggler.h"
#include "project/app/AppLayers.h"
#include "project/app/Application.h"
#include "project/buttons/ButtonFixture.h"
#include "project/data/AppData.h"
#include "project/specialEvents/SpecialEventsManager.h"
#include "project/specialEvents/competition/CompetitionArt.h"
#include "project/specialEvents/competition/CompetitionMainDialog.h"
#include "project/specialEvents/competition/CompetitionPlayerScoreView.h"
#include "project/specialEvents/competition/cloud/CompetitionCloud.h"
#include "support/game/CompetitionWorld.h"

using project::app::Application;
using namespace project::specialEvents::competition;

namespace {

// World sets up the global state that the dialog reads (scale factor, Application, main juggler,
// font, art) and its destructor takes it down again, so each benchmark function holds one for its
// whole run. Both benchmarks build the dialog from the same generated rows: one times the
// building, the other the frames of the climb. Destroying a dialog also releases the art, so
// loadArt() must follow each destroy() before the next build().
struct World {
    std::shared_ptr<platform::display::Stage> stage = platform::display::Stage::create(2048, 1536);
    std::shared_ptr<platform::display::Sprite> root = platform::display::Sprite::create();
    std::shared_ptr<platform::tween::Juggler> juggler =
        std::make_shared<platform::tween::Juggler>();
    std::shared_ptr<CompetitionManager> competition;
    CompetitionMainDialog::Rows rows;
    bool ok = false;

    World() {
        orrinFramework::util::DeviceAdapt::setScaleFactor(4);
        Main::stageWidth = 2048;
        Main::stageHeight = 1536;
        Application::resetInstance();
        orrinFramework::motion::MainJuggler::install(juggler);
        platform::assets::AssetPaths::setApplicationDirectory(GF_BINARY_DIR);
        auto& app = Application::instance();
        auto art = buttons_test::loadGameArt(4);
        // Leaves ok false, which the benchmarks report as missing assets. The destructor still
        // runs for such a World, so it can undo steps that were never taken.
        if (!art.atlas || !art.library || !art.font)
            return;
        app.commonAtlas = art.atlas;
        app.gameLib = art.library;
        platform::display::TextField::registerBitmapFont(art.font, "za_dod_main");
        app.data = std::make_shared<project::data::AppData>();
        app.data->setUserName("Me");
        stage->addChild(root);
        app.layers = std::make_shared<project::app::AppLayers>(*root);
        app.eventsManager = std::make_shared<project::specialEvents::SpecialEventsManager>();
        competition = support::game::CompetitionWorld::make(
            {.startLevel = 0, .joined = true, .welcomeShown = true});
        // The seed has to come before the rows are generated, so that their random values are the
        // same in every run.
        platform::core::Random::global().seed(7);
        rows = CompetitionMainDialog::generateTestData();
        ok = loadArt();
    }
    ~World() {
        // The row view's statics are let go while the Application and the juggler are still in
        // place; those two go last.
        CompetitionPlayerScoreView::destroyStatics();
        platform::display::TextField::unregisterCompositor("za_dod_main");
        Application::resetInstance();
        orrinFramework::motion::MainJuggler::install(nullptr);
    }
    // Asks for the art and waits for it, true once it is ready. A request that does not finish
    // within 20 seconds gives false instead of hanging the run.
    static bool loadArt() {
        bool ready = false;
        CompetitionArt::get()->request([&] { ready = true; });
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (!ready && std::chrono::steady_clock::now() < end) {
            // Both are needed in turn: poll() moves the device's HTTP client along, and drain()
            // runs what has been queued for the main thread.
            platform::net::HttpClient::device()->poll();
            platform::core::MainThread::drain();
        }
        return ready;
    }
    // shownPlace has to be stored before the dialog is created, as it is the place the own row was
    // last shown at. The content is then put on the dialog layer, which makes it part of what the
    // painter walks.
    std::shared_ptr<CompetitionMainDialog> build(int shownPlace) {
        competition->progressData()->currentPlaceShown = shownPlace;
        auto d = project::dialog::Dialog::create<CompetitionMainDialog>(rows);
        Application::instance().layers->dialog->addChild(d->content);
        return d;
    }
};

void BM_BuildLeaderboard(benchmark::State& state) {
    World world;
    if (!world.ok) {
        state.SkipWithError("generated assets missing");
        return;
    }
    for (auto _ : state) {
        // Place 0 here, against 100 in the climb benchmark. Adding the content to the layer is
        // timed along with the building.
        auto d = world.build(0);
        benchmark::DoNotOptimize(d->playerPanels().size());
        // Taking down and loading the art again are kept out of the time; only build() is
        // measured.
        state.PauseTiming();
        d->destroy();
        world.loadArt();  // the dialog releases the art with itself
        state.ResumeTiming();
    }
}
BENCHMARK(BM_BuildLeaderboard)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly();

void BM_ClimbFrame(benchmark::State& state) {
    World world;
    if (!world.ok) {
        state.SkipWithError("generated assets missing");
        return;
    }
    platform::render::RecordingBackend backend;
    platform::render::Painter painter(backend);
    std::vector<double> frameMs;
    constexpr double FRAME = 1.0 / 60;
    for (auto _ : state) {
        state.PauseTiming();
        auto d = world.build(100);
        // Up to the climb's start (1.5 s).
        for (int f = 0; f < 91; ++f)
            world.juggler->advanceTime(FRAME);
        state.ResumeTiming();
        const auto you = CompetitionPlayerScoreView::you;
        // The loop ends when the row stops animating, at the latest after 720 frames or 12 s of
        // animation. The test for f == 0 lets the first frame run even if the row does not yet
        // report that it is animating.
        for (int f = 0; f < 60 * 12 && you && (you->isAnimating() || f == 0); ++f) {
            const auto t0 = std::chrono::steady_clock::now();
            // The order is that of a real frame: the tweens move the rows, the list follows, and
            // only then does the painter walk the finished state.
            world.juggler->advanceTime(FRAME);
            d->list()->advanceTime(FRAME);
            painter.renderFrame(*world.stage);
            const auto t1 = std::chrono::steady_clock::now();
            frameMs.push_back(std::chrono::duration<double, std::milli>(t1 - t0).count());
        }
        state.PauseTiming();
        d->destroy();
        world.loadArt();
        state.ResumeTiming();
    }
    // Frames of all passes are sorted together. With 600 samples the median is element 300 and the
    // 95th percentile element 570; an empty list sets none of the three counters.
    std::sort(frameMs.begin(), frameMs.end());
    if (!frameMs.empty()) {
        state.counters["median_frame_ms"] = frameMs[frameMs.size() / 2];
        state.counters["p95_frame_ms"] = frameMs[frameMs.size() * 95 / 100];
        state.counters["frames"] = static_cast<double>(frameMs.size());
    }
    state.counters["draw_calls"] = backend.drawCalls();
}
// Three passes are enough because each yields many frame samples, and the counters rest on those,
// not on the pass time.
BENCHMARK(BM_ClimbFrame)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

BENCHMARK_MAIN();
