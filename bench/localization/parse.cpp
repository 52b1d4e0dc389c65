// Parsing the whole localization file (goal: at most 20 ms) and looking texts up in it.
#include <benchmark/benchmark.h>

#include <fstream>
#include <sstream>
#include <string>

#include "platform/core/ServiceContext.h"
#include "project/localization/Language.h"

namespace {

using project::localization::Language;

const std::string& fileText() {
    // The static is filled on the first call and shared by all three benchmarks, so the disk is
    // read once and outside their loops. A missing file leaves it empty.
    static const std::string text = [] {
        std::ifstream in(std::string(GF_BINARY_DIR) + "/assets/localization.xml", std::ios::binary);
        std::ostringstream s;
        s << in.rdbuf();
        return s.str();
    }();
    return text;
}

void BM_ParseLocalizationFile(benchmark::State& state) {
    const std::string& text = fileText();
    if (text.empty()) {
        state.SkipWithError("assets/localization.xml is missing: build gf_localization");
        return;
    }
    for (auto _ : state) {
        // The parsed data dies at the end of each iteration, so the time includes freeing it.
        auto data = Language::parseLangXML(text);
        benchmark::DoNotOptimize(data);
    }
    // Total bytes over all iterations, from which the library reports throughput.
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
}
BENCHMARK(BM_ParseLocalizationFile)->Unit(benchmark::kMillisecond);

// Parse plus building the lookup index, which is what the start of the game pays.
void BM_InitLanguage(benchmark::State& state) {
    const std::string& text = fileText();
    for (auto _ : state) {
        Language::initLanguage(Language::parseLangXML(text), false, {"de-DE"});
    }
    // The installed language outlives the loop, so it is dropped here to keep it from the next
    // benchmark.
    platform::core::ServiceContext::reset<Language>();
}
BENCHMARK(BM_InitLanguage)->Unit(benchmark::kMillisecond);

void BM_GetTextWithPlaceholders(benchmark::State& state) {
    // Parsing and installing happen once, untimed; the loop measures lookups only.
    Language::setLanguageVecData(Language::parseLangXML(fileText()));
    for (auto _ : state) {
        // One iteration is two lookups, one filling two placeholders and one plain, so the
        // reported time is their sum.
        benchmark::DoNotOptimize(Language::getText(Language::POT_TUTORIAL_DESCRIPTION, "25", "35"));
        benchmark::DoNotOptimize(Language::getText(Language::SETTINGS));
    }
    platform::core::ServiceContext::reset<Language>();
}
BENCHMARK(BM_GetTextWithPlaceholders);

}  // namespace

BENCHMARK_MAIN();
