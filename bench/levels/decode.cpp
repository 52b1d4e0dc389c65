// The level file as play reads it: parsing the packed file the build generated (4297 levels),
// and decoding one level record from the held file (the one-entry cache bypassed by asking for
// two levels in turn).
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "platform/assets/AssetPaths.h"
#include "project/managers/LevelFile.h"
#include "project/managers/LevelsDecodingManager.h"

namespace {

std::string packedFile() {
    std::ifstream in(std::filesystem::path(GF_BINARY_DIR) / "assets/levels.xml", std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

void BM_ParsePackedFile(benchmark::State& state) {
    const auto text = packedFile();
    if (text.empty()) {
        state.SkipWithError("assets/levels.xml is not generated in this build");
        return;
    }
    std::size_t levels = 0;
    for (auto _ : state) {
        auto file = project::managers::LevelFile::parse(text);
        levels = file ? file->size() : 0;
        benchmark::DoNotOptimize(file);
    }
    state.counters["levels"] = static_cast<double>(levels);
    state.counters["bytes"] = static_cast<double>(text.size());
}
BENCHMARK(BM_ParsePackedFile)->Unit(benchmark::kMillisecond);

void BM_DecodeOneLevel(benchmark::State& state) {
    const auto text = packedFile();
    project::managers::LevelsDecodingManager decoder;
    decoder.currentLevelCount = [] { return 4297; };
    if (text.empty() || !decoder.loadFromText(text)) {
        state.SkipWithError("assets/levels.xml is not generated in this build");
        return;
    }
    int n = 0;
    for (auto _ : state) {
        // Alternating levels far apart: every ask decodes.
        auto level = decoder.decodeSingleLevelFromXML(n++ % 2 ? 4200 : 1200);
        benchmark::DoNotOptimize(level);
    }
}
BENCHMARK(BM_DecodeOneLevel)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
