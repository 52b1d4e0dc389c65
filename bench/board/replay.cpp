// A replay of 200 moves through the headless board driver on a 9 x 9 level and on the largest
// board of the level file: the engine step's CPU time per frame (median and 99th percentile)
// and the whole replay's time. Moves are the first swap in row order that makes a group or
// sets a bonus tile off, so blasts, lines, rays and cascades come often.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>
#include <memory>
#include <vector>

#include "project/app/Application.h"
#include "project/data/AppData.h"
#include "project/location/GameLocation.h"
#include "project/location/driver/BoardDriver.h"

namespace {

using project::location::driver::BoardDriver;

// Plays moves on a headless driver and gathers the duration of single engine steps beside the
// benchmark's own time for the whole replay. levels() picks the two boards, then replay() loads
// one, hooks a timer around the engine step and repeats find, swap and run until idle. The step
// times are pooled over all passes, while the frames and moves counters come from the last pass.
struct Levels {
    int nineByNine = 0;
    int largest = 0;
    int largestRows = 0, largestCols = 0;
};

// The scan runs on the first call only; later calls get the stored result whatever driver they
// pass. A field left at 0 means that no such level was found, which replay() checks before
// loading.
const Levels& levels(BoardDriver& driver) {
    static Levels found = [&] {
        Levels l;
        const auto data = driver.appData();
        int best = 0;
        for (int n = 1; n <= data->maxLevelCount(); ++n) {
            const auto m = data->getTileMatrixByNum(n);
            if (m.empty()) continue;
            const int rows = static_cast<int>(m.size());
            const int cols = static_cast<int>(m.front().size());
            if (!l.nineByNine && rows == 9 && cols == 9) l.nineByNine = n;
            // Size is the number of cells, so 9 x 12 (108) beats 10 x 10 (100). The strict
            // comparison keeps the lowest level number among boards of equal size.
            if (rows * cols > best) {
                best = rows * cols;
                l.largest = n;
                l.largestRows = rows;
                l.largestCols = cols;
            }
        }
        return l;
    }();
    return found;
}

void replay(benchmark::State& state, bool largest) {
    auto driver = std::make_unique<BoardDriver>();
    auto data = driver->appData();
    data->wasTip1 = data->wasTip4 = data->wasTip6 = data->wasTip8 = data->wasTip10 = true;
    const auto& l = levels(*driver);
    const int level = largest ? l.largest : l.nineByNine;
    if (level == 0) {
        state.SkipWithError("no such level in the level file");
        return;
    }
    std::vector<double> steps;
    double frames = 0;
    int moves = 0;
    for (auto _ : state) {
        driver->load(level, 2026);
        // The hook receives the step as a function and has to call it itself. The end time is read
        // before push_back runs, so storing a sample is not in that sample, though it is in the
        // replay's time.
        driver->aroundEngineStep = [&steps](const std::function<void()>& step) {
            const auto t0 = std::chrono::steady_clock::now();
            step();
            steps.push_back(
                std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count());
        };
        moves = 0;
        const auto f0 = driver->frame();
        for (int k = 0; k < 200; ++k) {
            auto move = driver->findMove();
            // A board without a move ends the pass early, so the moves counter can be below 200.
            if (!move) break;
            driver->swapTiles(move->first, move->second);
            // The cascades must come to rest first, so that the next findMove() looks at a settled
            // board.
            driver->runUntilIdle();
            ++moves;
            // A completed level is loaded again to give the remaining moves a board; at k = 30 the
            // second argument is 2056.
            if (driver->location().isCompleted) driver->load(level, 2026 + k);
        }
        frames = static_cast<double>(driver->frame() - f0);
    }
    std::sort(steps.begin(), steps.end());
    if (!steps.empty()) {
        // With 1000 sorted samples the median is element 500 and the 99th percentile element 990.
        // Both indexes stay below the size for any filled list. The factor turns seconds into
        // microseconds.
        state.counters["step_median_us"] = steps[steps.size() / 2] * 1e6;
        state.counters["step_p99_us"] = steps[steps.size() * 99 / 100] * 1e6;
        state.counters["step_max_us"] = steps.back() * 1e6;
    }
    state.counters["frames"] = frames;
    state.counters["moves"] = moves;
    state.counters["level"] = level;
    if (largest) {
        state.counters["rows"] = l.largestRows;
        state.counters["cols"] = l.largestCols;
    }
}

void BM_Replay9x9(benchmark::State& state) { replay(state, false); }
void BM_ReplayLargest(benchmark::State& state) { replay(state, true); }

BENCHMARK(BM_Replay9x9)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_ReplayLargest)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

BENCHMARK_MAIN();
