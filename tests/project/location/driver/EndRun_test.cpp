// The moves of the scripted level-end run (docs/screens/level-end-run.script): level 1 on the
// seed that run gives it, played on the board driver until the board is cleared (a depth-first
// search over the moves that clear the most under-layers). With GF_END_RUN_SCRIPT set the taps
// are written into that file for the script (window pixels of the default 1024 x 768 window,
// each move once the board has come to rest).
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>

#include "orrinFramework/util/DeviceAdapt.h"
#include "platform/store/SqliteStore.h"
#include "project/app/Application.h"
#include "project/data/AppData.h"
#include "project/location/GameLocation.h"
#include "project/location/driver/BoardDriver.h"
#include "project/location/menu/StarProgress.h"
#include "support/app/TempDir.h"

namespace {

using project::location::driver::BoardDriver;

// The seed the scripted run logs for level 1 ("GameLocation: level 1 seed ...").
constexpr std::uint64_t LEVEL1_SEED = 1053725605410736452ULL;
// The frame of the first move in the script, and the frames between moves (the board rests
// well within them).
constexpr int FIRST_MOVE_FRAME = 900;
// The level screen is up well before the first move (it starts within 300 frames of it).
constexpr int LEVEL_START_LEAD = 300;
// The second tap of a move follows the first by SWAP_FRAMES; the next move comes REST_MARGIN
// frames after the board has come to rest.
constexpr int SWAP_FRAMES = 12;
constexpr int REST_MARGIN = 24;
constexpr int MAX_MOVES = 22;
// The window shows the board 26 pixels higher than half the driver's 2048 x 1536 stage does
// (measured on the run's level-1 screenshot: row 0 centred at y 190).
constexpr double WINDOW_Y_SHIFT = 26;

using project::location::managers::TileCoo;

// The swap whose lines cover the most under-layers (a bonus tile's swap counts as a few), the
// first in row order on a tie; the driver's own first move when none makes a line. Taking the
// first move every time leaves level 1 without moves before it is cleared.
using Move = std::pair<TileCoo, TileCoo>;
std::vector<Move> candidates(const BoardDriver& driver) {
    const auto grid = driver.tileGrid();
    const int rows = driver.rowCount(), cols = driver.colCount();
    const auto colour = [](int n) { return n >= 1 && n <= 6; };
    const auto bonus = [](int n) { return n >= 8 && n <= 10; };
    std::vector<std::pair<int, Move>> scored;
    for (int i = 0; i < rows; ++i)
        for (int j = 0; j < cols; ++j)
            for (const auto& [di, dj] : {std::pair{0, 1}, std::pair{1, 0}}) {
                const int i2 = i + di, j2 = j + dj;
                if (i2 >= rows || j2 >= cols)
                    continue;
                const int a = grid[i][j], b = grid[i2][j2];
                if (a <= 0 || b <= 0 || driver.lockAt(i, j) > 0 || driver.lockAt(i2, j2) > 0)
                    continue;
                int score = bonus(a) || bonus(b) ? 4 : 0;
                auto g = grid;
                std::swap(g[i][j], g[i2][j2]);
                for (const auto& [ci, cj] : {std::pair{i, j}, std::pair{i2, j2}}) {
                    const int c = g[ci][cj];
                    if (!colour(c))
                        continue;
                    const auto run = [&](int si, int sj) {
                        std::vector<std::pair<int, int>> cells{{ci, cj}};
                        for (int k = 1;; ++k) {
                            const int r = ci + si * k, q = cj + sj * k;
                            if (r < 0 || q < 0 || r >= rows || q >= cols || g[r][q] != c)
                                break;
                            cells.push_back({r, q});
                        }
                        for (int k = 1;; ++k) {
                            const int r = ci - si * k, q = cj - sj * k;
                            if (r < 0 || q < 0 || r >= rows || q >= cols || g[r][q] != c)
                                break;
                            cells.push_back({r, q});
                        }
                        return cells;
                    };
                    for (const auto& line : {run(0, 1), run(1, 0)})
                        if (line.size() >= 3) {
                            score += 1;
                            for (const auto& [r, q] : line)
                                score += 10 * driver.layersAt(r, q);
                        }
                }
                if (score > 0)
                    scored.push_back({score, Move{TileCoo{i, j}, TileCoo{i2, j2}}});
            }
    std::stable_sort(scored.begin(), scored.end(),
                     [](const auto& x, const auto& y) { return x.first > y.first; });
    std::vector<Move> moves;
    for (const auto& [score, move] : scored)
        moves.push_back(move);
    return moves;
}

// Loads level 1 and plays the moves; false when one of them found the board without it.
bool replay(BoardDriver& driver, const std::vector<Move>& moves) {
    driver.load(1, 0);
    for (const auto& m : moves) {
        driver.swapTiles(m.first, m.second);
        driver.runUntilIdle();
    }
    return true;
}

// Depth first over the best few moves of each board: the first line of moves that clears the
// board (the board never reshuffles here, so a line can run out of moves).
bool search(BoardDriver& driver, std::vector<Move>& line, int depth) {
    if (driver.location().isCompleted)
        return true;
    if (depth == 0)
        return false;
    const auto options = candidates(driver);
    for (std::size_t k = 0; k < options.size() && k < 3; ++k) {
        line.push_back(options[k]);
        driver.swapTiles(options[k].first, options[k].second);
        driver.runUntilIdle();
        if (search(driver, line, depth - 1))
            return true;
        line.pop_back();
        replay(driver, line);
    }
    return false;
}

TEST(EndRun, TheDriversMovesClearLevelOne) {
    // A generator of the run's moves rather than a check of the rules: the board's hint timer
    // runs on real time, so a replay in one process need not meet the same boards twice.
    if (!std::getenv("GF_END_RUN_SCRIPT"))
        GTEST_SKIP() << "writes the level-end run's moves: set GF_END_RUN_SCRIPT=FILE";
    orrinFramework::util::DeviceAdapt::setScaleFactor(4);
    std::vector<std::string> lines;
    {
        BoardDriver driver;
        driver.levelSeed = LEVEL1_SEED;
        driver.load(1, 0);
        EXPECT_EQ(driver.location().random.seed(), LEVEL1_SEED);
        ASSERT_GT(driver.location().blockCount(), 0);
        std::vector<Move> line;
        ASSERT_TRUE(search(driver, line, MAX_MOVES)) << "no line of moves clears level 1";
        // The line again from the start, as the script plays it: each move rests in its frames.
        driver.levelSeed = LEVEL1_SEED;
        driver.load(1, 0);
        int moves = 0;
        int frame = FIRST_MOVE_FRAME;
        for (const auto& move : line) {
            const auto a = driver.cellOnStage(move.first.i, move.first.j);
            const auto b = driver.cellOnStage(move.second.i, move.second.j);
            lines.push_back("frame " + std::to_string(frame) + " tap " +
                            std::to_string(std::lround(a.x / 2)) + " " +
                            std::to_string(std::lround(a.y / 2 - WINDOW_Y_SHIFT)));
            lines.push_back("frame " + std::to_string(frame + SWAP_FRAMES) + " tap " +
                            std::to_string(std::lround(b.x / 2)) + " " +
                            std::to_string(std::lround(b.y / 2 - WINDOW_Y_SHIFT)));
            driver.swapTiles(move.first, move.second);
            const int rested = driver.runUntilIdle();
            EXPECT_LT(rested, 60 * 10) << "move " << moves << " comes to rest";
            frame += SWAP_FRAMES + rested + REST_MARGIN;
            ++moves;
        }
        EXPECT_TRUE(driver.location().isCompleted) << moves << " moves\n" << driver.describe();
        const auto& events = driver.raisedEvents();
        EXPECT_NE(std::find(events.begin(), events.end(), "preCompletedEvent"), events.end());
        // The countdown of level 1 outlasts the moves (the level is won, not timed out).
        driver.withCountdown = true;
        driver.load(1, 0);
        ASSERT_TRUE(driver.location().starProgress);
        // The moves end before the first star goes out (its sparks draw from the level's
        // random source, which the driver's board without a countdown would not).
        EXPECT_LT(frame - FIRST_MOVE_FRAME + LEVEL_START_LEAD,
                  driver.location().starProgress->treeStarScore());
    }
    if (const char* path = std::getenv("GF_END_RUN_SCRIPT")) {
        std::ofstream out(path);
        for (const auto& l : lines)
            out << l << "\n";
    }
    orrinFramework::util::DeviceAdapt::setScaleFactor(0);
}

// The saves of the runs: every tip seen, and for the time-out runs
// (docs/screens/level7-timeout-run.script and level8-timeout-run.script) levels 1 to 7 done, so
// the map opens levels 7 and 8. With GF_END_RUN_DATA set they are written into DIR/end and
// DIR/timeout.
void writeRunSave(const std::filesystem::path& dir, int maxDoneLevel) {
    std::filesystem::create_directories(dir);
    auto store = platform::store::SqliteStore::create({dir});
    ASSERT_TRUE(store->isAvailable()) << store->unavailableReason();
    auto data = std::make_shared<project::data::AppData>(store);
    project::app::Application::instance().data = data;
    data->initialize();
    data->setMaxDoneLevel(maxDoneLevel);
    // Every tip seen: none holds the scripted taps or pauses a level.
    data->wasTip1 = data->wasTip4 = data->wasTip6 = data->wasTip8 = data->wasTip10 = true;
    data->wasTip11 = data->wasTip12 = data->wasTip13 = data->wasTip14 = true;
    data->wasHelperTip = true;
    data->write();
    project::app::Application::resetInstance();
}

TEST(EndRun, TheRunsSavesHaveTheTipsSeen) {
    orrinFramework::util::DeviceAdapt::setScaleFactor(2);
    support::app::TempDir temp;
    writeRunSave(temp.path(), 7);
    {
        auto store = platform::store::SqliteStore::create({temp.path()});
        auto data = std::make_shared<project::data::AppData>(store);
        project::app::Application::instance().data = data;
        data->initialize();
        EXPECT_FALSE(data->wasFirstLaunch());
        EXPECT_EQ(data->maxDoneLevel(), 7);
        EXPECT_TRUE(data->wasHelperTip);
        EXPECT_TRUE(data->wasTip1 && data->wasTip13 && data->wasTip14);
        project::app::Application::resetInstance();
    }
    if (const char* dir = std::getenv("GF_END_RUN_DATA")) {
        writeRunSave(std::filesystem::path(dir) / "end", 0);
        writeRunSave(std::filesystem::path(dir) / "timeout", 7);
    }
    orrinFramework::util::DeviceAdapt::setScaleFactor(0);
}

}  // namespace
