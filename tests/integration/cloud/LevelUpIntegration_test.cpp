// The level-up event against the real local back end: its settings arrive with the remote
// configuration, a player with three days of play gets a segment row, the row is flagged when a
// key shows, no other installation may change it, and an opened chest leaves its economy row.
#include <gtest/gtest.h>

#include <string>

#include "orrinFramework/util/DeviceAdapt.h"
#include "platform/core/Clock.h"
#include "platform/core/ServiceContext.h"
#include "platform/device/DeviceFacts.h"
#include "project/app/Application.h"
#include "project/cloud/CloudManager.h"
#include "project/cloud/Parse.h"
#include "project/cloud/ParseDB.h"
#include "project/data/AppData.h"
#include "project/managers/statistic/StatisticManager.h"
#include "project/managers/statistic/data/StatisticSavableData.h"
#include "project/specialEvents/levelUp/LevelUpSavableData.h"
#include "project/specialEvents/SpecialEventsManager.h"
#include "project/specialEvents/levelUp/LevelUpEventController.h"
#include "project/specialEvents/levelUp/LevelUpManager.h"
#include "support/device/FakeDeviceFacts.h"
#include "support/game/LocalBackend.h"
#include "support/game/LocalBackendTest.h"
#include "support/store/MemoryStore.h"

using nlohmann::json;
using project::cloud::ParseDB;
using project::specialEvents::levelUp::LevelUpData;
using project::specialEvents::levelUp::LevelUpManager;
using support::game::LocalBackend;

namespace {

// Each test sets the event up through the static LevelUpManager::ParseConfig, either fetched from
// the back end or assigned in code, lets the manager take it up with refreshEventDataFromConfig(),
// and then pumps until the expected effect shows. The managers are made anew in SetUp and stored
// in the Application singleton, where the tests pick them up. Rows are looked up by player, and
// the tests that count rows make a new player first, so rows left by other runs do not disturb the
// counts.
class LevelUpCloudTest : public support::game::LocalBackendTest {
protected:
    void SetUp() override {
        LocalBackendTest::SetUp();
        // A skip in the base SetUp returns from that function alone, so it has to be asked for
        // again here; otherwise the managers would be built for a test that will not run.
        if (IsSkipped())
            return;
        auto& app = project::app::Application::instance();
        app.cloudManager = std::make_shared<project::cloud::CloudManager>();
        app.eventsManager = std::make_shared<project::specialEvents::SpecialEventsManager>();
        app.eventsManager->init();
    }
    // Three days of play before today, with these wins.
    void playedDays(int a, int b, int c) {
        const auto now = platform::core::Clock::device().nowMs();
        // Clearing first leaves exactly the three given days in the list.
        data->statisticData->pastDaysData.clear();
        int i = 3;
        for (int wins : {a, b, c}) {
            // i counts down from 3, so the list runs from oldest to newest: a lies three days
            // back, b two and c one. 86'400'000 is one day in milliseconds. Today gets no entry.
            project::managers::statistic::data::OneDayData day(now - (i--) * 86'400'000LL);
            day.winCount = wins;
            data->statisticData->pastDaysData.push_back(day);
        }
        data->write();
        // The manager is built after the days are stored, so anything it takes from them at
        // construction already sees the new list.
        project::app::Application::instance().statisticManager =
            std::make_shared<project::managers::statistic::StatisticManager>();
    }
    json segmentRows(const std::string& playerId) const {
        // playerId is matched as a Parse pointer to a Player row; a bare id string would not have
        // the same form.
        return LocalBackend::shared().rows(
            "LevelUpSegmentation",
            {{"playerId", {{"__type", "Pointer"}, {"className", "Player"}, {"objectId", playerId}}}});
    }
};

TEST_F(LevelUpCloudTest, TheSettingsComeWithTheRemoteConfiguration) {
    // Emptied before the request, so the wait below can end only on a configuration that arrives
    // from now on, not on one an earlier test left behind.
    LevelUpManager::ParseConfig = nullptr;
    project::cloud::Parse::RequestConfig();
    ASSERT_TRUE(LocalBackend::pumpUntil([] { return LevelUpManager::ParseConfig.is_object(); }));
    data->setMaxDoneLevel(14);
    const auto& manager = project::app::Application::instance().eventsManager->levelUp;
    // The refresh comes after both the configuration and the level are set, because the checks
    // below depend on the two together.
    manager->refreshEventDataFromConfig();
    ASSERT_TRUE(manager->IsEventReady());
    EXPECT_TRUE(manager->isEnabled());
    EXPECT_TRUE(manager->isLevelReached());
    EXPECT_TRUE(manager->canShowWelcomeDialog());
    EXPECT_TRUE(manager->config()->hasGiftRotation());
    // Kept in the save store, so the next start without network runs it too.
    EXPECT_EQ(data->levelUp->config, LevelUpManager::ParseConfig);
}

TEST_F(LevelUpCloudTest, SegmentRowsAreMadeFlaggedAndKeptFromOthers) {
    const std::string me = newPlayer();
    const std::string myInstallation = facts->installation;
    // The three days hold 16 wins, 5.33 a day on average, and the middle day has 5. The segment
    // checked below is 5, which is also the number in the group name wins5lvl.
    playedDays(4, 5, 7);
    data->setMaxDoneLevel(20);
    // levelsFoundKey is 4 at the top level while the goal of the matching group is 6. The two
    // differ on purpose of the check further down, which can then tell which of them is in force.
    LevelUpManager::ParseConfig = {
        {"name", "levelUp"},      {"enabled", 1},          {"availableFromLevel", 14},
        {"chestDelay", 72},       {"keyFoundDuration", 2}, {"keyRestore", 1},
        {"levelsFoundChest", 2},  {"levelsFoundKey", 4},   {"giftConfig", {{"bomb1", 5}}},
        {"minIos", 300},          {"minAndroid", 300},     {"segmentationEnabled", true},
        {"groupsConfig", {{"wins5lvl", {{"goal", 6}, {"timer", 75}}}}}};
    const auto& manager = project::app::Application::instance().eventsManager->levelUp;
    manager->refreshEventDataFromConfig();
    // The row is made by an asynchronous call, so its id turns up in the event data some time
    // after the refresh. The id is needed here to compare with the row and later to address the
    // row directly.
    ASSERT_TRUE(LocalBackend::pumpUntil(
        [&] { return !manager->eventData()->userSegmentRecordId.empty(); }));
    const std::string rowId = manager->eventData()->userSegmentRecordId;
    json rows = segmentRows(me);
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0]["objectId"], rowId);
    EXPECT_EQ(rows[0]["segment"], 5);
    EXPECT_EQ(rows[0]["activeLevelUp"], false);
    EXPECT_EQ(rows[0]["platform"], 2);
    EXPECT_EQ(rows[0]["maxDoneLevel"], 20);
    // 6 is the goal of group wins5lvl, so the group value has replaced the general 4.
    EXPECT_EQ(manager->config()->levelsFoundKey, 6);

    // The key shows: the same row is flagged.
    auto& e = *manager->eventData();
    // The event is put by hand into the state just before the key shows, which saves playing
    // levels and waiting. The key's show time lies one minute back, and the restore time 75
    // minutes after it, the timer of the group, so it is still 74 minutes ahead.
    e.chestState = LevelUpData::STATE_CHEST_HIDED;
    e.keyShowTime = platform::core::Clock::device().nowMs() - 60'000;
    e.keyStartRestoreTime = e.keyShowTime + 75 * 60'000;
    manager->saveData();
    manager->controller()->keyFindDialogShowed();
    ASSERT_EQ(manager->chestState(), LevelUpData::STATE_KEY_START_SHOW);
    // The rows are fetched anew on each pass, since the flag is written by a request that is still
    // under way when the dialog call returns.
    ASSERT_TRUE(LocalBackend::pumpUntil(
        [&] {
            const json now = segmentRows(me);
            return now.size() == 1 && now[0]["activeLevelUp"] == true;
        },
        10));
    // Still one row: the flag went into the existing row and did not create a second.
    EXPECT_EQ(segmentRows(me).size(), 1u);

    // Another installation, acting for another player, may not change it.
    facts->installation = freshId("inst-other");
    newPlayer();
    // Guards the check that follows: if newPlayer() had brought back the first installation id,
    // the write would come from the row's own installation and prove nothing.
    ASSERT_NE(facts->installation, myInstallation);
    bool answered = false, refused = false;
    // Both callbacks set answered, so the wait ends whichever way the server decides, and refused
    // alone tells the two outcomes apart.
    project::cloud::Parse::Put("LevelUpSegmentation", rowId, {{"activeLevelUp", false}},
                               [&](const json&) { answered = true; },
                               [&](const auto&) { answered = refused = true; });
    ASSERT_TRUE(LocalBackend::pumpUntil([&] { return answered; }));
    EXPECT_TRUE(refused);
    // Read back with the row query, because an error reply by itself does not show that the stored
    // value stayed as it was.
    EXPECT_EQ(segmentRows(me)[0]["activeLevelUp"], true);
}

TEST_F(LevelUpCloudTest, AnOpenedChestLeavesItsEconomyRowWhichNoClientChanges) {
    const std::string me = newPlayer();
    data->setMaxDoneLevel(20);
    LevelUpManager::ParseConfig = {
        {"name", "levelUp"},     {"enabled", 1},          {"availableFromLevel", 14},
        {"chestDelay", 72},      {"keyFoundDuration", 2}, {"keyRestore", 1},
        {"levelsFoundChest", 2}, {"levelsFoundKey", 4},   {"giftConfig", {{"hammer", 3}}},
        {"minIos", 300},         {"minAndroid", 300}};
    const auto& manager = project::app::Application::instance().eventsManager->levelUp;
    manager->refreshEventDataFromConfig();
    ASSERT_TRUE(manager->IsEventReady());
    // Taking the gifts is the step that leads to the economy row awaited below. giftConfig has a
    // single entry, so exactly one gift can be expected and its name is known in advance.
    const auto gifts = manager->getGiftData();
    ASSERT_EQ(gifts.size(), 1u);
    EXPECT_EQ(gifts[0].bonusName, "hammer");
    const json where = {
        {"playerId", {{"__type", "Pointer"}, {"className", "Player"}, {"objectId", me}}},
        {"itemType", 50}};
    json rows;
    // The wait asks for exactly one row, so a double entry would fail the test just as a missing
    // one would. rows keeps the reply that ended the wait, and the checks below read that same
    // reply.
    ASSERT_TRUE(LocalBackend::pumpUntil([&] {
        rows = LocalBackend::shared().rows("GameEconomy", where);
        return rows.size() == 1;
    }));
    EXPECT_EQ(rows[0]["action"], 3);
    // The row counts 1 although giftConfig has 3 beside the hammer; the two figures are not the
    // same quantity.
    EXPECT_EQ(rows[0]["itemAmount"], 1);
    EXPECT_EQ(rows[0]["location"], "levelMap");
    bool answered = false, refused = false;
    // The write comes from the same client that caused the row, so the refusal is not a matter of
    // a foreign player or installation.
    project::cloud::Parse::Put("GameEconomy", rows[0]["objectId"].get<std::string>(),
                               {{"itemAmount", 9}}, [&](const json&) { answered = true; },
                               [&](const auto&) { answered = refused = true; });
    ASSERT_TRUE(LocalBackend::pumpUntil([&] { return answered; }));
    EXPECT_TRUE(refused);
}

}  // namespace
