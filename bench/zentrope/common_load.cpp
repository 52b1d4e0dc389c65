// The start-up load at scale factor 4 as the game does it: the common atlas decoded and cut,
// the game library built on it, the localization file and the bitmap font, from the assets the
// build generated. Each iteration is one whole load, waited for between frames.
#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <thread>

#include "orrinFramework/util/DeviceAdapt.h"
#include "platform/assets/AssetManager.h"
#include "platform/assets/AssetPaths.h"
#include "platform/core/MainThread.h"
#include "project/app/Application.h"
#include "project/preloader/CommonLoad.h"
#include "zentrope/display/LibraryZentrope.h"

static void BM_CommonLoadFactor4(benchmark::State& state) {
    namespace fs = std::filesystem;
    fs::path app = GF_BINARY_DIR;
    if (!fs::exists(app / "assets/4x/common/common.png")) {
        state.SkipWithError("the common assets are not generated in this build");
        return;
    }
    platform::assets::AssetPaths::setApplicationDirectory(app);
    orrinFramework::util::DeviceAdapt::setScaleFactor(4);
    for (auto _ : state) {
        auto load = project::preloader::CommonLoad::create();
        bool done = false;
        load->loadedEvent->addListener([&] { done = true; });
        while (!done) {
            if (platform::core::MainThread::drain() == 0)
                std::this_thread::sleep_for(std::chrono::microseconds(50));
        }
        benchmark::DoNotOptimize(load->gameLib->containsAnimation("adsLoading"));
        state.PauseTiming();
        load->assetManager()->dispose();
        load->destroy();
        project::app::Application::resetInstance();
        state.ResumeTiming();
    }
    orrinFramework::util::DeviceAdapt::setScaleFactor(0);
    platform::assets::AssetPaths::setApplicationDirectory({});
}
BENCHMARK(BM_CommonLoadFactor4)->Unit(benchmark::kMillisecond)->UseRealTime();

BENCHMARK_MAIN();
