// Loading a screen's folder through the asset manager: 16 pictures of 256 x 256 with their
// atlas descriptions and a JSON document, decoded on the worker, taken over between frames.
#include <benchmark/benchmark.h>

#include <fstream>

#include "platform/assets/AssetManager.h"
#include "platform/assets/AssetPaths.h"
#include "platform/assets/PictureDecoder.h"
#include "platform/core/MainThread.h"
#include "support/app/TempDir.h"

using namespace platform;

// Times one asset manager's whole life: create, enqueue a folder, load, look up one region,
// dispose. The folder is written once, before the timed loop, and the application directory is
// pointed at it so that the relative name "screen" is found there. Each pass makes a new manager,
// so no pass starts with pictures that an earlier manager holds.
static void BM_LoadFolder(benchmark::State& state) {
    support::app::TempDir dir("gf_bench_assets");
    std::filesystem::create_directories(dir.path() / "screen");
    std::vector<std::uint8_t> px(256 * 256 * 4, 200);
    for (int i = 0; i < 16; ++i) {
        std::string name = "atlas" + std::to_string(i);
        std::string error;
        assets::PictureDecoder::writePng((dir.path() / "screen" / (name + ".png")).string(), 256,
                                         256, px, error);
        std::ofstream xml(dir.path() / "screen" / (name + ".xml"));
        xml << "<TextureAtlas imagePath=\"" << name << ".png\">";
        // The 64 regions form an 8 by 8 grid of 32 pixel cells that exactly covers the 256 pixel
        // picture: r = 10 gives x = 64 and y = 32.
        for (int r = 0; r < 64; ++r)
            xml << "<SubTexture name=\"" << name << "_" << r << "\" x=\"" << (r % 8) * 32
                << "\" y=\"" << (r / 8) * 32 << "\" width=\"32\" height=\"32\"/>";
        xml << "</TextureAtlas>";
    }
    std::ofstream(dir.path() / "screen" / "library.json") << R"({"symbols": [1, 2, 3]})";
    assets::AssetPaths::setApplicationDirectory(dir.path());
    for (auto _ : state) {
        auto m = assets::AssetManager::create();
        m->enqueue("screen");
        bool done = false;
        m->loadQueue([&] { done = true; });
        // The queue is drained on this thread without sleeping between turns, so waiting for the
        // worker counts in the measured time.
        while (!done)
            core::MainThread::drain();
        benchmark::DoNotOptimize(m->getTexture("atlas3_10"));
        m->dispose();
    }
    assets::AssetPaths::setApplicationDirectory({});
}
BENCHMARK(BM_LoadFolder)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
