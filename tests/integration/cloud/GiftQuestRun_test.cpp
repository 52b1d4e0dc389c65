// The gift quest from the level map, in the whole game against the local back end: the game
// (Main on a headless GL runtime, the device clock at the real date, as the back end's daily
// window runs now) from a save at level 13, where the quest is the only event.
//
// The run: the map queues the quest's welcome by itself, its play button opens the main dialog,
// the event level starts and is won by a line of moves found on the board driver, a tap sends
// the key into the counter and the map comes back with the main dialog, where the key buys the
// bronze chest and its boosters fly into the stock. The dialog closes and the map icon opens it
// again. Then the game is away overnight, and the next day's window offers a fresh level.
//
// The event level changes with the day and its board with the seed the level draws at its start,
// so the steps wait on what the game shows rather than on fixed frames, and the winning line is
// searched for once the level has started. The driver's board is the game's one level location
// and cannot run beside the game: this program runs itself for the search.
//
// Sections: the save; finding the line; the run and its checks.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <optional>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "DIZeroroRezor.h"
#include "Main.h"
#include "orrinFramework/util/DeviceAdapt.h"
#include "platform/app/InputAction.h"
#include "platform/assets/AssetPaths.h"
#include "platform/core/ServiceContext.h"
#include "platform/device/DataFolder.h"
#include "platform/device/DeviceFacts.h"
#include "platform/display/DisplayObject.h"
#include "platform/display/Stage.h"
#include "platform/display/TextField.h"
#include "platform/store/Store.h"
#include "project/app/AppLayers.h"
#include "project/app/Application.h"
#include "project/buttons/LargeButton.h"
#include "project/buttons/SantaQuestButton.h"
#include "project/buttons/TouchButton.h"
#include "project/buttons/TwoDisplaysButton.h"
#include "project/cloud/CloudManager.h"
#include "project/cloud/Parse.h"
#include "project/cloud/ParseDB.h"
#include "project/data/AppData.h"
#include "project/dialog/bonusAnimator/PendingGrants.h"
#include "project/dialog/levelEnd/PreDefeatDialog.h"
#include "project/location/BackMatrix.h"
#include "project/location/BackTile.h"
#include "project/location/GameLocation.h"
#include "project/location/LevelLayers.h"
#include "project/location/Tile.h"
#include "project/location/TileMatrix.h"
#include "project/location/driver/BoardDriver.h"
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
#include "project/specialEvents/xmasGift/SantaQuestEventManager.h"
#include "project/specialEvents/xmasGift/SantaQuestPreDefeatExitDialog.h"
#include "project/specialEvents/xmasGift/SantaQuestWelcomeDialog.h"
#include "project/specialEvents/xmasGift/complete/EventCompleteDialog.h"
#include "project/specialEvents/xmasGift/complete/FlyingElement.h"
#include "project/specialEvents/xmasGift/config/ChestsConfig.h"
#include "project/specialEvents/xmasGift/data/SantaEventData.h"
#include "project/specialEvents/xmasGift/data/SantaQuestSavableData.h"
#include "support/app/TempDir.h"
#include "zentrope/display/Movie.h"
#include "support/app/TestRuntime.h"
#include "support/device/FakeAlertService.h"
#include "support/device/FakeDeviceFacts.h"
#include "support/game/GameProgram.h"
#include "support/game/LineSearch.h"
#include "support/game/LocalBackend.h"
#include "support/store/MemoryStore.h"

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using platform::net::Method;
using project::location::GameLocation;
using project::location::driver::BoardDriver;
using project::location::managers::TileCoo;
using support::game::LocalBackend;
using support::game::Move;
namespace gq = project::specialEvents::xmasGift;
using gq::data::IconStates;
using gq::data::SantaEventData;

std::string freshId(const std::string& prefix) {
    static std::mt19937_64 rng{std::random_device{}()};
    char digits[20];
    std::snprintf(digits, sizeof digits, "%016llx", static_cast<unsigned long long>(rng()));
    return prefix + "-" + digits;
}

std::int64_t realNowMs() {
    return std::chrono::duration_cast<std::chrono::milliseconds>(
               std::chrono::system_clock::now().time_since_epoch())
        .count();
}

// ---- the save -------------------------------------------------------------------------------
// Past the quest's first level and short of the level-up event's and the competition's.
constexpr int PLAYER_LEVEL = 13;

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
                            std::to_string(orrinFramework::util::DeviceAdapt::scaleFactor()) +
                            " " + file.string();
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
class GiftQuestRun : public ::testing::Test {
protected:
    void SetUp() override {
        platform::core::ServiceContext::resetForTests();
        auto& backend = LocalBackend::shared();
        if (!backend.available())
            GTEST_SKIP() << "the local back end cannot run here: missing "
                         << backend.unavailableReason();
        backend.useForGame();
        facts = std::make_shared<support::device::FakeDeviceFacts>();
        facts->device = freshId("dev");
        facts->installation = freshId("inst");
        platform::device::DeviceFacts::setShared(facts);
        platform::device::DataFolder::set(dir.path() / "data");
        platform::assets::AssetPaths::setApplicationDirectory(GF_BINARY_DIR);
    }
    void TearDown() override { platform::core::ServiceContext::resetForTests(); }

    // A player of this installation at level 13 with the tips seen, today's daily bonus taken
    // and the empty pot seen, so that the quest's welcome is the map's one dialog.
    void writeSave(const std::shared_ptr<platform::store::Store>& store) {
        orrinFramework::util::DeviceAdapt::setScaleFactor(2);
        auto data = std::make_shared<project::data::AppData>(store);
        project::app::Application::instance().data = data;
        data->initialize();
        std::optional<nlohmann::json> made;
        project::cloud::ParseDB::instance().createNewPlayer(
            [&](const nlohmann::json& v) { made = v; });
        ASSERT_TRUE(LocalBackend::pumpUntil([&] { return made.has_value(); }));
        const std::string playerId = made->value("objectId", "");
        ASSERT_FALSE(playerId.empty()) << made->dump();
        data->setPlayerId(playerId);
        data->stars.assign(static_cast<std::size_t>(data->maxLevelCount()), 0);
        for (int level = 1; level <= PLAYER_LEVEL; ++level)
            data->stars[static_cast<std::size_t>(level - 1)] = 3;
        data->setMaxDoneLevel(PLAYER_LEVEL);
        support::game::markTipsSeen(*data);
        data->wasHelperTip = true;
        using project::cloud::CloudManager;
        const auto today = CloudManager::localDayOf(realNowMs());
        data->lastSmartDailyBonusTimestamp =
            static_cast<double>(CloudManager::localMidnightMs(today.year, today.month, today.day));
        data->smartDailyBonusIndex = 1;
        const auto marked = LocalBackend::shared().master(
            Method::Put, "classes/Player/" + playerId,
            {{"SmartDailyBonusDate",
              {{"fullYear", today.year}, {"month", today.month}, {"date", today.day}}},
             {"SmartDailyBonusIndex", 1}});
        EXPECT_EQ(marked.status, 200) << marked.body.dump();
        project::specialEvents::pot::PotManager::setSeenEmptyPot(true);
        data->write();
        data.reset();
        project::app::Application::resetInstance();
        orrinFramework::util::DeviceAdapt::setScaleFactor(0);
        project::cloud::ParseDB::resetInstance();
        platform::core::ServiceContext::reset<project::cloud::Parse>();
    }

    // ---- what the game shows ------------------------------------------------------------
    static project::app::Application& app() { return project::app::Application::instance(); }
    static std::shared_ptr<project::screen::Screen> screen() {
        const auto& screens = app().screenManager;
        return screens ? screens->currentScreen : nullptr;
    }
    template <class S>
    static std::shared_ptr<S> screenOf() {
        return std::dynamic_pointer_cast<S>(screen());
    }
    template <class D>
    static std::shared_ptr<D> dialogOf() {
        const auto s = screen();
        if (!s)
            return nullptr;
        for (const auto& d : s->dialogs)
            if (auto found = std::dynamic_pointer_cast<D>(d); found && !found->isDisposed)
                return found;
        return nullptr;
    }
    // The dialog once it has slid in and takes taps.
    template <class D>
    static std::shared_ptr<D> responsive() {
        auto d = dialogOf<D>();
        return d && d->isResponsive() ? d : nullptr;
    }
    static std::shared_ptr<gq::SantaEventLevelsMapIcon> mapIcon() {
        const auto map = screenOf<project::screen::levelPack::LevelPack>();
        const auto& panel = map ? map->iconsPanel() : nullptr;
        return panel ? panel->santaQuestIcon() : nullptr;
    }
    static std::string dialogNames() {
        std::string out;
        if (const auto s = screen()) {
            out = "screen " + s->name + ", dialogs:";
            for (const auto& d : s->dialogs)
                out += std::string(" ") + typeid(*d).name();
        }
        return out;
    }

    // ---- driving it ----------------------------------------------------------------------
    // Steps frames until `done` holds; false after `limit` frames.
    bool until(const std::function<bool()>& done, int limit = 1200) {
        for (int n = 0; n < limit; ++n) {
            if (done())
                return true;
            if (alerts->unanswered() > 0)
                alerts->answer(0);
            rt()->stepFrames(1);
            if (!rt()->waitFailure().empty())
                return false;
        }
        return done();
    }
    void frames(int n) { until([] { return false; }, n); }
    // A tap on the middle of what the player sees of `object`.
    // A tap on the middle of what the player sees of `object`, once no screen change covers
    // the stage (its gate takes the touches while it fades).
    void tapOn(const platform::display::DisplayObject& object) {
        ASSERT_TRUE(until([] {
            const auto& layers = app().layers;
            return !layers || !layers->gate || layers->gate->numChildren() == 0;
        })) << "a screen change never ended";
        const auto box = object.getBounds(rt()->stage().get());
        runtime->tapStage(box.x + box.width / 2, box.y + box.height / 2);
        frames(2);
    }
    void picture(const std::string& name) {
        rt()->requestScreenshot((dir.path() / (name + ".png")).string(), rt()->frameCount() + 1);
        frames(2);
        support::game::keepPictures(dir.path(), {name});
    }
    support::app::TestRuntime& rt() { return *runtime; }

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
                const auto at = level->layers->tile->localToGlobal(
                    {(c.j + 0.5) * side, (c.i + 0.5) * side});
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

    std::shared_ptr<support::device::FakeDeviceFacts> facts;
    std::shared_ptr<support::device::FakeAlertService> alerts;
    std::unique_ptr<support::app::TestRuntime> runtime;
    support::app::TempDir dir{"gf_gift_quest_run"};
};

TEST_F(GiftQuestRun, AWonLevelBuysTheBronzeChestAndTheNextWindowBringsAFreshLevel) {
    auto store = support::store::MemoryStore::create();
    writeSave(store);
    if (HasFatalFailure())
        return;
    platform::store::Store::setDevice(store);
    try {
        runtime = std::make_unique<support::app::TestRuntime>(support::app::TestRuntime::Options{
            .width = 512, .height = 384, .gl = true, .startMs = realNowMs()});
    } catch (const std::exception& e) {
        GTEST_SKIP() << "no offscreen GL: " << e.what();
    }
    alerts = std::make_shared<support::device::FakeAlertService>();
    DIZeroroRezor::setAlertService(alerts);
    Main main(rt().runtime());

    // 1. The main menu's play button leads to the map.
    ASSERT_TRUE(until([] { return screenOf<project::screen::mainMenu::MainMenu>() != nullptr; }))
        << dialogNames();
    frames(90);
    rt()->tap(256, 242);

    // 2. The map: the quest's icon signed (its level can be played), and its welcome queued.
    ASSERT_TRUE(until([] { return responsive<gq::SantaQuestWelcomeDialog>() != nullptr; }))
        << dialogNames();
    const auto event = gq::SantaQuestEventManager::currentOfApp();
    ASSERT_TRUE(event && event->IsEventValid()) << "the back end's daily window is open";
    ASSERT_TRUE(mapIcon());
    EXPECT_TRUE(mapIcon()->signShown());
    EXPECT_EQ(SantaEventData::KeysCount(), 0);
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
        picture("gq-run-main");
        tapOn(*main->levelIcons()[0]->button());
    }

    // 4. The event level starts, flagged, its try counted.
    ASSERT_TRUE(until([] {
        auto* l = GameLocation::instance();
        return screenOf<project::screen::LevelScreen>() && l && l->tileMatrix;
    })) << dialogNames();
    const auto data = app().data;
    ASSERT_TRUE(data && data->santaQuestEventData);
    const int firstLevel = event->Levels().at(0);
    EXPECT_EQ(data->levelNum, firstLevel);
    EXPECT_TRUE(data->santaQuestEventData->isSantaQuestLevelLaunched);
    ASSERT_TRUE(SantaEventData::GetEventLevelDataByIndex(0));
    EXPECT_EQ(SantaEventData::GetEventLevelDataByIndex(0)->playCount, 1);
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
    ASSERT_TRUE(rt()->waitFailure().empty()) << rt()->waitFailure();
    for (const auto& e : rt().errors())
        ADD_FAILURE() << e;
}

}  // namespace
