// The moves of the scripted level-end run (docs/screens/level-end-run.script): level 1 on the
// seed that run gives it, played on the board driver until the board is cleared (a depth-first
// search over the moves that clear the most under-layers, support/game/LineSearch.h). With GF_END_RUN_SCRIPT set the taps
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
#include "support/game/LineSearch.h"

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

using support::game::Move;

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
        ASSERT_TRUE(support::game::searchLine(driver, line, MAX_MOVES, [&] { driver.load(1, 0); }))
            << "no line of moves clears level 1";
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
