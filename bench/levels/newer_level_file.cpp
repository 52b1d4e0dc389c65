// The check a downloaded level file passes before it is taken: the whole generated file of
// 4297 levels parsed and searched for the last level, as the publisher utility does with the
// body of "/levels.xml" before it writes the file and the new version. Goal: at most 50 ms.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "DIZeroroRezor.h"
#include "project/app/Application.h"
#include "project/data/AppData.h"

namespace {

void BM_CheckDownloadedLevelFile(benchmark::State& state) {
    std::ifstream in(std::filesystem::path(GF_BINARY_DIR) / "assets/levels.xml", std::ios::binary);
    const std::string text(std::istreambuf_iterator<char>(in), {});
    if (text.empty()) {
        state.SkipWithError("no generated level file (build the assets first)");
        return;
    }
    auto& app = project::app::Application::instance();
    app.data = std::make_shared<project::data::AppData>();
    if (app.data->maxLevelCount() != 4297) {
        state.SkipWithError("the last level is not 4297");
        return;
    }
    for (auto _ : state) {
        std::string why;
        const bool usable = DIZeroroRezor::isUsableLevelsFile(text, &why);
        if (!usable) {
            state.SkipWithError(("the generated file is refused: " + why).c_str());
            return;
        }
        benchmark::DoNotOptimize(usable);
    }
    state.SetBytesProcessed(std::int64_t(state.iterations()) * std::int64_t(text.size()));
    app.data.reset();
}
BENCHMARK(BM_CheckDownloadedLevelFile)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
