// The tutorial run: the game program plays levels 1 to 8 from a fresh store on the script
// docs/screens/tutorial-run.script (a fixed seed, so fixed boards): the taught move of every
// tip, then a line of moves that clears the level, then "next" on the complete dialog. The run
// must show the tips in their order, win the eight levels and leave their flags set.
//
// The script is written by the second test (GF_TUTORIAL_RUN_SCRIPT=FILE): it runs the program
// level by level to read each level's seed and board placement from its log, finds the moves
// on the board driver, and writes them as taps at the frames the driver's board rests. A change
// of the game's random draws or timings before or during these levels needs the script made
// again. The run takes minutes: it runs when GF_TUTORIAL_RUN is set (CI sets it).
//
// Sections: running the program; the run (replayed); writing the script.
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "orrinFramework/util/DeviceAdapt.h"
#include "platform/store/SqliteStore.h"
#include "project/app/Application.h"
#include "project/data/AppData.h"
#include "project/location/GameLocation.h"
#include "project/location/driver/BoardDriver.h"
#include "project/location/menu/StarProgress.h"
#include "support/app/TempDir.h"
#include "support/game/GameProgram.h"
#include "support/game/LineSearch.h"

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using project::location::driver::BoardDriver;
using project::location::managers::TileCoo;
using support::game::Move;

// ---- running the program ----------------------------------------------------------------
// The window of the run; the stage is 1024 x 768 (twice the window), so a stage point is at
// half its coordinates in the window.
constexpr const char* WINDOW = "512x384";
constexpr double WINDOW_PER_STAGE = 0.5;
constexpr const char* SEED = "1";

using support::game::canRunGame;
using support::game::logged;
using support::game::readFile;

support::game::RunResult runGame(const fs::path& script, const fs::path& data,
                                 const fs::path& logFile, std::chrono::seconds limit) {
    return support::game::runGame(script, data, logFile, limit, WINDOW, SEED);
}

// ---- the run (replayed) -----------------------------------------------------------------
const fs::path SCRIPT = fs::path(GF_SOURCE_DIR) / "docs" / "screens" / "tutorial-run.script";
// The pictures the script takes, by the names the README shows them under.
const char* const PICTURES[] = {"tip-1", "tip-3", "tip-10", "tip-11", "tip-14"};

TEST(TutorialRun, LevelsOneToEightShowTheTipsInOrderAndSetTheFlags) {
    // About 25000 frames of the program, three to four minutes on a software renderer.
    if (!std::getenv("GF_TUTORIAL_RUN"))
        GTEST_SKIP() << "plays levels 1 to 8 in the game program: set GF_TUTORIAL_RUN=1 "
                        "(.ci/run does)";
    std::string why;
    if (!canRunGame(why))
        GTEST_SKIP() << why;
    support::app::TempDir temp("gf_tutorial");
    // The script's pictures go to this run's folder.
    std::string text = readFile(SCRIPT);
    ASSERT_FALSE(text.empty()) << SCRIPT;
    text = std::regex_replace(text, std::regex("screenshot /tmp/gf-"),
                              "screenshot " + (temp.path() / "").string());
    const fs::path script = temp.path() / "run.script";
    std::ofstream(script) << text;
    const auto run = runGame(script, temp.path() / "data", temp.path() / "run.log", 600s);
    ASSERT_EQ(run.exitCode, 0) << run.output;

    // The eight levels started once each, in order, and their tips came in the table's order.
    const auto levels = logged(run.output, R"(GameLocation: level (\d+) seed)");
    EXPECT_EQ(levels, (std::vector<std::string>{"1", "2", "3", "4", "5", "6", "7", "8"}))
        << run.output;
    const auto tips = logged(run.output, R"(TipManager: tip (\d+))");
    EXPECT_EQ(tips, (std::vector<std::string>{"1", "2", "3", "4", "5", "6", "7", "8", "9", "10",
                                              "11", "12", "14"}));

    // What the store kept: the eight levels won with stars, the flags of the tips shown.
    orrinFramework::util::DeviceAdapt::setScaleFactor(2);
    auto store = platform::store::SqliteStore::create({temp.path() / "data"});
    ASSERT_TRUE(store->isAvailable()) << store->unavailableReason();
    auto data = std::make_shared<project::data::AppData>(store);
    project::app::Application::instance().data = data;
    data->initialize();
    EXPECT_EQ(data->maxDoneLevel(), 8);
    for (int level = 1; level <= 8; ++level)
        EXPECT_GT(data->getStarCount(level), 0) << "level " << level;
    struct Flag {
        const char* name;
        bool value;
        bool expected;
    };
    for (const Flag& f : {Flag{"wasTip1", data->wasTip1, true}, Flag{"wasTip4", data->wasTip4, true},
                          Flag{"wasTip6", data->wasTip6, true}, Flag{"wasTip8", data->wasTip8, true},
                          Flag{"wasTip10", data->wasTip10, true},
                          Flag{"wasTip11", data->wasTip11, true},
                          Flag{"wasTip12", data->wasTip12, true},
                          Flag{"wasTip14", data->wasTip14, true},
                          Flag{"wasTip13", data->wasTip13, false}})
        EXPECT_EQ(f.value, f.expected) << f.name;
    project::app::Application::resetInstance();
    orrinFramework::util::DeviceAdapt::setScaleFactor(0);

    for (const char* name : PICTURES) {
        const fs::path picture = temp.path() / (std::string(name) + ".png");
        EXPECT_TRUE(fs::exists(picture)) << picture;
        if (const char* update = std::getenv("GF_UPDATE_SCREENS"); update && fs::exists(picture))
            fs::copy_file(picture, fs::path(update) / (std::string(name) + ".png"),
                          fs::copy_options::overwrite_existing);
    }
}

// ---- writing the script -----------------------------------------------------------------
// Frames of the run: the main menu's play button twice (the menu, then the level map), level
// 1's button on the map.
constexpr int MENU_TAP = 400, MAP_TAP = 430, LEVEL1_TAP = 620;
// After the tap that starts a level, its start tip is up and its window open.
constexpr int START_TIP_LEAD = 200;
// A turn tip is up and its window open this long after the board came to rest.
constexpr int TURN_TIP_LEAD = 120;
// An OK button has slid in this long after its tip came; a closed tip has slid out this long
// after the tap or turn that closed it.
constexpr int OK_LEAD = 90, CLOSE_GAP = 60;
// The second tap of a swap follows the first; the next input comes after the board rested.
constexpr int SWAP_FRAMES = 12, REST_MARGIN = 24;
// From the board's rest after the winning move (the final blast included) until the complete
// dialog has slid in, then its "next" button (stage point).
constexpr int COMPLETE_LEAD = 420;
constexpr double NEXT_X = 632, NEXT_Y = 513;
// The OK button of the tips that have one (stage point).
constexpr double OK_X = 512, OK_Y = 266;
constexpr int MAX_MOVES = 30;

// What the player does for a tip: the taught swap, a bonus tile tapped twice (the tip's window
// is its one cell), or its OK button.
struct Taught {
    enum Kind { Swap, TapTwice, Ok } kind;
    Move move;
    bool bringsTip = false;  // the board's rest after it brings a turn tip
};

std::vector<Taught> taughtOf(int level) {
    const auto swap = [](int i1, int j1, int i2, int j2, bool bringsTip = false) {
        return Taught{Taught::Swap, {TileCoo{i1, j1}, TileCoo{i2, j2}}, bringsTip};
    };
    const auto twice = [](int i, int j) {
        return Taught{Taught::TapTwice, {TileCoo{i, j}, TileCoo{i, j}}, false};
    };
    const Taught ok{Taught::Ok, {}, false};
    switch (level) {
        case 1:  // tip 1, tip 2, then tip 3's OK
            return {swap(2, 5, 2, 6, true), swap(2, 5, 3, 5, true), ok};
        case 2:  // tip 4, then tip 5 on the bomb it made
            return {swap(2, 5, 3, 5, true), twice(3, 5)};
        case 3:  // tip 6, then tip 7 on the cross bomb
            return {swap(1, 6, 2, 6, true), twice(4, 6)};
        case 4:  // tip 8, then tip 9: the colour bomb with the cell above it
            return {swap(2, 3, 2, 4, true), swap(3, 4, 4, 4)};
        case 5:  // tip 10
            return {swap(3, 5, 3, 6)};
        default:  // tips 11, 12, 14: their OK buttons
            return {ok};
    }
}

class ScriptWriter {
public:
    void tapStage(int frame, double x, double y) {
        add(frame, "tap " + px(x) + " " + px(y));
    }
    void add(int frame, const std::string& command) {
        lines.push_back("frame " + std::to_string(frame) + " " + command);
    }
    std::string text(const std::string& tail = "") const {
        std::string out;
        for (const auto& l : lines)
            out += l + "\n";
        return out + tail;
    }
    static std::string px(double stage) {
        std::ostringstream s;
        s << std::round(stage * WINDOW_PER_STAGE * 2) / 2;  // half pixels
        return s.str();
    }
    std::vector<std::string> lines;
};

TEST(TutorialRun, WritesTheRunsScript) {
    const char* target = std::getenv("GF_TUTORIAL_RUN_SCRIPT");
    if (!target)
        GTEST_SKIP() << "writes the tutorial run's script: set GF_TUTORIAL_RUN_SCRIPT=FILE";
    std::string why;
    if (!canRunGame(why))
        GTEST_SKIP() << why;
    support::app::TempDir temp("gf_tutorial_write");
    ScriptWriter script;
    script.add(MENU_TAP, "tap 256 240");
    script.add(MAP_TAP, "tap 256 240");
    int levelTap = LEVEL1_TAP;
    script.add(levelTap, "tap 107 240");  // level 1's button on the first map
    orrinFramework::util::DeviceAdapt::setScaleFactor(4);
    for (int level = 1; level <= 8; ++level) {
        SCOPED_TRACE(level);
        // The program up to this level's start: its seed and where its board stands.
        const fs::path probe = temp.path() / ("probe" + std::to_string(level) + ".script");
        std::ofstream(probe) << script.text("frame " + std::to_string(levelTap + 60) + " quit\n");
        std::ofstream(std::string(target) + ".part") << script.text();
        fs::remove_all(temp.path() / "data");
        const auto run = runGame(probe, temp.path() / "data", temp.path() / "probe.log", 600s);
        ASSERT_EQ(run.exitCode, 0) << run.output;
        const auto seeds = logged(run.output, "GameLocation: level " + std::to_string(level) +
                                                  R"( seed (\d+))");
        const auto boards = logged(run.output, "GameLocation: level " + std::to_string(level) +
                                                   R"( board ([-0-9.]+ [-0-9.]+ cell [0-9.]+))");
        ASSERT_EQ(seeds.size(), 1u) << run.output;
        ASSERT_EQ(boards.size(), 1u) << run.output;
        double bx = 0, by = 0, block = 0;
        {
            std::istringstream in(boards[0]);
            std::string word;
            in >> bx >> by >> word >> block;
        }
        // Window pixels of a cell's centre, as stage units for the writer.
        const auto cell = [&](TileCoo c) {
            return std::pair{(bx + (c.j + 0.5) * block) / WINDOW_PER_STAGE,
                             (by + (c.i + 0.5) * block) / WINDOW_PER_STAGE};
        };

        // The same board on the driver, with the flags the program has at this level's start
        // (level 1's first refills follow its tips while they show).
        BoardDriver driver;
        const auto flagsAtStart = [&](const std::shared_ptr<project::data::AppData>& d) {
            d->wasTip1 = level > 1;
            d->wasTip4 = level > 2;
            d->wasTip6 = level > 3;
            d->wasTip8 = level > 4;
            d->wasTip10 = level > 5;
            d->wasTip11 = level > 6;
            d->wasTip12 = level > 7;
            d->wasTip13 = d->wasTip14 = false;
        };
        const std::uint64_t seed = std::stoull(seeds[0]);
        const auto taught = taughtOf(level);
        const auto load = [&](BoardDriver& d) {
            flagsAtStart(d.appData());
            d.levelSeed = seed;
            d.load(level, 0);
        };
        // A move on the driver as the program makes it: two taps SWAP_FRAMES apart.
        const auto make = [&](BoardDriver& d, const Move& m, bool twice) {
            if (twice) {
                d.tap(m.first.i, m.first.j);
                d.advanceFrames(SWAP_FRAMES - 2);  // a tap takes two frames
                d.tap(m.first.i, m.first.j);
            } else {
                d.swapTiles(m.first, m.second);
            }
            return d.runUntilIdle();
        };
        const auto restart = [&] {
            load(driver);
            for (const auto& t : taught)
                if (t.kind != Taught::Ok)
                    make(driver, t.move, t.kind == Taught::TapTwice);
        };
        restart();
        std::vector<Move> line;
        ASSERT_TRUE(support::game::searchLine(driver, line, MAX_MOVES, restart))
            << "no line of moves wins level " << level;

        // The moves again from the start, as the program plays them.
        load(driver);
        int frame = levelTap + START_TIP_LEAD;
        const auto play = [&](const Move& m, bool twice) {
            const auto a = cell(m.first), b = cell(m.second);
            script.tapStage(frame, a.first, a.second);
            script.tapStage(frame + SWAP_FRAMES, b.first, b.second);
            frame += SWAP_FRAMES + make(driver, m, twice) + REST_MARGIN;
        };
        for (const auto& t : taught) {
            if (t.kind == Taught::Ok) {
                frame += OK_LEAD;
                if (level == 1)
                    script.add(frame - 4, "screenshot /tmp/gf-tip-3.png");
                script.tapStage(frame, OK_X, OK_Y);
                frame += CLOSE_GAP;
                continue;
            }
            if (&t == &taught.front() && (level == 1 || level == 5))
                script.add(frame - 4, "screenshot /tmp/gf-tip-" +
                                          std::string(level == 1 ? "1" : "10") + ".png");
            // Each taught move closes its tip; some bring the next.
            play(t.move, t.kind == Taught::TapTwice);
            frame += CLOSE_GAP + (t.bringsTip ? TURN_TIP_LEAD : 0);
        }
        if (level == 6 || level == 8)
            script.add(levelTap + START_TIP_LEAD + OK_LEAD - 4,
                       "screenshot /tmp/gf-tip-" + std::string(level == 6 ? "11" : "14") + ".png");
        for (const auto& m : line)
            play(m, false);
        ASSERT_TRUE(driver.location().isCompleted) << driver.describe();
        // The moves end before the first star goes out: its sparks draw from the level's
        // random source, which the driver's board without a countdown does not.
        {
            BoardDriver timed;
            timed.withCountdown = true;
            load(timed);
            ASSERT_TRUE(timed.location().starProgress);
            EXPECT_LT(frame - levelTap, timed.location().starProgress->treeStarScore())
                << "level " << level << " takes too long for its first star";
        }
        levelTap = frame + COMPLETE_LEAD;
        script.add(levelTap - 4, "screenshot /tmp/gf-complete-" + std::to_string(level) + ".png");
        if (level < 8)
            script.tapStage(levelTap, NEXT_X, NEXT_Y);
        else
            script.add(levelTap + 1, "quit");
    }
    orrinFramework::util::DeviceAdapt::setScaleFactor(0);
    std::ofstream out(target);
    out << "# Levels 1 to 8 from a fresh store (--seed 1, --window 512x384): each tip's taught\n"
           "# move or OK, the moves the board driver found for the level's board, then \"next\".\n"
           "# Written by GF_TUTORIAL_RUN_SCRIPT=FILE build/tests/test_game "
           "--gtest_filter=TutorialRun.WritesTheRunsScript.\n"
        << script.text();
}

}  // namespace
