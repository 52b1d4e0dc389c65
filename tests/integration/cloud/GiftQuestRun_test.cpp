// The gift quest from the level map, in the whole game against the local back end: the game
// (Main on a headless GL runtime, the device clock at the real date, as the back end's daily
// window runs now) from a save at level 13, where the quest is the only event.
//
// The won run: the map queues the quest's welcome by itself, its play button opens the main
// dialog, the event level starts and is won by a line of moves found on the board driver, a tap
// sends the key into the counter and the map comes back with the main dialog, where the key buys
// the bronze chest and its boosters fly into the stock. The dialog closes and the map icon opens
// it again. Then the game is away overnight, and the next day's window offers a fresh level.
//
// The lost run: the same way into the event level, whose time runs out (its countdown is moved
// on to its last second and a half: a quest level's whole time outlasts a test). The last-chance
// offer's close asks whether to leave; the exit goes to the map with no defeat, no failure row
// and no failure stamp, and the main dialog there shows the level waiting for its next try.
//
// The event level changes with the day and its board with the seed the level draws at its start,
// so the steps wait on what the game shows rather than on fixed frames, and the winning line is
// searched for once the level has started. The driver's board is the game's one level location
// and cannot run beside the game: this program runs itself for the search.
//
// Sections: the save; finding the line; the run and its checks.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <optional>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "orrinFramework/util/DeviceAdapt.h"
#include "platform/app/InputAction.h"
#include "platform/core/Clock.h"
#include "platform/display/DisplayObject.h"
#include "platform/display/TextField.h"
#include "project/app/Application.h"
#include "project/buttons/LargeButton.h"
#include "project/buttons/SantaQuestButton.h"
#include "project/buttons/TouchButton.h"
#include "project/buttons/TwoDisplaysButton.h"
#include "project/cloud/ParseDB.h"
#include "project/data/AppData.h"
#include "project/dialog/bonusAnimator/PendingGrants.h"
#include "project/dialog/levelEnd/DefeatDialog.h"
#include "project/dialog/levelEnd/PreDefeatDialog.h"
#include "project/location/BackMatrix.h"
#include "project/location/BackTile.h"
#include "project/location/GameLocation.h"
#include "project/location/LevelLayers.h"
#include "project/location/Tile.h"
#include "project/location/TileMatrix.h"
#include "project/location/driver/BoardDriver.h"
#include "project/location/menu/StarProgress.h"
#include "project/screen/LevelScreen.h"
#include "project/screen/Screen.h"
#include "project/screen/ScreenManager.h"
#include "project/screen/levelPack/IconsPanel.h"
#include "project/screen/levelPack/LevelPack.h"
#include "project/screen/mainMenu/MainMenu.h"
#include "project/specialEvents/pot/PotManager.h"
#include "project/specialEvents/xmasGift/ChestIcon.h"
#include "project/specialEvents/xmasGift/EventLevelIcon.h"
#include "project/specialEvents/xmasGift/SantaEventDialog.h"
#include "project/specialEvents/xmasGift/SantaEventLevelsMapIcon.h"
#include "project/specialEvents/xmasGift/SantaQuestDefeatDialog.h"
#include "project/specialEvents/xmasGift/SantaQuestEventManager.h"
#include "project/specialEvents/xmasGift/SantaQuestPreDefeatExitDialog.h"
#include "project/specialEvents/xmasGift/SantaQuestWelcomeDialog.h"
#include "project/specialEvents/xmasGift/complete/EventCompleteDialog.h"
#include "project/specialEvents/xmasGift/complete/FlyingElement.h"
#include "project/specialEvents/xmasGift/config/ChestsConfig.h"
#include "project/specialEvents/xmasGift/data/SantaEventData.h"
#include "project/specialEvents/xmasGift/data/SantaQuestSavableData.h"
#include "support/game/GameProgram.h"
#include "support/game/LineSearch.h"
#include "support/game/LocalBackend.h"
#include "support/game/WholeGameRun.h"
#include "zentrope/display/Movie.h"

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using project::location::GameLocation;
using project::location::driver::BoardDriver;
using project::location::managers::TileCoo;
using support::game::LocalBackend;
using support::game::Move;
namespace gq = project::specialEvents::xmasGift;
using gq::data::IconStates;
using gq::data::SantaEventData;

// ---- the save -------------------------------------------------------------------------------
// Past the quest's first level and short of the level-up event's and the competition's.
constexpr int PLAYER_LEVEL = 13;
// The first level whose time-out offers the last chance.
constexpr int FIRST_LEVEL_WITH_OFFER = 8;

// ---- finding the line -----------------------------------------------------------------------
// The search's own run of this program: the level, the seed and the file to write come in
// GF_GIFT_QUEST_LINE; the file gets one move a line ("i j i2 j2").
constexpr const char* LINE_ASK = "GF_GIFT_QUEST_LINE";
constexpr int MAX_MOVES = 30;
// Moves the running game's level gets at most.
constexpr std::size_t MAX_LIVE_MOVES = 80;

// A board's tiles as one word (rows split by '/').
std::string gridText(const std::vector<std::vector<int>>& grid) {
    std::string out;
    for (const auto& row : grid) {
        for (const int n : row)
            out += std::to_string(n) + ",";
        out += "/";
    }
    return out;
}

std::vector<std::vector<int>> liveGrid(const GameLocation& l) {
    std::vector<std::vector<int>> out(static_cast<std::size_t>(l.tileMatrix->rowCount));
    for (int i = 0; i < l.tileMatrix->rowCount; ++i)
        for (int j = 0; j < l.tileMatrix->colCount; ++j) {
            int n = -1;
            if (l.backMatrix->getValue(i, j)) {
                const auto t = l.tileMatrix->getValue(i, j);
                n = t ? t->tileNum : 0;
            }
            out[static_cast<std::size_t>(i)].push_back(n);
        }
    return out;
}

// The running game's board, answering the queries moves are ranked by.
struct LiveBoard {
    const GameLocation& level;
    int rowCount() const { return level.tileMatrix->rowCount; }
    int colCount() const { return level.tileMatrix->colCount; }
    std::vector<std::vector<int>> tileGrid() const { return liveGrid(level); }
    int lockAt(int i, int j) const {
        const auto t = level.tileMatrix->getValue(i, j);
        return t ? t->lockNum() : 0;
    }
    int layersAt(int i, int j) const {
        const auto c = level.backMatrix->getValue(i, j);
        return c ? c->matchNum : 0;
    }
};

TEST(GiftQuestRunLine, WritesALineThatWinsTheLevel) {
    const char* ask = std::getenv(LINE_ASK);
    if (!ask)
        GTEST_SKIP() << "the gift quest run's search for its winning line (" << LINE_ASK
                     << "=LEVEL SEED SCALE-FACTOR FILE)";
    std::istringstream in(ask);
    int level = 0, factor = 0;
    std::uint64_t seed = 0;
    std::string file;
    in >> level >> seed >> factor >> file;
    ASSERT_FALSE(file.empty()) << ask;
    // The game's scale: the board's moves take the same frames as the game's.
    orrinFramework::util::DeviceAdapt::setScaleFactor(factor);
    BoardDriver driver;
    const auto load = [&] {
        driver.levelSeed = seed;
        driver.load(level, 0);
    };
    load();
    std::vector<Move> line;
    ASSERT_TRUE(support::game::searchLine(driver, line, MAX_MOVES, load))
        << "no line of moves wins level " << level;
    // Each move with the board it meets.
    load();
    std::ofstream out(file);
    for (const auto& [a, b] : line) {
        out << a.i << " " << a.j << " " << b.i << " " << b.j << " " << gridText(driver.tileGrid())
            << "\n";
        driver.swapTiles(a, b);
        driver.runUntilIdle();
    }
}

// The line for the level the game runs, from the search's run of this program: each move with
// the board the driver met it on.
struct Step {
    Move move;
    std::string board;
};
std::vector<Step> winningLine(int level, std::uint64_t seed, const fs::path& dir) {
    const fs::path file = dir / "line.txt";
    const std::string ask = std::to_string(level) + " " + std::to_string(seed) + " " +
                            std::to_string(orrinFramework::util::DeviceAdapt::scaleFactor()) + " " +
                            file.string();
    setenv(LINE_ASK, ask.c_str(), 1);
    const auto run = support::game::runProgram(
        {fs::read_symlink("/proc/self/exe").string(), "--gtest_filter=GiftQuestRunLine.*"},
        dir / "line.log", 300s);
    unsetenv(LINE_ASK);
    std::vector<Step> line;
    if (run.exitCode != 0) {
        ADD_FAILURE() << "the search failed:\n" << run.output;
        return line;
    }
    std::ifstream in(file);
    int i = 0, j = 0, i2 = 0, j2 = 0;
    std::string grid;
    while (in >> i >> j >> i2 >> j2 >> grid)
        line.push_back({{TileCoo{i, j}, TileCoo{i2, j2}}, grid});
    return line;
}

// ---- the run and its checks -------------------------------------------------------------------
class GiftQuestRun : public support::game::WholeGameRun {
protected:
    GiftQuestRun() : WholeGameRun("gf_gift_quest_run") {}

    // A player of this installation at level 13 with the tips seen, today's daily bonus taken
    // and the empty pot seen, so that the quest's welcome is the map's one dialog.
    void writeSave() {
        WholeGameRun::writeSave([](project::data::AppData& data) {
            const std::string playerId = newCloudPlayer();
            ASSERT_FALSE(playerId.empty());
            data.setPlayerId(playerId);
            data.stars.assign(static_cast<std::size_t>(data.maxLevelCount()), 0);
            for (int level = 1; level <= PLAYER_LEVEL; ++level)
                data.stars[static_cast<std::size_t>(level - 1)] = 3;
            data.setMaxDoneLevel(PLAYER_LEVEL);
            support::game::markTipsSeen(data);
            data.wasHelperTip = true;
            markDailyBonusTaken(data, playerId);
            project::specialEvents::pot::PotManager::setSeenEmptyPot(true);
        });
    }

    static std::shared_ptr<gq::SantaEventLevelsMapIcon> mapIcon() {
        const auto map = screenOf<project::screen::levelPack::LevelPack>();
        const auto& panel = map ? map->iconsPanel() : nullptr;
        return panel ? panel->santaQuestIcon() : nullptr;
    }

    // How both runs begin: the save, the game, and the steps up to the event level's start (with
    // `pictures` the welcome's and the main dialog's are taken). False when the test was skipped
    // or failed on the way.
    bool startTheEventLevel(bool pictures) {
        writeSave();
        if (HasFatalFailure() || !startGame())
            return false;
        toTheEventLevel(pictures);
        return !HasFatalFailure();
    }
    void toTheEventLevel(bool pictures) {
        // 1. The main menu's play button leads to the map.
        ASSERT_TRUE(until([] {
            return screenOf<project::screen::mainMenu::MainMenu>() != nullptr;
        })) << dialogNames();
        frames(90);
        rt()->tap(256, 242);

        // 2. The map: the quest's icon signed (its level can be played), and its welcome queued.
        ASSERT_TRUE(until([] { return responsive<gq::SantaQuestWelcomeDialog>() != nullptr; }))
            << dialogNames();
        questEvent = gq::SantaQuestEventManager::currentOfApp();
        ASSERT_TRUE(questEvent && questEvent->IsEventValid())
            << "the back end's daily window is open";
        ASSERT_TRUE(mapIcon());
        EXPECT_TRUE(mapIcon()->signShown());
        EXPECT_EQ(SantaEventData::KeysCount(), 0);
        if (pictures)
            picture("gq-run-welcome");
        tapOn(*responsive<gq::SantaQuestWelcomeDialog>()->playButton());

        // 3. The main dialog: the level can be played, no chest can be bought.
        ASSERT_TRUE(until([] { return responsive<gq::SantaEventDialog>() != nullptr; }))
            << dialogNames();
        {
            const auto main = responsive<gq::SantaEventDialog>();
            ASSERT_EQ(main->levelIcons().size(), 1u);
            EXPECT_EQ(main->levelIcons()[0]->state(), IconStates::Active);
            ASSERT_EQ(main->chestIcons().size(), 3u);
            if (pictures)
                picture("gq-run-main");
            tapOn(*main->levelIcons()[0]->button());
        }

        // 4. The event level starts, flagged, its try counted.
        ASSERT_TRUE(until([] {
            auto* l = GameLocation::instance();
            return screenOf<project::screen::LevelScreen>() && l && l->tileMatrix;
        })) << dialogNames();
        const auto& data = app().data;
        ASSERT_TRUE(data && data->santaQuestEventData);
        EXPECT_EQ(data->levelNum, questEvent->Levels().at(0));
        EXPECT_TRUE(data->santaQuestEventData->isSantaQuestLevelLaunched);
        ASSERT_TRUE(SantaEventData::GetEventLevelDataByIndex(0));
        EXPECT_EQ(SantaEventData::GetEventLevelDataByIndex(0)->playCount, 1);
    }
    // The quest's event of the run's first window.
    std::shared_ptr<SantaEventData> questEvent;

    // Plays the level's board: the driver's line while the board is the one the driver met,
    // then, once the level's own draws have gone another way (the countdown's stars draw from
    // them, the driver's board has none), the best-ranked move on each board. Each swap waits
    // until the board rests.
    void play(const std::vector<Step>& line) {
        auto* level = GameLocation::instance();
        ASSERT_TRUE(level && level->layers && level->layers->tile);
        const double side = level->blockSize;
        bool onLine = true;
        for (std::size_t k = 0; k < MAX_LIVE_MOVES && !level->isCompleted; ++k) {
            ASSERT_TRUE(until([] {
                auto* l = GameLocation::instance();
                return l && BoardDriver::isAtRest(*l);
            })) << "the board never rested";
            if (level->isCompleted)
                break;
            ASSERT_FALSE(level->isPreDefeated || level->isDefeated) << "out of time at move " << k;
            onLine = onLine && k < line.size() && gridText(liveGrid(*level)) == line[k].board;
            Move move;
            if (onLine) {
                move = line[k].move;
            } else {
                const auto ranked = support::game::rankedMoves(LiveBoard{*level});
                ASSERT_FALSE(ranked.empty()) << "no move at move " << k;
                move = ranked.front();
            }
            ++movesPlayed;
            movesOnLine += onLine ? 1 : 0;
            for (const auto& c : {move.first, move.second}) {
                const auto at =
                    level->layers->tile->localToGlobal({(c.j + 0.5) * side, (c.i + 0.5) * side});
                runtime->tapStage(at.x, at.y);
                frames(12);
            }
            frames(2);
        }
    }
    int movesPlayed = 0, movesOnLine = 0;

    static std::int32_t stock(const project::data::AppData& d, const char* name) {
        const std::string n = name;
        if (n == "bomb1")
            return d.bomb1Count();
        if (n == "bomb2")
            return d.bomb2Count();
        if (n == "bomb3")
            return d.bomb3Count();
        if (n == "hammer")
            return d.hammerCount();
        return d.timeCount();
    }
    static std::int32_t contents(const gq::config::OneChestData& c, const char* name) {
        const std::string n = name;
        if (n == "bomb1")
            return c.bomb1;
        if (n == "bomb2")
            return c.bomb2;
        if (n == "bomb3")
            return c.bomb3;
        if (n == "hammer")
            return c.hammer;
        return c.time;
    }
};

TEST_F(GiftQuestRun, AWonLevelBuysTheBronzeChestAndTheNextWindowBringsAFreshLevel) {
    if (!startTheEventLevel(true))
        return;
    const auto& event = questEvent;
    const auto data = app().data;
    const int firstLevel = event->Levels().at(0);
    const auto line = winningLine(firstLevel, GameLocation::instance()->random.seed(), dir.path());
    ASSERT_FALSE(line.empty());
    frames(100);
    picture("gq-run-tip");
    play(line);

    // 5. Won: the complete dialog has recorded the win, its counter still one key short.
    ASSERT_TRUE(until(
        [] {
            const auto d = dialogOf<gq::complete::EventCompleteDialog>();
            return d && d->recorded() && d->tapArea();
        },
        2400))
        << "the level was not won; " << dialogNames();
    EXPECT_GT(movesOnLine, 0) << "the driver's line starts the level";
    frames(60);
    EXPECT_EQ(SantaEventData::KeysCount(), 1);
    EXPECT_TRUE(SantaEventData::GetEventLevelDataByIndex(0)->isCompleted);
    picture("gq-run-complete");
    tapOn(*dialogOf<gq::complete::EventCompleteDialog>()->tapArea());

    // 6. The key in the air, then the map with the main dialog opened again.
    ASSERT_TRUE(until([] {
        const auto d = dialogOf<gq::complete::EventCompleteDialog>();
        return d && d->flyingKey();
    })) << dialogNames();
    frames(20);
    picture("gq-run-key");
    ASSERT_TRUE(until([] {
        return screenOf<project::screen::levelPack::LevelPack>() &&
               responsive<gq::SantaEventDialog>();
    })) << dialogNames();
    EXPECT_EQ(SantaEventData::KeysCount(), 1);

    // 7. The level done; the key buys the bronze chest, whose boosters fly into the stock.
    const auto bronze = gq::config::ChestsConfig::Contents().at(0);
    const char* const boosters[] = {"bomb1", "bomb2", "bomb3", "hammer", "time"};
    std::vector<std::int32_t> before;
    for (const char* b : boosters)
        before.push_back(stock(*data, b));
    {
        const auto main = responsive<gq::SantaEventDialog>();
        EXPECT_EQ(main->levelIcons().at(0)->state(), IconStates::Done);
        ASSERT_EQ(main->chestIcons().size(), 3u);
        EXPECT_LE(main->chestIcons()[0]->chestCost(), SantaEventData::KeysCount())
            << "one key buys the bronze chest";
        EXPECT_GT(main->chestIcons()[1]->chestCost(), SantaEventData::KeysCount());
        tapOn(*main->chestIcons()[0]->button());
        ASSERT_TRUE(until([&] { return main->isPurchaseRunning(); })) << dialogNames();
        EXPECT_EQ(SantaEventData::KeysCount(), 0) << "the key is spent at the purchase";
        frames(70);
        picture("gq-run-chest");
        ASSERT_TRUE(until([&] {
            return !main->isPurchaseRunning() &&
                   !project::dialog::bonusAnimator::PendingGrants::has(
                       *data, gq::SantaQuestEventManager::CHEST_GRANT_SOURCE);
        })) << "the boosters never landed";
        for (std::size_t k = 0; k < std::size(boosters); ++k)
            EXPECT_EQ(stock(*data, boosters[k]), before[k] + contents(bronze, boosters[k]))
                << boosters[k];
        EXPECT_FALSE(main->chestIcons().at(0)->isAvailable()) << "the bronze chest waits";
        frames(30);
        tapOn(*main->closeButton());
    }

    // 8. Closed; the map icon opens the dialog again.
    ASSERT_TRUE(until([] { return !dialogOf<gq::SantaEventDialog>(); })) << dialogNames();
    ASSERT_TRUE(mapIcon());
    EXPECT_FALSE(mapIcon()->signShown()) << "nothing to play until the next window";
    frames(30);
    tapOn(*mapIcon()->button());
    ASSERT_TRUE(until([] { return responsive<gq::SantaEventDialog>() != nullptr; }))
        << dialogNames();
    tapOn(*responsive<gq::SantaEventDialog>()->closeButton());
    ASSERT_TRUE(until([] { return !dialogOf<gq::SantaEventDialog>(); })) << dialogNames();

    // 9. The next day's window: its level can be played again.
    const int iteration = event->CurrentIteration();
    // As a player would meet it: the game away overnight.
    rt()->inject(platform::app::LifecycleAction{platform::device::AppEvent::Background});
    frames(2);
    rt()->inject(platform::app::ClockAction{24LL * 3600 * 1000});
    frames(2);
    rt()->inject(platform::app::LifecycleAction{platform::device::AppEvent::Foreground});
    frames(120);
    ASSERT_TRUE(mapIcon());
    tapOn(*mapIcon()->button());
    ASSERT_TRUE(until([] { return responsive<gq::SantaEventDialog>() != nullptr; }))
        << dialogNames();
    const auto next = gq::SantaQuestEventManager::currentOfApp();
    ASSERT_TRUE(next);
    EXPECT_EQ(next->CurrentIteration(), iteration + 1);
    const int secondLevel = next->Levels().at(0);
    {
        const auto main = responsive<gq::SantaEventDialog>();
        EXPECT_EQ(main->levelIcons().at(0)->state(), IconStates::Active);
        EXPECT_EQ(main->levelIcons()[0]->levelNum(), secondLevel);
        EXPECT_FALSE(SantaEventData::GetEventLevelDataByIndex(0)->isCompleted)
            << "a new window's slot is fresh";
    }
    ASSERT_NO_FATAL_FAILURE(checkCleanRun());
}

// The hours:minutes:seconds a countdown text shows, in seconds; -1 when it shows none.
int shownSeconds(const std::string& text) {
    static const std::regex clock(R"((\d+):(\d\d):(\d\d))");
    std::smatch m;
    if (!std::regex_search(text, m, clock) || text.find(' ') != std::string::npos)
        return -1;
    return std::stoi(m[1]) * 3600 + std::stoi(m[2]) * 60 + std::stoi(m[3]);
}

TEST_F(GiftQuestRun, ALostTryLeavesThroughTheExitQuestionAndTheLevelWaitsForItsNextTry) {
    if (!startTheEventLevel(false))
        return;
    const auto data = app().data;
    const std::string playerId = data->playerId();
    const std::string startStamp = SantaEventData::GetEventLevelDataByIndex(0)->lastPlayTime;
    const std::int64_t startMs = platform::core::Clock::device().nowMs();
    ASSERT_FALSE(startStamp.empty()) << "the try is stamped as it starts";
    ASSERT_GE(data->levelNum, FIRST_LEVEL_WITH_OFFER)
        << "the quest's levels get the last-chance offer";

    // 5. The level's whole time would outlast the test: its countdown is moved on to its last
    // second and a half, and runs out on its own.
    ASSERT_TRUE(until([] {
        auto* l = GameLocation::instance();
        return l && l->starProgress && BoardDriver::isAtRest(*l);
    })) << "the board never rested";
    auto* level = GameLocation::instance();
    ASSERT_GT(level->starProgress->index, 90);
    level->starProgress->index = 90;
    // Neither a defeat window nor the plain defeat may show at any frame from here on.
    bool defeatShown = false;
    const auto watch = [&defeatShown](const std::function<bool()>& done) {
        return [&defeatShown, done] {
            defeatShown = defeatShown || dialogOf<gq::SantaQuestDefeatDialog>() ||
                          dialogOf<project::dialog::levelEnd::DefeatDialog>();
            return done();
        };
    };
    using project::dialog::levelEnd::PreDefeatDialog;
    ASSERT_TRUE(until(watch([] {
        const auto d = responsive<PreDefeatDialog>();
        return d && d->isBuilt();
    }))) << "the time ran out without the last-chance offer; "
         << dialogNames();
    EXPECT_TRUE(GameLocation::instance()->isPreDefeated);
    frames(30);
    picture("gq-run-predefeat");

    // 6. Its close asks whether to leave the event level; the exit leaves.
    tapOn(*responsive<PreDefeatDialog>()->closeButton());
    ASSERT_TRUE(until(watch([] {
        const auto d = dialogOf<PreDefeatDialog>();
        return d &&
               std::dynamic_pointer_cast<gq::SantaQuestPreDefeatExitDialog>(d->exitConfirmation());
    }))) << dialogNames();
    const auto question = std::static_pointer_cast<gq::SantaQuestPreDefeatExitDialog>(
        dialogOf<PreDefeatDialog>()->exitConfirmation());
    EXPECT_TRUE(dialogOf<gq::SantaQuestPreDefeatExitDialog>()) << "on the level screen";
    frames(10);
    picture("gq-run-exit-question");
    tapOn(*question->exitButton());

    // 7. The map, and on it the main dialog again, with the level waiting for its next try.
    ASSERT_TRUE(until(watch([] {
                          return screenOf<project::screen::levelPack::LevelPack>() &&
                                 responsive<gq::SantaEventDialog>();
                      }),
                      1800))
        << dialogNames();
    EXPECT_FALSE(defeatShown) << "the exit shows no defeat";
    const auto* slot = SantaEventData::GetEventLevelDataByIndex(0);
    ASSERT_TRUE(slot);
    EXPECT_FALSE(slot->isCompleted);
    EXPECT_EQ(slot->playCount, 1) << "the try counted at its start, once";
    EXPECT_EQ(slot->lastPlayTime, startStamp) << "no failure stamp: the wait runs from the start";
    EXPECT_FALSE(data->santaQuestEventData->isSantaQuestLevelLaunched)
        << "cleared as the map opened the main dialog";
    EXPECT_EQ(SantaEventData::KeysCount(), 0);
    const auto main = responsive<gq::SantaEventDialog>();
    ASSERT_EQ(main->levelIcons().size(), 1u);
    const auto icon = main->levelIcons()[0];
    const double delayMs = questEvent->levels_delay * 3600 * 1000;
    const double waitMs =
        delayMs - static_cast<double>(platform::core::Clock::device().nowMs() - startMs);
    ASSERT_GT(waitMs, 0);
    if (questEvent->TimeLeftMs() < waitMs) {
        // The window ends before the wait would: no further try in it.
        EXPECT_EQ(icon->state(), IconStates::Disable);
    } else {
        EXPECT_EQ(icon->state(), IconStates::DisableAndTimer);
        ASSERT_TRUE(icon->waitPlate() && icon->waitText());
        EXPECT_TRUE(icon->waitPlate()->parent()) << "the countdown's plate shows";
        const int shown = shownSeconds(icon->waitText()->text());
        EXPECT_NEAR(shown, waitMs / 1000, 2) << icon->waitText()->text();
    }
    frames(30);
    picture("gq-run-wait");

    // 8. No failure reached the back end; the map's icon has nothing to offer until the wait
    // is over.
    EXPECT_TRUE(
        LocalBackend::shared()
            .rows("Failures", {{"playerId", project::cloud::ParseDB::pointer("Player", playerId)}})
            .empty());
    tapOn(*main->closeButton());
    ASSERT_TRUE(until([] { return !dialogOf<gq::SantaEventDialog>(); })) << dialogNames();
    ASSERT_TRUE(mapIcon());
    EXPECT_FALSE(mapIcon()->signShown());
    ASSERT_NO_FATAL_FAILURE(checkCleanRun());
}

}  // namespace
