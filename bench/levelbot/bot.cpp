// The level bot's speed. BotGameOnLargestLevels: games per second on the largest levels of the
// built level file, one core (each iteration one whole game at the bot's pace, a new seed each
// time). WholeFileCheck: the bot's check of all 4297 levels with every seed, on
// GF_BENCH_JOBS worker processes (default one a core); one iteration, wall time. Run it by hand:
//   nice -n 15 build/bench/bench_levelbot_bot --benchmark_filter=WholeFileCheck
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include "levels/Board.h"
#include "levels/BotCheck.h"
#include "levels/ForkPool.h"
#include "levels/LevelBot.h"
#include "levels/LevelFileReader.h"

namespace {

using namespace tools::levels;

const std::string& fileBytes() {
    static const std::string bytes = [] {
        std::ifstream in(std::string(GF_BINARY_DIR) + "/assets/levels.xml", std::ios::binary);
        std::ostringstream s;
        s << in.rdbuf();
        return s.str();
    }();
    return bytes;
}

const std::vector<LevelRecord>& levels() {
    static const std::vector<LevelRecord> all = LevelFileReader::parse(fileBytes());
    return all;
}

void BotGameOnLargestLevels(benchmark::State& state) {
    std::vector<LevelRecord> largest = levels();
    std::stable_sort(largest.begin(), largest.end(), [](const LevelRecord& a, const LevelRecord& b) {
        return Board::fromCodes(a.matrix).playableCount() > Board::fromCodes(b.matrix).playableCount();
    });
    largest.resize(std::min<std::size_t>(largest.size(), 10));
    const LevelBot bot;
    std::uint64_t seed = 1;
    std::int64_t frames = 0, won = 0;
    for (auto _ : state) {
        const LevelRecord& r = largest[seed % largest.size()];
        const BotResult b = bot.play(r, seed++, LevelBot::fullTimeFrames(r.treeStarTime));
        frames += b.frames;
        won += b.won ? 1 : 0;
    }
    state.counters["games/s"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
    state.counters["won"] = static_cast<double>(won) / static_cast<double>(state.iterations());
    state.counters["playFrames/game"] = static_cast<double>(frames) / static_cast<double>(state.iterations());
    state.SetLabel(std::to_string(Board::fromCodes(largest.front().matrix).playableCount()) + " cells and fewer");
}
BENCHMARK(BotGameOnLargestLevels)->Unit(benchmark::kMillisecond)->MinTime(5.0);

void WholeFileCheck(benchmark::State& state) {
    BotCheckOptions o;
    o.workers = ForkPool::defaultWorkers();
    if (const char* jobs = std::getenv("GF_BENCH_JOBS")) o.workers = std::max(1, std::atoi(jobs));
    std::size_t problems = 0;
    for (auto _ : state) {
        const Verdict v = BotCheck::run(levels(), {}, VerdictFile::fingerprint(fileBytes()), o);
        problems = BotCheck::problems(v).size();
    }
    state.counters["workers"] = o.workers;
    state.counters["problems"] = static_cast<double>(problems);
}
BENCHMARK(WholeFileCheck)->Unit(benchmark::kSecond)->Iterations(1)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
