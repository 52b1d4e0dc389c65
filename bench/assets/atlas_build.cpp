// Speed of the atlas compiler: packing alone, and a whole atlas (rasterise, trim, pack) from
// the generated sources of the build tree (run after building gf_assets).
#include <benchmark/benchmark.h>

#include <filesystem>
#include <random>
#include <thread>

#include "AtlasBuilder.h"
#include "MaxRectsPacker.h"

namespace {

// Measures the packer alone on 300 made-up rectangles, then AtlasBuilder on atlas lists from the
// build tree at factors 4 and 2. Both benchmarks construct a new object inside the timed loop, so
// no pass begins with a partly filled page, and construction is part of the time.
void BM_PackThreeHundredRegions(benchmark::State& state) {
    std::mt19937 rnd(3);
    std::vector<std::pair<int, int>> sizes;
    for (int i = 0; i < 300; ++i) {
        // rnd() % 150 gives 0 to 149, so each side is 8 to 157. The fixed seed keeps the list the
        // same from run to run.
        sizes.push_back({int(rnd() % 150) + 8, int(rnd() % 150) + 8});
    }
    for (auto _ : state) {
        tools::atlas::MaxRectsPacker packer(2048, 2048);
        int placed = 0;
        for (auto [w, h] : sizes) {
            // A rectangle that finds no place adds 0 and the packing goes on.
            placed += packer.insert(w, h).has_value();
        }
        benchmark::DoNotOptimize(placed);
    }
}
BENCHMARK(BM_PackThreeHundredRegions)->Unit(benchmark::kMillisecond);

void BM_BuildAtlas(benchmark::State& state, const char* name, int factor) {
    std::filesystem::path list = std::filesystem::path(GF_BINARY_DIR) / "art" / name;
    if (!std::filesystem::exists(list)) {
        state.SkipWithError("build gf_assets first");
        return;
    }
    // hardware_concurrency() may return 0 when the count is unknown; the builder still gets one
    // thread then.
    int threads = int(std::max(1u, std::thread::hardware_concurrency()));
    for (auto _ : state) {
        tools::atlas::AtlasBuilder b(list.string(), factor);
        b.build(2048, threads);
        benchmark::DoNotOptimize(b.pageWidth());
    }
}
BENCHMARK_CAPTURE(BM_BuildAtlas, common_4x, "common.atlas", 4)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_BuildAtlas, common_2x, "common.atlas", 2)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_BuildAtlas, menu_4x, "menu.atlas", 4)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
