// The gift quest against the real local back end: the seeded "santa_event_config" arrives with
// the remote configuration and runs the quest; event levels are won on the headless board
// driver, each iteration's score lands in that iteration's "Event1Board" row, the top ten reads
// it back, and rows change only for the installation that may change them.
#include <gtest/gtest.h>

#include "Main.h"
#include "orrinFramework/util/DeviceAdapt.h"
#include "platform/core/Clock.h"
#include "platform/core/ServiceContext.h"
#include "platform/core/TimeZone.h"
#include "platform/device/DeviceFacts.h"
#include "project/app/Application.h"
#include "project/app/GameMode.h"
#include "project/cloud/CloudManager.h"
#include "project/cloud/Parse.h"
#include "project/cloud/ParseDB.h"
#include "project/data/AppData.h"
#include "project/location/GameLocation.h"
#include "project/location/driver/BoardDriver.h"
#include "project/specialEvents/SpecialEventsManager.h"
#include "project/specialEvents/xmasGift/SantaQuestEventManager.h"
#include "project/specialEvents/xmasGift/data/SantaEventData.h"
#include "support/device/FakeDeviceFacts.h"
#include "support/game/LineSearch.h"
#include "support/game/LocalBackend.h"
#include "support/game/LocalBackendTest.h"
#include "support/store/MemoryStore.h"

namespace {

using nlohmann::json;
using project::cloud::ParseDB;
using project::location::driver::BoardDriver;
using project::specialEvents::xmasGift::SantaQuestEventManager;
using project::specialEvents::xmasGift::data::SantaEventData;
using support::game::LocalBackend;

constexpr std::int64_t HOUR = 3600000;

class GiftQuestCloudTest : public support::game::LocalBackendTest {
protected:
    void SetUp() override {
        LocalBackendTest::SetUp();
        if (IsSkipped())
            return;
        // The seeded start is a local date-time: the test reads it in one zone.
        platform::core::TimeZone::setFixed(0);
        driver = std::make_unique<BoardDriver>();
        auto& app = project::app::Application::instance();
        app.cloudManager = std::make_shared<project::cloud::CloudManager>();
        app.eventsManager = std::make_shared<project::specialEvents::SpecialEventsManager>();
        app.eventsManager->init();
        app.santaEventManager = app.eventsManager->XmasEvent;
        kept = Main::SantaEventConfig;
        Main::SantaEventConfig = nullptr;
    }
    void TearDown() override {
        Main::SantaEventConfig = kept;
        driver.reset();
        platform::core::TimeZone::setFixed(std::nullopt);
        LocalBackendTest::TearDown();
    }
    static platform::core::ManualClock& clock() {
        return dynamic_cast<platform::core::ManualClock&>(platform::core::Clock::device());
    }
    project::specialEvents::xmasGift::data::SantaQuestSavableData& record() {
        return *data->santaQuestEventData;
    }
    // Plays the iteration's event level on the board until it is won, as the level screen
    // would with the quest level launched; then the victory, as the event's complete dialog
    // reports it.
    std::int64_t winEventLevel(const std::shared_ptr<SantaEventData>& event) {
        const int level = event->Levels().at(0);
        record().lastPlayedEventLevelIndex = 0;
        record().isSantaQuestLevelLaunched = true;
        SantaEventData::GetEventLevelDataByIndex(0)->SetLevelStartTime();
        EXPECT_EQ(project::app::GameMode::GetMode(), project::app::GameMode::SANTA_DAILY_QUEST);
        driver->load(level, 7);
        std::vector<support::game::Move> line;
        const bool won = support::game::searchLine(
            *driver, line, 60, [&] { driver->load(level, 7); }, 2);
        EXPECT_TRUE(won) << "level " << level;
        const std::int64_t score = driver->score();
        driver->unload();
        event->SetLevelVictory(static_cast<std::int32_t>(score));
        record().isSantaQuestLevelLaunched = false;
        return score;
    }
    // The player's rows of Event1Board, read with the master key.
    json boardRows(const std::string& playerId) const {
        return LocalBackend::shared().rows(
            "Event1Board",
            {{"playerId",
              {{"__type", "Pointer"}, {"className", "Player"}, {"objectId", playerId}}}});
    }
    // A write to a row as the current installation: true when the back end took it.
    bool put(const std::string& rowId, const json& body) {
        bool done = false, ok = false;
        project::cloud::Parse::Put(
            "Event1Board", rowId, body,
            [&](const json&) {
                ok = true;
                done = true;
            },
            [&](const auto&) { done = true; });
        EXPECT_TRUE(LocalBackend::pumpUntil([&] { return done; }));
        return ok;
    }

    std::unique_ptr<BoardDriver> driver;
    json kept;
};

TEST_F(GiftQuestCloudTest, EachIterationsWinLandsInItsOwnRow) {
    const std::string me = newPlayer();
    project::cloud::Parse::RequestConfig();
    ASSERT_TRUE(LocalBackend::pumpUntil([] { return !Main::SantaEventConfig.is_null(); }))
        << "the local configuration carries the gift quest";
    auto& app = project::app::Application::instance();
    app.eventsManager->refreshData();
    const auto manager = app.santaEventManager;
    ASSERT_TRUE(manager->IsEventReady());
    const auto first = manager->CurrentEvent();
    ASSERT_TRUE(first);
    ASSERT_TRUE(first->IsEventValid()) << "the seeded window is open";
    const int iteration = first->CurrentIteration();
    ASSERT_GE(iteration, 1);

    // The main dialog opens: the iteration's progress starts with a row of score 0.
    first->CheckIteration();
    ASSERT_TRUE(LocalBackend::pumpUntil([&] { return !record().board1RecordId.empty(); }));
    const std::string firstRow = record().board1RecordId;
    EXPECT_EQ(record().board1RecordIteration, iteration);
    const std::int64_t score1 = winEventLevel(first);
    EXPECT_EQ(SantaEventData::KeysCount(), 1);
    ASSERT_TRUE(LocalBackend::pumpUntil([&] {
        const auto rows = boardRows(me);
        return rows.size() == 1 && rows[0].value("scores", -1) == score1;
    })) << boardRows(me).dump();

    // A day later the next iteration offers the next level; its win makes a row of its own.
    clock().setNowMs(clock().nowMs() + 24 * HOUR);
    app.eventsManager->refreshData();
    const auto second = manager->CurrentEvent();
    second->updateData();
    ASSERT_EQ(second->CurrentIteration(), iteration + 1);
    EXPECT_NE(second->Levels(), first->Levels());
    second->CheckIteration();
    ASSERT_TRUE(LocalBackend::pumpUntil([&] { return record().board1RecordId != firstRow; }));
    const std::int64_t score2 = winEventLevel(second);
    EXPECT_EQ(SantaEventData::KeysCount(), 2);
    ASSERT_TRUE(LocalBackend::pumpUntil([&] {
        const auto rows = boardRows(me);
        int settled = 0;
        for (const auto& r : rows)
            settled +=
                r.value("scores", -1) == (r.value("eventNum", 0) == iteration ? score1 : score2);
        return rows.size() == 2 && settled == 2;
    })) << boardRows(me).dump();
    for (const auto& r : boardRows(me)) {
        EXPECT_EQ(r.value("name", ""), "player_1_def");
        EXPECT_EQ(r.value("version", 0), 374);
        EXPECT_EQ(r.value("maker", ""), facts->installation) << "the trigger keeps the maker";
    }

    // The top ten of the running iteration holds the player's row.
    int ready = 0;
    manager->Event_LeaderReady->addListener(std::function<void()>([&ready] { ++ready; }));
    manager->loadEventLeaderboard();
    ASSERT_TRUE(LocalBackend::pumpUntil([&] { return ready == 1; }));
    bool found = false;
    for (const auto& row : manager->leaderboardList)
        found |= row.playerId == me && row.scores == score2 && row.iteration == iteration + 1;
    EXPECT_TRUE(found);
}

TEST_F(GiftQuestCloudTest, RowsChangeOnlyForTheirPlayerOrTheirMaker) {
    const std::string owner = newPlayer();
    const std::string ownerInstallation = facts->installation;
    auto made = await([](auto cb) {
        json body = {{"eventNum", 3}, {"scores", 10}, {"name", "a"}};
        ParseDB::instance().createEvent1Record(body, cb);
    });
    ASSERT_TRUE(made && made->contains("objectId"));
    const std::string row = (*made)["objectId"];
    // A row made before the player was known.
    data->setPlayerId("");
    auto loose = await([](auto cb) {
        json body = {{"eventNum", 3}, {"scores", 5}, {"name", "b"}};
        ParseDB::instance().createEvent1Record(body, cb);
    });
    ASSERT_TRUE(loose && loose->contains("objectId"));
    const std::string looseRow = (*loose)["objectId"];

    facts->installation = freshId("inst-other");
    newPlayer();
    struct Case {
        const char* name;
        std::string installation, rowId;
        bool allowed;
    };
    const Case cases[] = {
        {"another installation, a player's row", facts->installation, row, false},
        {"another installation, a row without a player", facts->installation, looseRow, false},
        {"the player's installation", ownerInstallation, row, true},
        {"the maker of a row without a player", ownerInstallation, looseRow, true},
    };
    for (const auto& c : cases) {
        facts->installation = c.installation;
        EXPECT_EQ(put(c.rowId, {{"scores", 99}}), c.allowed) << c.name;
    }
    const auto rows = LocalBackend::shared().rows("Event1Board", {{"objectId", row}});
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0]["scores"], 99);
    EXPECT_EQ(rows[0]["playerId"]["objectId"], owner);
}

}  // namespace
