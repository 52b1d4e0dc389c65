// The hint search of a settled board: the sixteen patterns around every tile against trying
// every swap of two unlocked neighbours with a scan of the whole board for a line (a bare scan
// that stops at the first line, and the board matcher's group search as the headless driver's
// findMove uses it), side by side,
// on a 9 x 9 level and on the largest board of the level file; each on the level's starting
// board (a move is usually found early) and on a board of the same shape without any move (both
// searches go through everything). Then a reshuffle's recolour of the largest board.
#include <benchmark/benchmark.h>

#include <memory>
#include <optional>
#include <utility>

#include "project/data/AppData.h"
#include "project/location/GameLocation.h"
#include "project/location/Tile.h"
#include "project/location/TileMatrix.h"
#include "project/location/driver/BoardDriver.h"
#include "project/location/managers/HintManager.h"
#include "project/location/managers/MatchManager.h"
#include "project/location/managers/ShufflingManager.h"

namespace {

using project::location::driver::BoardDriver;
using project::location::managers::HintManager;
using project::location::managers::ShufflingManager;
using project::location::managers::TileCoo;
using Board = HintManager::Board;

struct Levels {
    int nineByNine = 0;
    int largest = 0;
};

BoardDriver& driver() {
    static auto d = [] {
        auto made = std::make_unique<BoardDriver>();
        auto data = made->appData();
        data->wasTip1 = data->wasTip4 = data->wasTip6 = data->wasTip8 = data->wasTip10 = true;
        return made;
    }();
    return *d;
}

const Levels& levels() {
    static const Levels found = [] {
        Levels l;
        const auto data = driver().appData();
        int best = 0;
        for (int n = 1; n <= data->maxLevelCount(); ++n) {
            const auto m = data->getTileMatrixByNum(n);
            if (m.empty())
                continue;
            const int rows = static_cast<int>(m.size());
            const int cols = static_cast<int>(m.front().size());
            if (!l.nineByNine && rows == 9 && cols == 9)
                l.nineByNine = n;
            if (rows * cols > best) {
                best = rows * cols;
                l.largest = n;
            }
        }
        return l;
    }();
    return found;
}

// The level's starting board, or the same cells recoloured 2 + (row + column) mod 4: no move.
Board boardOf(int level, bool stuck) {
    driver().load(level, 2026);
    Board b = HintManager::boardOf(*driver().location().tileMatrix);
    if (stuck)
        for (int i = 0; i < b.rows; ++i)
            for (int j = 0; j < b.cols; ++j) {
                auto& c = b.cells[static_cast<std::size_t>(i * b.cols + j)];
                if (c.tileNum != 0) {
                    c.tileNum = 2 + (i + j) % 4;
                    c.locked = false;
                    c.bonus = false;
                }
            }
    return b;
}

bool anyLine(const Board& b) {
    for (int i = 0; i < b.rows; ++i)
        for (int j = 0; j < b.cols; ++j) {
            const int n = b.at(i, j).tileNum;
            if (n < 1 || n > 6)
                continue;
            if (b.at(i, j + 1).tileNum == n && b.at(i, j + 2).tileNum == n)
                return true;
            if (b.at(i + 1, j).tileNum == n && b.at(i + 2, j).tileNum == n)
                return true;
        }
    return false;
}

// The plain way: exchange each pair of unlocked neighbours and scan the whole board.
std::optional<std::pair<TileCoo, TileCoo>> everySwap(Board& b) {
    for (int i = b.rows - 1; i >= 0; --i)
        for (int j = 0; j < b.cols; ++j)
            for (const TileCoo n : {TileCoo{i, j + 1}, TileCoo{i - 1, j}}) {
                if (n.i < 0 || n.j >= b.cols)
                    continue;
                auto& x = b.cells[static_cast<std::size_t>(i * b.cols + j)];
                auto& y = b.cells[static_cast<std::size_t>(n.i * b.cols + n.j)];
                if (x.tileNum == 0 || y.tileNum == 0 || x.locked || y.locked)
                    continue;
                std::swap(x, y);
                const bool line = anyLine(b);
                std::swap(x, y);
                if (line)
                    return std::make_pair(TileCoo{i, j}, n);
            }
    return std::nullopt;
}

// The same with the board matcher's search of the whole board for groups.
std::optional<std::pair<TileCoo, TileCoo>> everySwapMatcher(Board& b) {
    using project::location::managers::MatchManager;
    const MatchManager::Reader reader = [&b](int i, int j) -> std::optional<MatchManager::Probe> {
        const auto& c = b.at(i, j);
        if (c.tileNum == 0)
            return std::nullopt;
        return MatchManager::Probe{c.tileNum, c.bonus};
    };
    for (int i = b.rows - 1; i >= 0; --i)
        for (int j = 0; j < b.cols; ++j)
            for (const TileCoo n : {TileCoo{i, j + 1}, TileCoo{i - 1, j}}) {
                if (n.i < 0 || n.j >= b.cols)
                    continue;
                auto& x = b.cells[static_cast<std::size_t>(i * b.cols + j)];
                auto& y = b.cells[static_cast<std::size_t>(n.i * b.cols + n.j)];
                if (x.tileNum == 0 || y.tileNum == 0 || x.locked || y.locked)
                    continue;
                std::swap(x, y);
                const bool line = !MatchManager::findGroups(b.rows, b.cols, reader).empty();
                std::swap(x, y);
                if (line)
                    return std::make_pair(TileCoo{i, j}, n);
            }
    return std::nullopt;
}

enum class Way { Patterns, EverySwap, EverySwapMatcher };

void search(benchmark::State& state, bool largest, bool stuck, Way way) {
    const int level = largest ? levels().largest : levels().nineByNine;
    if (level == 0) {
        state.SkipWithError("no such level in the level file");
        return;
    }
    Board b = boardOf(level, stuck);
    const bool expected = !stuck;
    for (auto _ : state) {
        bool found;
        if (way == Way::Patterns) {
            auto hint = HintManager::patternHint(b);
            found = hint.has_value();
            benchmark::DoNotOptimize(hint);
        } else {
            auto move = way == Way::EverySwap ? everySwap(b) : everySwapMatcher(b);
            found = move.has_value();
            benchmark::DoNotOptimize(move);
        }
        if (stuck && found != expected)
            state.SkipWithError("the stuck board has a move");
    }
    state.counters["level"] = level;
    state.counters["rows"] = b.rows;
    state.counters["cols"] = b.cols;
}

void BM_Recolour(benchmark::State& state) {
    driver().load(levels().largest, 2026);
    auto& location = driver().location();
    const auto& tiles = *location.tileMatrix;
    std::size_t recoloured = 0;
    for (auto _ : state) {
        const auto cells = ShufflingManager::recolour(
            tiles, [&location] { return location.getRandomTileColor(); });
        recoloured = cells.size();
        benchmark::DoNotOptimize(recoloured);
    }
    state.counters["level"] = levels().largest;
    state.counters["recoloured"] = static_cast<double>(recoloured);
}

const bool registered = [] {
    for (const bool largest : {false, true})
        for (const bool stuck : {false, true})
            for (const auto& [way, label] :
                 {std::pair{Way::Patterns, "patterns"}, std::pair{Way::EverySwap, "everySwap"},
                  std::pair{Way::EverySwapMatcher, "everySwapMatcher"}}) {
                const std::string name = std::string("HintSearch/") +
                                         (largest ? "largest" : "9x9") + "/" +
                                         (stuck ? "noMove" : "start") + "/" + label;
                const Way w = way;
                benchmark::RegisterBenchmark(name.c_str(), [=](benchmark::State& s) {
                    search(s, largest, stuck, w);
                })->Unit(benchmark::kMicrosecond);
            }
    benchmark::RegisterBenchmark("Reshuffle/recolourLargest", BM_Recolour)
        ->Unit(benchmark::kMicrosecond);
    return true;
}();

}  // namespace

BENCHMARK_MAIN();
