// The level-up run: the game program plays one whole cycle of the level-up event on the real map
// from a save near its chest (docs/screens/level-up-run.script, a fixed seed, so fixed boards):
// the welcome, the level before the chest won, the chest hidden and the find-key dialog, the
// level before the key won, the key hidden, the chest opened and its gift flown into the
// booster column; then the script's clock jumps past the chest delay and the event starts over.
// The run must pass the event's states in their order, pay the gift once and end in state 0.
//
// The save: levels 1 to SAVE_LEVEL done, the tips seen, the event's settings already adopted
// (no cloud in a headless run) and its record before the welcome. With GF_LEVELUP_RUN_DATA=DIR
// the save is written into DIR for a run by hand.
//
// Sections: the save; running the program; the run (replayed); writing the script.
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

#include <nlohmann/json.hpp>

#include "orrinFramework/util/DeviceAdapt.h"
#include "platform/store/SqliteStore.h"
#include "project/app/Application.h"
#include "project/data/AppData.h"
#include "project/dialog/bonusAnimator/PendingGrants.h"
#include "project/location/GameLocation.h"
#include "project/location/driver/BoardDriver.h"
#include "project/location/menu/StarProgress.h"
#include "project/specialEvents/levelUp/LevelUpData.h"
#include "project/specialEvents/levelUp/LevelUpManager.h"
#include "project/specialEvents/levelUp/LevelUpSavableData.h"
#include "support/app/TempDir.h"
#include "support/game/GameProgram.h"
#include "support/game/LineSearch.h"

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using project::location::driver::BoardDriver;
using project::location::managers::TileCoo;
using project::specialEvents::levelUp::LevelUpData;
using support::game::Move;
using D = LevelUpData;

// ---- the save ---------------------------------------------------------------------------
// The player's highest level; the chest waits one level on, the key one level after the chest.
constexpr int SAVE_LEVEL = 8;
constexpr int CHEST_LEVEL = SAVE_LEVEL + 2;
constexpr int KEY_LEVEL = CHEST_LEVEL + 1;
constexpr double CHEST_DELAY_HOURS = 72;
// The gift of the first set: five small bombs.
constexpr int GIFT_BOMBS = 5;

nlohmann::json settings() {
    return {{"name", "levelUp"},
            {"enabled", 1},
            {"availableFromLevel", SAVE_LEVEL},
            {"levelsFoundChest", 1},
            {"levelsFoundKey", 1},
            {"chestDelay", CHEST_DELAY_HOURS},
            // Time enough to win the key's level: the key is not lost on the way.
            {"keyFoundDuration", 24},
            {"keyRestore", 2},
            {"giftConfig", {{"bomb1", GIFT_BOMBS}}},
            {"minIos", 0},
            {"minAndroid", 0}};
}

void writeSave(const fs::path& dir) {
    fs::create_directories(dir);
    auto store = platform::store::SqliteStore::create({dir});
    ASSERT_TRUE(store->isAvailable()) << store->unavailableReason();
    auto data = std::make_shared<project::data::AppData>(store);
    project::app::Application::instance().data = data;
    data->initialize();
    data->setMaxDoneLevel(SAVE_LEVEL);
    data->wasTip1 = data->wasTip4 = data->wasTip6 = data->wasTip8 = data->wasTip10 = true;
    data->wasTip11 = data->wasTip12 = data->wasTip13 = data->wasTip14 = true;
    auto record = std::make_shared<project::specialEvents::levelUp::LevelUpSavableData>();
    record->config = settings();
    record->data = std::make_shared<LevelUpData>();
    record->data->chestState = D::STATE_NORMAL;
    data->levelUp = record;
    data->write();
    project::app::Application::resetInstance();
}

TEST(LevelUpRun, TheSaveWaitsForTheWelcomeWithTheSettingsAdopted) {
    orrinFramework::util::DeviceAdapt::setScaleFactor(2);
    support::app::TempDir temp;
    writeSave(temp.path());
    auto store = platform::store::SqliteStore::create({temp.path()});
    auto data = std::make_shared<project::data::AppData>(store);
    project::app::Application::instance().data = data;
    data->initialize();
    EXPECT_FALSE(data->wasFirstLaunch());
    EXPECT_EQ(data->maxDoneLevel(), SAVE_LEVEL);
    ASSERT_TRUE(data->levelUp && data->levelUp->hasConfig() && data->levelUp->hasData());
    EXPECT_EQ(data->levelUp->config, settings());
    EXPECT_EQ(data->levelUp->data->chestState, D::STATE_NORMAL);
    EXPECT_FALSE(data->levelUp->data->welcomeShowed);
    project::app::Application::resetInstance();
    if (const char* dir = std::getenv("GF_LEVELUP_RUN_DATA"))
        writeSave(dir);
    orrinFramework::util::DeviceAdapt::setScaleFactor(0);
}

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
const fs::path SCRIPT = fs::path(GF_SOURCE_DIR) / "docs" / "screens" / "level-up-run.script";
// The script's pictures that the README shows, by their names there.
const char* const PICTURES[] = {"lu-chest", "lu-key", "lu-flight"};

TEST(LevelUpRun, OneCycleOnTheRealMapFromTheWelcomeToTheNextChest) {
    // About 5400 frames of the program, about a minute on a software renderer.
    if (!std::getenv("GF_TUTORIAL_RUN"))
        GTEST_SKIP() << "plays a level-up cycle in the game program: set GF_TUTORIAL_RUN=1 "
                        "(.ci/run does)";
    std::string why;
    if (!canRunGame(why))
        GTEST_SKIP() << why;
    support::app::TempDir temp("gf_levelup_run");
    orrinFramework::util::DeviceAdapt::setScaleFactor(2);
    writeSave(temp.path() / "data");
    std::int32_t bombsBefore = 0;
    {
        auto store = platform::store::SqliteStore::create({temp.path() / "data"});
        auto data = std::make_shared<project::data::AppData>(store);
        project::app::Application::instance().data = data;
        data->initialize();
        bombsBefore = data->bomb1Count();
        project::app::Application::resetInstance();
    }
    std::string text = readFile(SCRIPT);
    ASSERT_FALSE(text.empty()) << SCRIPT;
    text = std::regex_replace(text, std::regex("screenshot /tmp/gf-"),
                              "screenshot " + (temp.path() / "").string());
    const fs::path script = temp.path() / "run.script";
    std::ofstream(script) << text;
    const auto run = runGame(script, temp.path() / "data", temp.path() / "run.log", 600s);
    ASSERT_EQ(run.exitCode, 0) << run.output;

    // The two levels started once each; the event went through every state of its cycle in
    // order, the chest delay's end last.
    EXPECT_EQ(
        logged(run.output, R"(GameLocation: level (\d+) seed)"),
        (std::vector<std::string>{std::to_string(CHEST_LEVEL - 1), std::to_string(KEY_LEVEL - 1)}))
        << run.output;
    std::vector<std::string> cycle;
    for (int state :
         {D::STATE_ACTIVE, D::STATE_CHEST_ON_STAGE, D::STATE_CHEST_READY_TO_HIDE,
          D::STATE_CHEST_START_HIDE, D::STATE_CHEST_HIDED, D::STATE_KEY_START_SHOW,
          D::STATE_KEY_ON_STAGE, D::STATE_KEY_FOUND, D::STATE_KEY_START_HIDE, D::STATE_KEY_HIDED,
          D::STATE_CHEST_START_OPEN, D::STATE_CHEST_READY_GAVE_BOOSTERS, D::STATE_GIFT_START_TAKE,
          D::STATE_GIFT_TOOK, D::STATE_WAIT_NEXT_CHEST, D::STATE_NORMAL})
        cycle.push_back(std::to_string(state));
    EXPECT_EQ(logged(run.output, R"(levelUp: state (-?\d+))"), cycle) << run.output;

    // What the store kept: the two levels won, the gift paid once and nothing more owed, the
    // event waiting for its next welcome.
    auto store = platform::store::SqliteStore::create({temp.path() / "data"});
    ASSERT_TRUE(store->isAvailable()) << store->unavailableReason();
    auto data = std::make_shared<project::data::AppData>(store);
    project::app::Application::instance().data = data;
    data->initialize();
    EXPECT_EQ(data->maxDoneLevel(), KEY_LEVEL - 1);
    EXPECT_EQ(data->bomb1Count(), bombsBefore + GIFT_BOMBS);
    EXPECT_FALSE(project::dialog::bonusAnimator::PendingGrants::has(
        *data, project::specialEvents::levelUp::LevelUpManager::GRANT_SOURCE));
    ASSERT_TRUE(data->levelUp && data->levelUp->hasData());
    EXPECT_EQ(data->levelUp->data->chestState, D::STATE_NORMAL);
    EXPECT_FALSE(data->levelUp->data->welcomeShowed);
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

// ---- the script's steps ----------------------------------------------------------------
// Frames of the run and window points: the main menu's play button twice (the menu, then the
// map), the welcome's button, the level buttons on the map.
constexpr int MENU_TAP = 400, MAP_TAP = 430;
constexpr int WELCOME_TAP = 760;
constexpr double WELCOME_X = 256, WELCOME_Y = 269;
// From the welcome's tap until the map takes taps again (its exit, removal and the chest's
// arrival), and the first level's button.
constexpr int AFTER_WELCOME = 250;
constexpr double LEVEL_X = 293, LEVEL_Y = 238;
// After the chest's level: from "next" until the find-key dialog takes its tap (the map, the
// chest's hiding and the dialog's entrance), its button, and from there until the map takes taps
// again with the key on its level; then the second level's button.
constexpr int FIND_KEY_LEAD = 300, AFTER_FIND_KEY = 314;
constexpr double FIND_KEY_X = 256, FIND_KEY_Y = 275;
constexpr double LEVEL2_X = 232, LEVEL2_Y = 240;
// After the key's level: from "next" until the chest-open dialog takes its tap (the map, the
// key's hiding, the dialog's entrance); a tap anywhere opens the chest. The gift in mid-flight
// this long after; the event waits for its next chest well before the run leaves the screen.
constexpr int CHEST_TAP_LEAD = 410, MID_FLIGHT = 140, AFTER_CHEST = 500;
constexpr double CHEST_X = 256, CHEST_Y = 192;
// The jump of the script's clock while the game is away: past the chest delay.
constexpr int CLOCK_JUMP_S = static_cast<int>(CHEST_DELAY_HOURS * 3600) + 60;
// From the return until the run ends.
constexpr int END_LEAD = 100;
// From the tap that starts a level until its board takes moves.
constexpr int START_LEAD = 180;
// The second tap of a swap follows the first; the next input comes after the board rested.
constexpr int SWAP_FRAMES = 12, REST_MARGIN = 16;
// From the board's rest after the winning move until the complete dialog has slid in, then its
// "next" button (window point): the map comes instead of the next level.
constexpr int COMPLETE_LEAD = 420;
constexpr double NEXT_X = 316, NEXT_Y = 256.5;
constexpr int MAX_MOVES = 30;

class ScriptWriter {
public:
    void add(int frame, const std::string& command) {
        lines.push_back("frame " + std::to_string(frame) + " " + command);
    }
    void tap(int frame, double x, double y) { add(frame, "tap " + px(x) + " " + px(y)); }
    std::string text(const std::string& tail = "") const {
        std::string out;
        for (const auto& l : lines)
            out += l + "\n";
        return out + tail;
    }
    static std::string px(double window) {
        std::ostringstream s;
        s << std::round(window * 2) / 2;  // half pixels
        return s.str();
    }
    std::vector<std::string> lines;
};

// ---- writing the script -----------------------------------------------------------------
// Plays `level` into the script from the frame of the tap that starts it: runs the program up
// to the level's start to read its seed and where its board stands, finds a line of moves on
// the board driver and writes them as taps at the frames the driver's board rests, then
// "next" on the complete dialog. Returns the frame of that tap.
int playLevel(ScriptWriter& script, int levelTap, int level, const fs::path& temp,
              const std::string& partFile) {
    const fs::path probe = temp / ("probe" + std::to_string(level) + ".script");
    std::ofstream(probe) << script.text("frame " + std::to_string(levelTap + 60) + " quit\n");
    std::ofstream(partFile) << script.text();
    fs::remove_all(temp / "data");
    // The save as the run's own is written (at the factor the other saves use); the driver's
    // board at the factor of the program's stage.
    orrinFramework::util::DeviceAdapt::setScaleFactor(2);
    writeSave(temp / "data");
    orrinFramework::util::DeviceAdapt::setScaleFactor(4);
    const auto run = runGame(probe, temp / "data", temp / "probe.log", 600s);
    EXPECT_EQ(run.exitCode, 0) << run.output;
    const std::string prefix = "GameLocation: level " + std::to_string(level);
    const auto seeds = logged(run.output, prefix + R"( seed (\d+))");
    const auto boards = logged(run.output, prefix + R"( board ([-0-9.]+ [-0-9.]+ cell [0-9.]+))");
    if (seeds.size() != 1 || boards.size() != 1) {
        ADD_FAILURE() << "level " << level << " did not start once:\n" << run.output;
        return -1;
    }
    double bx = 0, by = 0, block = 0;
    {
        std::istringstream in(boards[0]);
        std::string word;
        in >> bx >> by >> word >> block;
    }
    const auto cell = [&](TileCoo c) {
        return std::pair{bx + (c.j + 0.5) * block, by + (c.i + 0.5) * block};
    };
    const std::uint64_t seed = std::stoull(seeds[0]);
    BoardDriver driver;
    const auto load = [&](BoardDriver& d) {
        d.levelSeed = seed;
        d.load(level, 0);
    };
    load(driver);
    std::vector<Move> line;
    if (!support::game::searchLine(driver, line, MAX_MOVES, [&] { load(driver); })) {
        ADD_FAILURE() << "no line of moves wins level " << level;
        return -1;
    }
    load(driver);
    int frame = levelTap + START_LEAD;
    for (const auto& m : line) {
        const auto a = cell(m.first), b = cell(m.second);
        script.tap(frame, a.first, a.second);
        script.tap(frame + SWAP_FRAMES, b.first, b.second);
        driver.swapTiles(m.first, m.second);
        frame += SWAP_FRAMES + driver.runUntilIdle() + REST_MARGIN;
    }
    EXPECT_TRUE(driver.location().isCompleted) << driver.describe();
    // The moves end before the first star goes out: its sparks draw from the level's random
    // source, which the driver's board without a countdown does not.
    {
        BoardDriver timed;
        timed.withCountdown = true;
        load(timed);
        if (timed.location().starProgress) {
            EXPECT_LT(frame - levelTap, timed.location().starProgress->treeStarScore())
                << "level " << level << " takes too long for its first star";
        }
    }
    const int next = frame + COMPLETE_LEAD;
    script.add(next - 4, "screenshot /tmp/gf-lu-complete-" + std::to_string(level) + ".png");
    script.tap(next, NEXT_X, NEXT_Y);
    return next;
}

TEST(LevelUpRun, WritesTheRunsScript) {
    const char* target = std::getenv("GF_LEVELUP_RUN_SCRIPT");
    if (!target)
        GTEST_SKIP() << "writes the level-up run's script: set GF_LEVELUP_RUN_SCRIPT=FILE";
    std::string why;
    if (!canRunGame(why))
        GTEST_SKIP() << why;
    support::app::TempDir temp("gf_levelup_write");
    const std::string part = std::string(target) + ".part";
    ScriptWriter script;
    script.tap(MENU_TAP, 256, 240);
    script.tap(MAP_TAP, 256, 240);
    script.add(WELCOME_TAP - 4, "screenshot /tmp/gf-lu-welcome.png");
    script.tap(WELCOME_TAP, WELCOME_X, WELCOME_Y);
    int levelTap = WELCOME_TAP + AFTER_WELCOME;
    script.add(levelTap - 4, "screenshot /tmp/gf-lu-chest.png");
    script.tap(levelTap, LEVEL_X, LEVEL_Y);
    orrinFramework::util::DeviceAdapt::setScaleFactor(4);
    int next = playLevel(script, levelTap, CHEST_LEVEL - 1, temp.path(), part);
    ASSERT_GT(next, 0);
    const int findKey = next + FIND_KEY_LEAD;
    script.add(findKey - 4, "screenshot /tmp/gf-lu-find-key.png");
    script.tap(findKey, FIND_KEY_X, FIND_KEY_Y);
    levelTap = findKey + AFTER_FIND_KEY;
    script.add(levelTap - 4, "screenshot /tmp/gf-lu-key.png");
    script.tap(levelTap, LEVEL2_X, LEVEL2_Y);
    next = playLevel(script, levelTap, KEY_LEVEL - 1, temp.path(), part);
    ASSERT_GT(next, 0);
    const int chestTap = next + CHEST_TAP_LEAD;
    script.add(chestTap - 4, "screenshot /tmp/gf-lu-chest-open.png");
    script.tap(chestTap, CHEST_X, CHEST_Y);
    script.add(chestTap + MID_FLIGHT, "screenshot /tmp/gf-lu-flight.png");
    const int away = chestTap + AFTER_CHEST;
    script.add(away, "background");
    script.add(away + 1, "clock +" + std::to_string(CLOCK_JUMP_S));
    script.add(away + 2, "foreground");
    script.add(away + END_LEAD, "screenshot /tmp/gf-lu-end.png");
    script.add(away + END_LEAD + 1, "quit");
    orrinFramework::util::DeviceAdapt::setScaleFactor(0);
    std::ofstream out(target);
    out << "# One cycle of the level-up event from the save near its chest (--seed 1, --window\n"
           "# 512x384): the welcome, level 9 won, the chest hidden and the find-key dialog, level "
           "10\n"
           "# won, the key hidden, the chest opened and its gift flown; the clock past the chest\n"
           "# delay while the game is away. Written by GF_LEVELUP_RUN_SCRIPT=FILE\n"
           "# build/tests/test_game --gtest_filter=LevelUpRun.WritesTheRunsScript.\n"
        << script.text();
    fs::remove(part);
}

}  // namespace
