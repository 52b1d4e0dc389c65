// The save synchronisation against an in-memory model of the back end, answered through the
// scripted HTTP client: the bootstrap, the merge steps, the score merge, the switches, the
// re-sends, one job at a time, and a seeded property run with failures, late replies,
// overlapping triggers and restarts.
//
// Sections: fixture; identity; merge of the player row; score merge; one job at a time;
// switches; re-sends; property run.
#include "project/cloud/CloudManager.h"

#include <gtest/gtest.h>

#include <limits>
#include <random>

#include "DIZeroroRezor.h"
#include "platform/core/TimeZone.h"
#include "platform/device/DeviceFacts.h"
#include "platform/device/Lifecycle.h"
#include "project/config/Config.h"
#include "project/data/AppDataFixture.h"
#include "project/managers/endlessLevels/EndlessLevelsController.h"
#include "project/managers/endlessLevels/EndlessLevelsLocalData.h"
#include "support/device/FakeDeviceFacts.h"
#include "support/game/ModelBackend.h"
#include "platform/core/ServiceContext.h"

using nlohmann::json;
using project::cloud::CloudManager;
using project::cloud::Parse;
using project::cloud::ParseDB;
using support::game::ModelBackend;
using support::net::FakeHttpClient;

namespace {

// ---- fixture ------------------------------------------------------------------------------
class CloudManagerTest : public support::appdata::AppDataFixture {
protected:
    // Services left from an earlier test are dropped before anything new is built. The zone is
    // fixed to UTC so that local midnights have known values, and the device facts are in place
    // before the data and the manager are created.
    void SetUp() override {
        platform::core::ServiceContext::resetForTests();
        AppDataFixture::SetUp();
        platform::core::TimeZone::setFixed(0);
        facts = std::make_shared<support::device::FakeDeviceFacts>();
        platform::device::DeviceFacts::setShared(facts);
        data = start();
        cloud = std::make_shared<CloudManager>();
        project::app::Application::instance().cloudManager = cloud;
        // The hook is static and captures this fixture, so TearDown has to clear it before the
        // fixture is gone. It keeps the five amounts of each reward for the gift tests.
        CloudManager::rewardUserWithBonus = [this](const std::array<std::int32_t, 5>& g) {
            rewards.push_back(g);
        };
    }
    // The hook and both references to the manager go first, while the device facts and services it
    // was built on are still in place.
    void TearDown() override {
        CloudManager::rewardUserWithBonus = nullptr;
        project::app::Application::instance().cloudManager.reset();
        cloud.reset();
        platform::device::DeviceFacts::setShared(nullptr);
        platform::core::TimeZone::setFixed(std::nullopt);
        platform::core::ServiceContext::resetForTests();
        AppDataFixture::TearDown();
    }
    // Answers every request from the model until nothing is left.
    void serve() {
        // Each round answers the requests waiting at its start; those sent in reaction are picked
        // up by the next round. The loop ends when nothing is waiting or pending, and the limit
        // turns an endless exchange into a failure.
        for (int round = 0; round < 1000; ++round) {
            auto ids = http->waiting();
            if (ids.empty() && http->pending() == 0)
                return;
            for (auto id : ids)
                answerOne(id);
            http->poll();
        }
        FAIL() << "requests never settled";
    }
    // The model works out the reply at the moment of answering, not of sending. A request answered
    // late therefore reads and changes the rows as they are by then, which the property run relies
    // on. An unknown id does nothing.
    void answerOne(platform::net::RequestId id) {
        for (const auto& s : http->sent())
            if (s.id == id) {
                http->complete(id, model.answer(s.request));
                return;
            }
    }
    // Fails every request until nothing is left.
    void failAll() {
        // Requests sent in reaction to a failure fail as well, and the model is not asked, so its
        // rows stay as they were.
        for (int round = 0; round < 1000; ++round) {
            auto ids = http->waiting();
            if (ids.empty() && http->pending() == 0)
                return;
            for (auto id : ids)
                http->complete(id, FakeHttpClient::ioError());
            http->poll();
        }
    }
    // Keys are the method and the path, such as "GET classes/Player". The lookup by find adds no
    // entry for a request that was not made.
    int count(const std::string& key) const {
        auto it = model.counts.find(key);
        return it == model.counts.end() ? 0 : it->second;
    }
    // An install bound to a cloud player with a device row.
    std::string bind(json row = json::object()) {
        // The row holds just the fields the test passes, so an empty object stands for a player
        // without any optional field.
        const std::string id = model.addPlayer(std::move(row));
        data->setPlayerId(id);
        // The device row points at the same player as the local id. Without it the install and the
        // model would disagree about who owns this device.
        data->deviceId = model.addDevice(facts->device, id);
        return id;
    }
    // Returns an index into the counters, which stays valid because none is removed. The listener
    // shares ownership of its number, so the event may outlive the fixture's copy. Each call
    // counts from zero, so loops register a new counter per case.
    int raised(const CloudManager::Event& event) {
        auto n = std::make_shared<int>(0);
        event->addListener([n] { ++*n; });
        counters.push_back(n);
        return int(counters.size() - 1);
    }
    int times(int counter) const { return *counters.at(std::size_t(counter)); }

    std::shared_ptr<support::device::FakeDeviceFacts> facts;
    std::shared_ptr<project::data::AppData> data;
    std::shared_ptr<CloudManager> cloud;
    ModelBackend model;
    std::vector<std::array<std::int32_t, 5>> rewards;
    std::vector<std::shared_ptr<int>> counters;
};

// ---- identity -----------------------------------------------------------------------------
TEST_F(CloudManagerTest, AFirstLaunchOfflineBindsNothingThenTheFirstOnlineSyncCreatesAll) {
    // Levels 0 and 4 get a score and the rest stay at zero, which is why two score rows are
    // expected later.
    data->scores[0] = 100;
    data->stars[0] = 2;
    data->scores[4] = 700;
    data->stars[4] = 3;
    data->setMaxDoneLevel(5);
    cloud->sync(true);
    // The failed sync leaves no identity behind, but its session stays counted locally until a
    // later sync can deliver it.
    failAll();
    EXPECT_FALSE(cloud->isCloudCreated());
    EXPECT_TRUE(model.players.empty());
    EXPECT_EQ(data->offlineSessionsCount, 1);

    const int created = raised(cloud->newPlayerCreatedEvent);
    cloud->sync(true);
    serve();
    ASSERT_TRUE(cloud->isCloudCreated());
    ASSERT_EQ(model.players.size(), 1u);
    EXPECT_EQ(times(created), 1);
    const std::string id = data->playerId();
    EXPECT_EQ(model.players[id]["maxDoneLevel"], 5);
    // The failed launch left 1 and the second trigger added 1, so the new row starts at 2 and the
    // local count returns to 0.
    EXPECT_EQ(model.players[id]["sessionsCount"], 2);  // both sessions, counted once
    EXPECT_EQ(data->offlineSessionsCount, 0);
    ASSERT_EQ(model.devices.size(), 1u);
    EXPECT_EQ(data->deviceId, model.devices.begin()->first);
    EXPECT_EQ(model.scoreRowsOf(id), 2u);  // one row per scored level
    EXPECT_EQ(model.scoresOf(id), json({{"0", {{"score", 100}, {"stars", 2}}},
                                        {"4", {{"score", 700}, {"stars", 3}}}}));
    // Another sync adds no rows.
    cloud->sync();
    // Rows already in the cloud must be recognised, otherwise the same two levels would be
    // uploaded again as new rows.
    serve();
    EXPECT_EQ(model.scoreRowsOf(id), 2u);
    EXPECT_EQ(model.players.size(), 1u);
}

TEST_F(CloudManagerTest, AReinstallFindsItsDeviceAndTakesTheCloudProgress) {
    // The local record has no player id. The device row is the one link to this player, so the
    // sync has to find it through the device lookup.
    const std::string id = model.addPlayer({{"maxDoneLevel", 30}, {"nickname", "Ann"}});
    model.addDevice(facts->device, id);
    model.addScore(id, 3, 900, 3);
    // With this flag set the cloud nickname wins over the local name; without it the local name
    // would be kept and uploaded.
    data->wasUserNameSavedOnline = true;
    const int gathered = raised(cloud->onUserIDsGathered);
    const int level = raised(cloud->maxDoneLevelUpdatedEvent);
    const int stars = raised(cloud->starsUpdatedEvent);
    cloud->sync(true);
    serve();
    EXPECT_EQ(data->playerId(), id);
    EXPECT_EQ(data->maxDoneLevel(), 30);
    EXPECT_EQ(data->scores[3], 900);
    EXPECT_EQ(data->stars[3], 3);
    EXPECT_EQ(data->userName(), "Ann");
    EXPECT_GE(times(gathered), 1);
    EXPECT_EQ(times(level), 1);
    EXPECT_EQ(times(stars), 1);
    EXPECT_EQ(model.players.size(), 1u);  // no new player
}

TEST_F(CloudManagerTest, WithoutADeviceIdTheLookupSendsNothingAndANewPlayerIsMade) {
    // An empty id cannot identify an install, so the lookup is skipped and the sync goes on to
    // create a player.
    facts->device = "";
    cloud->sync();
    serve();
    EXPECT_EQ(count("POST functions/isDeviceIFAinDB"), 0);
    EXPECT_EQ(model.players.size(), 1u);
    EXPECT_TRUE(cloud->isCloudCreated());
}

TEST_F(CloudManagerTest, AVanishedPlayerRowIsRecoveredWithANewIdentity) {
    const std::string old = bind({{"maxDoneLevel", 3}});
    const std::string oldDevice = data->deviceId;
    model.addScore(old, 0, 10, 1);
    // Just the player row goes; its device and score rows stay behind as orphans, and the install
    // still holds the old ids.
    model.players.erase(old);
    data->scores[0] = 10;
    data->stars[0] = 1;
    cloud->sync();
    serve();
    EXPECT_NE(data->playerId(), old);
    EXPECT_FALSE(data->playerId().empty());
    EXPECT_NE(data->deviceId, oldDevice);
    // Recovery removes the orphans of the old player and uploads the local score under the new id,
    // so one row exists there and none under the old one.
    EXPECT_EQ(model.scoreRowsOf(old), 0u);
    EXPECT_EQ(model.devices.count(oldDevice), 0u);
    EXPECT_EQ(model.scoreRowsOf(data->playerId()), 1u);
}

// ---- merge of the player row --------------------------------------------------------------
TEST_F(CloudManagerTest, TheHighestLevelMergesBothWays) {
    struct Case {
        json cloudLevel;
        std::int32_t local;
        std::int32_t localAfter;
        std::int32_t cloudAfter;
        int events;
    };
    // The higher level wins on both sides: 118 against 120 lifts the cloud, 120 against 118 lifts
    // the local value. The event comes when the cloud is level or ahead, so equal values raise it
    // too. A missing level counts as 0. 99999999 is cut to the 4297 levels locally but stays in
    // the cloud, and -4 loses to 7.
    for (const Case& c : {Case{118, 120, 120, 120, 0}, Case{120, 118, 120, 120, 1},
                          Case{120, 120, 120, 120, 1}, Case{nullptr, 0, 0, 0, 1},
                          Case{99999999, 5, 4297, 99999999, 1}, Case{-4, 7, 7, 7, 0}}) {
        model = ModelBackend();
        json row = json::object();
        if (!c.cloudLevel.is_null())
            row["maxDoneLevel"] = c.cloudLevel;
        const std::string id = bind(row);
        // The setter can also lower the level, so each case starts from its own value although the
        // data object is shared.
        data->setMaxDoneLevel(c.local);
        const int events = raised(cloud->maxDoneLevelUpdatedEvent);
        cloud->sync();
        serve();
        EXPECT_EQ(data->maxDoneLevel(), c.localAfter) << c.cloudLevel;
        // A missing field reads as 0 here, so the case without a cloud level passes whether or not
        // the sync wrote one.
        EXPECT_EQ(model.players[id].value("maxDoneLevel", 0), c.cloudAfter) << c.cloudLevel;
        EXPECT_EQ(times(events), c.events) << c.cloudLevel;
    }
}

TEST_F(CloudManagerTest, ACloudProgressBeyondTheLevelCountGrowsTheEndlessLevelsFirst) {
    struct Case {
        std::int32_t cloudLevel;
        std::int32_t localAfter;
        std::int32_t levelCount;
        std::size_t extraLevels;
    };
    // 4297 + 303: the 303 levels caught up, then the usual batch once the store takes 4600.
    for (const Case& c : {Case{4297 + 303, 4600, 5100, 803}, Case{4200, 4200, 4297, 0}}) {
        SCOPED_TRACE(c.cloudLevel);
        store = support::store::MemoryStore::create();  // a fresh install each time
        data = start();
        auto& app = project::app::Application::instance();
        // The controller has to be registered and started before the sync, because the merge can
        // take a level above 4297 just when more levels can be added.
        app.endlessLevelsController =
            std::make_shared<project::managers::endlessLevels::EndlessLevelsController>();
        app.endlessLevelsController->start();
        model = ModelBackend();
        bind({{"maxDoneLevel", c.cloudLevel}});
        data->setMaxDoneLevel(5);
        cloud->sync();
        serve();
        EXPECT_EQ(data->maxDoneLevel(), c.localAfter);
        // In the first case 303 levels close the gap and a batch of 500 follows: 4297 + 803 =
        // 5100. In the second, 4200 is within the existing levels and nothing is added.
        EXPECT_EQ(data->maxLevelCount(), c.levelCount);
        ASSERT_TRUE(data->endlessLevelsLocalData);
        EXPECT_EQ(data->endlessLevelsLocalData->extraLevels().size(), c.extraLevels);
        // The application object outlives the case, so the controller is stopped and removed
        // before the next store is created.
        app.endlessLevelsController->destroy();
        app.endlessLevelsController.reset();
    }
}

TEST_F(CloudManagerTest, ServerGiftsAreCreditedOnceAndClaimedByTheirAmount) {
    // Field extraBn belongs to slot n - 1 of the reward array: extraB2 is slot 1 and extraB5 is
    // slot 4, which credits time. The zero in extraB1 must give nothing.
    const std::string id = bind({{"extraB2", 3}, {"extraB5", 1}, {"extraB1", 0}});
    const auto bomb2 = data->bomb2Count(), time = data->timeCount(), bomb1 = data->bomb1Count();
    cloud->sync();
    serve();
    EXPECT_EQ(data->bomb2Count(), bomb2 + 3);
    EXPECT_EQ(data->timeCount(), time + 1);
    EXPECT_EQ(data->bomb1Count(), bomb1);
    ASSERT_EQ(rewards.size(), 1u);
    EXPECT_EQ(rewards[0], (std::array<std::int32_t, 5>{0, 3, 0, 0, 1}));
    // The claim takes the fields of the row down to zero; a field that was not there reads as zero
    // as well.
    for (const char* f : CloudManager::GIFT_FIELDS)
        EXPECT_EQ(model.players[id].value(f, 0), 0) << f;
    EXPECT_EQ(data->giftsAwaitingClaim, (std::array<std::int32_t, 5>{}));
    // A second sync sees zeroed fields and nothing awaiting a claim, so neither the stock nor the
    // number of rewards may change.
    cloud->sync();
    serve();
    EXPECT_EQ(data->bomb2Count(), bomb2 + 3);
    EXPECT_EQ(rewards.size(), 1u);
}

TEST_F(CloudManagerTest, AFailedClaimNeitherCreditsTwiceNorLosesGiftsAddedMeanwhile) {
    const std::string id = bind({{"extraB4", 2}});
    const auto hammers = data->hammerCount();
    cloud->sync();
    // Every player update fails; the rest is answered.
    for (int round = 0; round < 100 && http->pending() > 0; ++round) {
        for (auto rid : http->waiting()) {
            for (const auto& s : http->sent())
                if (s.id == rid) {
                    // Just the writes to a player row fail. The reads succeed, so the gifts are
                    // credited locally while the claim does not reach the cloud.
                    const bool update = s.request.method == platform::net::Method::Put &&
                                        s.request.url.find("classes/Player/") != std::string::npos;
                    http->complete(rid, update ? FakeHttpClient::ioError() : model.answer(s.request));
                }
        }
        http->poll();
    }
    // After the failed claim the two hammers are in the stock, still on the row, and noted as
    // awaiting their claim. That note stops the next sync from crediting them again.
    EXPECT_EQ(data->hammerCount(), hammers + 2);
    EXPECT_EQ(data->giftsAwaitingClaim[3], 2);
    EXPECT_EQ(model.players[id]["extraB4"], 2);
    // A restart in between keeps what is awaiting its claim.
    data = restart();
    EXPECT_EQ(data->giftsAwaitingClaim[3], 2);
    // The 5 on the row is made of the 2 already credited and 3 new ones. The next sync credits 5 -
    // 2 = 3, which makes 5 in all, and then claims the full 5.
    model.players[id]["extraB4"] = 5;  // three more granted meanwhile
    cloud->sync();
    serve();
    EXPECT_EQ(data->hammerCount(), hammers + 5);
    EXPECT_EQ(model.players[id]["extraB4"], 0);
    EXPECT_EQ(data->giftsAwaitingClaim[3], 0);
}

TEST_F(CloudManagerTest, TheRowMergeAloneCreditsAndReturnsTheUpdateWithoutSendingIt) {
    // The amount in extraB4 is a string, not a number, so it is neither credited nor put into the
    // update.
    const std::string id = bind({{"maxDoneLevel", 3}, {"extraB2", 4}, {"extraB4", "2"}});
    project::app::Application::instance().isIFAUpdated = true;
    data->setMaxDoneLevel(10);
    const auto bomb2 = data->bomb2Count(), hammers = data->hammerCount();
    // The merge changes the local data at once and hands back what should be written to the row;
    // sending that is left to the caller.
    const auto merged = cloud->mergePlayerFields(model.players[id]);
    EXPECT_TRUE(http->sent().empty());
    EXPECT_EQ(merged.update["maxDoneLevel"], 10);
    // The claim is a decrease by the credited amount, not a write of zero. If the row had grown
    // from 4 to 7 by the time the update arrived, 3 would remain for the next sync.
    EXPECT_EQ(merged.update["extraB2"], ParseDB::increment(-4));
    EXPECT_FALSE(merged.update.contains("extraB4"));
    EXPECT_EQ(merged.claim, (std::array<std::int32_t, 5>{0, 4, 0, 0, 0}));
    EXPECT_EQ(data->bomb2Count(), bomb2 + 4);
    EXPECT_EQ(data->hammerCount(), hammers);
    EXPECT_EQ(data->giftsAwaitingClaim[1], 4);
    // Until the update is acknowledged the same row credits nothing more.
    (void)cloud->mergePlayerFields(model.players[id]);
    // The row still shows 4 and 4 are awaiting their claim, so the difference is zero: no credit
    // and no second reward call.
    EXPECT_EQ(data->bomb2Count(), bomb2 + 4);
    EXPECT_EQ(rewards.size(), 1u);
}

TEST_F(CloudManagerTest, AGiftToAStockAtTheLargestCountLeavesItThere) {
    const std::string id = bind({{"extraB1", 17}, {"extraB3", 5}});
    // The addition stops at the largest 32-bit count instead of wrapping to a negative one: the
    // maximum plus 17 stays the maximum, and the maximum less 2 plus 5 reaches it.
    data->setBomb1Count(std::numeric_limits<std::int32_t>::max());
    data->setBomb3Count(std::numeric_limits<std::int32_t>::max() - 2);
    cloud->sync();
    serve();
    EXPECT_EQ(data->bomb1Count(), std::numeric_limits<std::int32_t>::max());
    EXPECT_EQ(data->bomb3Count(), std::numeric_limits<std::int32_t>::max());
    EXPECT_EQ(model.players[id]["extraB1"], 0);  // claimed all the same
}

TEST_F(CloudManagerTest, ARowWithoutDailyBonusFieldsResetsItToTheFirstOf2000) {
    const std::string id = bind();
    // The local time is far later than 2000, yet it is replaced: a row without the fields means a
    // reset and is not compared by date.
    data->lastSmartDailyBonusTimestamp = 1.7e12;
    data->smartDailyBonusIndex = 4;
    cloud->sync();
    serve();
    EXPECT_EQ(data->lastSmartDailyBonusTimestamp, double(CloudManager::localMidnightMs(2000, 0, 1)));
    EXPECT_EQ(data->lastSmartDailyBonusTimestamp, 946684800000.0);  // UTC midnight, zone fixed
    EXPECT_EQ(data->smartDailyBonusIndex, 1);
    // The reset is written to the row too, so the next sync finds a date to compare with. Months
    // count from 0, so month 0 is January.
    EXPECT_EQ(model.players[id]["SmartDailyBonusDate"],
              json({{"fullYear", 2000}, {"month", 0}, {"date", 1}}));
    EXPECT_EQ(model.players[id]["SmartDailyBonusIndex"], 1);
}

TEST_F(CloudManagerTest, TheDailyBonusTakesTheLaterSide) {
    struct Case {
        double local;
        std::int32_t localIndex;
        json rowDay;
        std::int32_t rowIndex;
        double localAfter;
        std::int32_t indexAfter;
        json rowDayAfter;
    };
    // Month 2 is March, because months count from 0.
    const double mar5 = double(CloudManager::localMidnightMs(2026, 2, 5));
    const double mar9noon = double(CloudManager::localMidnightMs(2026, 2, 9)) + 12 * 3600000.0;
    const json day5 = {{"fullYear", 2026}, {"month", 2}, {"date", 5}};
    const json day9 = {{"fullYear", 2026}, {"month", 2}, {"date", 9}};
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // A local time that is not a number loses to the row. Noon on 9 March beats 5 March, and the
    // row then gets the day without the hour. One millisecond before 5 March still belongs to the
    // day before, so the row wins.
    for (const Case& c : {Case{nan, 0, day5, 3, mar5, 3, day5}, Case{mar9noon, 6, day5, 3, mar9noon, 6, day9},
                          Case{mar5 - 1, 2, day5, 3, mar5, 3, day5}}) {
        model = ModelBackend();
        const std::string id = bind({{"SmartDailyBonusDate", c.rowDay}, {"SmartDailyBonusIndex", c.rowIndex}});
        data->lastSmartDailyBonusTimestamp = c.local;
        data->smartDailyBonusIndex = c.localIndex;
        cloud->sync();
        serve();
        EXPECT_EQ(data->lastSmartDailyBonusTimestamp, c.localAfter);
        EXPECT_EQ(data->smartDailyBonusIndex, c.indexAfter);
        EXPECT_EQ(model.players[id]["SmartDailyBonusDate"], c.rowDayAfter);
    }
}

TEST_F(CloudManagerTest, NamePurchasesPlatformVersionAndSessionsGoIntoTheUpdate) {
    struct Case {
        bool savedOnline;
        json rowNickname;
        std::string local;
        std::string localAfter;
        std::string rowAfter;
    };
    // The cloud name wins when the local name was already saved online and the row has a name that
    // is not empty: Bea replaces Ann. With an empty or missing nickname, or a name not yet saved
    // online, Ann is kept and uploaded.
    for (const Case& c : {Case{true, "Bea", "Ann", "Bea", "Bea"}, Case{true, "", "Ann", "Ann", "Ann"},
                          Case{true, nullptr, "Ann", "Ann", "Ann"}, Case{false, "Bea", "Ann", "Ann", "Ann"}}) {
        model = ModelBackend();
        // The row claims another platform and an old version, so the checks below show that the
        // sync overwrites both platform flags and the version.
        json row = {{"iOS", true}, {"version", 1}, {"sessionsCount", 7}};
        if (!c.rowNickname.is_null())
            row["nickname"] = c.rowNickname;
        const std::string id = bind(row);
        data->wasUserNameSavedOnline = c.savedOnline;
        data->setUserName(c.local);
        data->wasAnyPurchase = true;
        // No session is waiting and the sync below is not told to count one, so the 7 on the row
        // has to stay.
        data->offlineSessionsCount = 0;
        cloud->sync();
        serve();
        EXPECT_EQ(data->userName(), c.localAfter);
        const json& r = model.players[id];
        EXPECT_EQ(r.value("nickname", ""), c.rowAfter);
        EXPECT_EQ(r["isPaid"], true);
        EXPECT_EQ(r["iOS"], false);
        EXPECT_EQ(r["android"], true);
        EXPECT_EQ(r["version"], project::config::Config::VERSION);
        EXPECT_EQ(r["sessionsCount"], 7);  // counted by the increment of nothing
        // The flag ends up set in every case, also in the last one, where this sync was the one
        // that saved the name.
        EXPECT_TRUE(data->wasUserNameSavedOnline);
    }
}

// ---- score merge --------------------------------------------------------------------------
TEST_F(CloudManagerTest, ScoresAndStarsMergeRowByRow) {
    struct Case {
        std::int32_t rowScore, rowStars, localScore, localStars;
        std::int32_t localScoreAfter, localStarsAfter, rowScoreAfter, rowStarsAfter;
    };
    // Score and stars are merged separately, each taking the higher side: 500 with 3 stars against
    // 600 with 1 gives 600 with 3 on both sides. A row with -5 and 9 stars is out of range and
    // gives nothing, so the local 40 and 1 replace it.
    for (const Case& c : {Case{500, 2, 450, 2, 500, 2, 500, 2}, Case{500, 2, 600, 3, 600, 3, 600, 3},
                          Case{500, 3, 600, 1, 600, 3, 600, 3}, Case{0, 0, 0, 0, 0, 0, 0, 0},
                          Case{-5, 9, 40, 1, 40, 1, 40, 1}}) {
        model = ModelBackend();
        const std::string id = bind();
        model.addScore(id, 9, c.rowScore, c.rowStars);
        // The data object is shared by the cases and a merge does not lower values, so the old
        // ones have to be cleared by hand.
        data->scores.assign(data->scores.size(), 0);
        data->stars.assign(data->stars.size(), 0);
        data->scores[9] = c.localScore;
        data->stars[9] = c.localStars;
        cloud->syncScores();
        serve();
        EXPECT_EQ(data->scores[9], c.localScoreAfter) << c.rowScore << " vs " << c.localScore;
        EXPECT_EQ(data->stars[9], c.localStarsAfter) << c.rowScore << " vs " << c.localScore;
        // The existing row is updated in place; a second row for the same level would be a
        // duplicate.
        EXPECT_EQ(model.scoreRowsOf(id), 1u);
        EXPECT_EQ(model.scoresOf(id)["9"], json({{"score", c.rowScoreAfter}, {"stars", c.rowStarsAfter}}));
    }
}

TEST_F(CloudManagerTest, ANoAnswerScoreReadUploadsNothing) {
    bind();
    data->scores[2] = 30;
    cloud->syncScores();
    failAll();
    // A failed read must not be taken for an empty cloud. Otherwise level 2 would be uploaded as
    // new although a row for it may exist.
    EXPECT_EQ(count("POST batch"), 0);
    // The failed job has to end as well, or later triggers would wait for it.
    EXPECT_FALSE(cloud->isBusy());
}

TEST_F(CloudManagerTest, UploadsOfLevelScoresByIndexOrSkipList) {
    const std::string id = bind();
    // Each scored level n gets 10 + n, so the uploaded value tells which level it came from.
    for (int n : {0, 1, 2, 60, 4296})
        data->scores[std::size_t(n)] = 10 + n;
    bool done = false;
    // With false the array lists levels to skip: 1 and 60 are left out, so 0, 2 and 4296 are
    // uploaded.
    CloudManager::updateCloudLevelScores(json::array({1, 60}), false, [&] { done = true; });
    serve();
    EXPECT_TRUE(done);
    EXPECT_EQ(model.scoresOf(id).size(), 3u);
    EXPECT_TRUE(model.scoresOf(id).contains("4296"));
    const std::string row = model.addScore(id, 60, 1, 1);
    // With true the object maps a level to its row. Level 60 writes 10 + 60 = 70 into it. Level 3
    // has no local score and x is not a level number, and all three keys name the same row, so a
    // stray write could spoil the 70.
    CloudManager::updateCloudLevelScores({{"60", row}, {"3", row}, {"x", row}}, true);
    serve();
    EXPECT_EQ(model.levelData[row]["score"], 70);
}

TEST_F(CloudManagerTest, AFullRecordMergesWithinItsLimits) {
    const std::int32_t n = data->maxLevelCount();
    json rows = json::array();
    for (std::int32_t i = 0; i <= n; ++i)  // one row beyond the levels: ignored
        rows.push_back({{"objectId", "r" + std::to_string(i)}, {"num", i}, {"score", 100}, {"stars", i % 4}});
    // Every local level starts with 100 points, equal to its row, and 1 star, so stars decide
    // nearly every row.
    std::vector<std::int32_t> scores(std::size_t(n), 100), stars(std::size_t(n), 1);
    scores[7] = 200;
    // The merge raises the two vectors in place and reports what changed. Rows with 2 or 3 stars
    // lift the local 1, so stars are raised; no row has more than 100 points, so scores are not.
    auto merged = CloudManager::mergeScores({{"results", rows}}, scores, stars);
    EXPECT_TRUE(merged.starsRaised);
    EXPECT_FALSE(merged.scoresRaised);
    // Row 7 has the lower score; rows with 0 stars (every fourth) lower stars.
    std::size_t expected = 0;
    // Level 7 is not a multiple of 4, so the two reasons for an upload do not overlap and each
    // level is counted once.
    for (std::int32_t i = 0; i < n; ++i)
        if (i == 7 || i % 4 == 0)
            ++expected;
    EXPECT_EQ(merged.uploads.size(), expected);
    // The vectors already hold the merged values here, and each upload becomes one request.
    EXPECT_EQ(CloudManager::uploadRequests(merged.uploads, scores, stars).size(), expected);
    // Row 2 has 2 stars and lifts the local 1. Row 4 has none, so the local star stays and goes
    // into an upload instead.
    EXPECT_EQ(stars[2], 2);
    EXPECT_EQ(stars[4], 1);
}

// ---- one job at a time --------------------------------------------------------------------
TEST_F(CloudManagerTest, TriggersDuringASyncBecomeOneMoreRun) {
    bind();
    cloud->sync();
    cloud->sync(true);
    cloud->sync();
    cloud->sync(true);
    EXPECT_EQ(data->offlineSessionsCount, 2);  // every trigger counts its session at once
    serve();
    // One read belongs to the running sync and one to the single run that stands for the three
    // triggers that came during it.
    EXPECT_EQ(count("GET classes/Player"), 2);
    EXPECT_FALSE(cloud->isBusy());
    // The two sessions were delivered and the local count cleared, also for the trigger that
    // arrived during the run.
    EXPECT_EQ(data->offlineSessionsCount, 0);
}

TEST_F(CloudManagerTest, AMergeStartedBeforeAClearNeverBringsTheProgressBack) {
    const std::string id = bind({{"maxDoneLevel", 50}});
    model.addScore(id, 0, 999, 3);
    // The sync has started but none of its requests has been answered when the data is cleared, so
    // its replies describe progress the player has just given up.
    cloud->sync();
    data->clear(true);
    serve();
    EXPECT_EQ(data->maxDoneLevel(), 0);
    EXPECT_EQ(data->scores[0], 0);
    // The abandoned merge still has to finish its job, or the manager would stay busy.
    EXPECT_FALSE(cloud->isBusy());
}

// ---- switches -----------------------------------------------------------------------------
TEST_F(CloudManagerTest, FacebookOnASecondDeviceSwitchesToThePlayerOfTheAccount) {
    struct Case {
        bool socialSave;
        bool oldKept;
    };
    // The social save flag decides what becomes of the player left behind: without it the row and
    // its scores are deleted, with it they stay.
    for (const Case& c : {Case{false, false}, Case{true, true}}) {
        model = ModelBackend();
        // The account's player lives on another device and is ahead, so after the switch this
        // install must show level 80 instead of its own 2.
        const std::string owner = model.addPlayer({{"fbId", "1001"}, {"maxDoneLevel", 80}});
        model.addDevice("other-device", owner);
        const std::string mine = bind({{"maxDoneLevel", 2}});
        model.addScore(mine, 0, 5, 1);
        data->isFacebookConnected = true;
        data->facebookUserId = "1001";
        data->isConnectedToPlayerWithSocialSave = c.socialSave;
        data->deviceToken = "tok";
        const int switched = raised(cloud->switchPlayerEvent);
        cloud->fbConnected({{"fbId", "1001"}, {"fbActive", true}});
        serve();
        EXPECT_EQ(data->playerId(), owner);
        EXPECT_EQ(data->maxDoneLevel(), 80);
        // The token is dropped with the old identity, so the install does not carry it over to the
        // new player.
        EXPECT_FALSE(data->deviceToken.has_value());
        EXPECT_EQ(times(switched), 1);
        EXPECT_EQ(model.players.count(mine) == 1, c.oldKept);
        EXPECT_EQ(model.scoreRowsOf(mine) == 1, c.oldKept);
        // The device row of this install now points at the account's player, so a later device
        // lookup would find the right one.
        EXPECT_EQ(ModelBackend::pointer("Player", owner), model.devices[data->deviceId]["playerId"]);
    }
}

// No other row has this account id, so there is nobody to switch to and the profile is written to
// the install's own player.
TEST_F(CloudManagerTest, FacebookOnTheOnlyPlayerRecordsTheProfile) {
    const std::string mine = bind();
    data->facebookUserId = "2002";
    cloud->fbConnected({{"fbId", "2002"}, {"fbActive", true}});
    serve();
    EXPECT_EQ(data->playerId(), mine);
    EXPECT_EQ(model.players[mine]["fbId"], "2002");
    EXPECT_EQ(model.players[mine]["fbActive"], true);
}

TEST_F(CloudManagerTest, DisconnectSplitsOffANewPlayerOnlyWhenAnotherDeviceShares) {
    struct Case {
        int otherDevices;
        bool split;
    };
    // With another device on the same player the install leaves it and gets a new player; alone it
    // keeps the one it has.
    for (const Case& c : {Case{1, true}, Case{0, false}}) {
        model = ModelBackend();
        const std::string mine = bind({{"fbId", "3003"}, {"fbActive", true}});
        for (int i = 0; i < c.otherDevices; ++i)
            model.addDevice("other", mine);
        data->isFacebookConnected = true;
        data->facebookUserId = "3003";
        // A local score, so that the split can be seen to carry the progress over to the new
        // player.
        data->scores[1] = 44;
        cloud->disconnectFb();
        serve();
        EXPECT_EQ(data->playerId() != mine, c.split);
        if (c.split) {
            EXPECT_EQ(model.players[data->playerId()]["fbActive"], false);
            EXPECT_EQ(model.scoresOf(data->playerId())["1"]["score"], 44);
            EXPECT_EQ(model.devices[data->deviceId]["playerId"], ModelBackend::pointer("Player", data->playerId()));
            // The other device goes on using the old player, so its connection must stay active
            // there.
            EXPECT_EQ(model.players[mine]["fbActive"], true);
        } else {
            EXPECT_EQ(model.players[mine]["fbActive"], false);
        }
    }
}

TEST_F(CloudManagerTest, TheConnectionCheckOnlyReports) {
    const std::string id = bind({{"maxDoneLevel", 9}});
    const int ok = raised(cloud->playerSyncedSuccessEvent);
    const int bad = raised(cloud->playerSyncFailedEvent);
    cloud->checkConnection();
    serve();
    EXPECT_EQ(times(ok), 1);
    // The row has level 9 and was read successfully, yet the local level stays at 0.
    EXPECT_EQ(data->maxDoneLevel(), 0);  // nothing merged
    cloud->checkConnection();
    failAll();
    EXPECT_EQ(times(bad), 1);
    // The next check does get an answer, but there is no player row for the id, and that counts as
    // a failed check as well. The counter goes from 1 to 2.
    model.players.erase(id);
    cloud->checkConnection();
    serve();
    EXPECT_EQ(times(bad), 2);
}

TEST_F(CloudManagerTest, EventsRaisedOnceActiveWaitForTheForeground) {
    bind({{"maxDoneLevel", 4}});
    auto& lifecycle = platform::device::Lifecycle::shared();
    // The application is in the background before the sync starts, so the whole merge runs there.
    lifecycle.raise(platform::device::AppEvent::Background);
    const int level = raised(cloud->maxDoneLevelUpdatedEvent);
    const int received = raised(cloud->ePlayerDataReceivedEvent);
    cloud->sync();
    serve();
    EXPECT_EQ(times(received), 1);  // at once
    // The level itself is merged by now; just its event is held back. The raise of Foreground then
    // delivers it once.
    EXPECT_EQ(times(level), 0);
    lifecycle.raise(platform::device::AppEvent::Foreground);
    EXPECT_EQ(times(level), 1);
}

// ---- re-sends -----------------------------------------------------------------------------
TEST_F(CloudManagerTest, AQueuedReportLeavesTheQueueOnlyWhenItsOwnPostSucceeded) {
    bind();
    project::error::ErrorRecord a, b;
    a.message = "first";
    b.message = "second";
    data->localErrorsVector = std::vector<project::error::ErrorRecord>{a, b};
    cloud->sendLocalErrorsToParseServer();
    cloud->sendLocalErrorsToParseServer();  // nothing twice while in flight
    // Two records and two calls give two requests, not four, because a record whose post is still
    // running is not sent again.
    ASSERT_EQ(http->waiting().size(), 2u);
    // The replies are chosen by the content of the body, so the test does not depend on the order
    // of the posts. The first record succeeds and the second fails.
    for (const auto& s : http->sent()) {
        const bool first = s.request.body->find("first") != std::string::npos;
        http->complete(s.id, first ? FakeHttpClient::ok("{}") : FakeHttpClient::ioError());
    }
    http->poll();
    ASSERT_TRUE(data->localErrorsVector);
    ASSERT_EQ(data->localErrorsVector->size(), 1u);
    EXPECT_EQ(data->localErrorsVector->at(0).message, "second");
    // The shortened queue was written to the store; otherwise a restart would send the first
    // record again.
    EXPECT_EQ(restart()->localErrorsVector->size(), 1u);
}

TEST_F(CloudManagerTest, ConsentDecisionsAreResentFromTheLast) {
    bind();
    // The null in the middle is an empty slot, which is why three entries give two requests.
    data->consentDataRecordedOffline =
        std::vector<json>{{{"n", 0}}, nullptr, {{"n", 2}}};
    cloud->sendLocalConsentsDecisionsToParseServer();
    ASSERT_EQ(http->waiting().size(), 2u);
    EXPECT_NE(http->sent()[0].request.body->find("\"n\":2"), std::string::npos);
    http->complete(http->sent()[0].id, FakeHttpClient::ok("{}"));
    http->complete(http->sent()[1].id, FakeHttpClient::ioError());
    http->poll();
    // A delivered decision is set to null in its place and not erased, so the positions of the
    // other entries do not shift while their posts are running. The failed one stays for the next
    // attempt.
    EXPECT_TRUE((*data->consentDataRecordedOffline)[2].is_null());
    EXPECT_EQ((*data->consentDataRecordedOffline)[0], json({{"n", 0}}));
}

// ---- property run -------------------------------------------------------------------------
struct Totals {
    std::int64_t boosters = 0;
};
// The first count is widened to 64 bits, which makes the whole sum 64-bit, so five large stocks
// cannot overflow it.
std::int64_t boosterSum(const project::data::AppData& d) {
    return std::int64_t(d.bomb1Count()) + d.bomb2Count() + d.bomb3Count() + d.hammerCount() +
           d.timeCount();
}

TEST_F(CloudManagerTest, PropertyRunsKeepProgressAndCreditEveryGiftOnce) {
    // Without the variable, seeds 1 to 60 are run. With it, just that seed runs, which repeats a
    // failure whose trace printed the number.
    const char* env = std::getenv("GF_CLOUD_SYNC_SEED");
    const std::uint64_t first = env ? std::strtoull(env, nullptr, 10) : 1;
    const int runs = env ? 1 : 60;
    for (int run = 0; run < runs; ++run) {
        const std::uint64_t seed = first + std::uint64_t(run);
        SCOPED_TRACE("GF_CLOUD_SYNC_SEED=" + std::to_string(seed));
        // Every random choice of the run comes from this one generator. An extra draw anywhere
        // shifts all later ones, so a seed printed before such a change no longer repeats the same
        // steps.
        std::mt19937_64 rng(seed);
        auto chance = [&](double p) { return std::uniform_real_distribution<double>(0, 1)(rng) < p; };
        auto between = [&](int a, int b) { return std::uniform_int_distribution<int>(a, b)(rng); };

        model = ModelBackend();
        store = support::store::MemoryStore::create();
        data = start();
        cloud = std::make_shared<CloudManager>();
        project::app::Application::instance().cloudManager = cloud;
        http->clearRules();

        // A local record, maybe bound to a cloud player with rows and gifts.
        const int levels = 40;
        for (int i = 0; i < levels; ++i)
            if (chance(0.5)) {
                data->scores[std::size_t(i)] = between(1, 5000);
                data->stars[std::size_t(i)] = between(0, 3);
            }
        data->setMaxDoneLevel(between(0, levels));
        std::string player;
        // Three runs in ten begin without any cloud player, so the sync has to create one.
        if (chance(0.7)) {
            player = model.addPlayer({{"maxDoneLevel", between(0, levels)}});
            model.addDevice(facts->device, player);
            for (int i = 0; i < levels; ++i)
                if (chance(0.4))
                    model.addScore(player, i, between(0, 5000), between(0, 3));
            if (chance(0.5)) {  // bound already, or found again as a reinstall
                data->setPlayerId(player);
            }
        }
        std::int64_t granted = 0;
        // Puts a gift on the first player of the model and adds it to the total. With no player
        // there is no row to hold it, so nothing is counted and the balance at the end stays
        // exact.
        auto grant = [&] {
            if (model.players.empty())
                return;
            auto& row = model.players.begin()->second;
            const int f = between(0, 4);
            const int amount = between(1, 4);
            row[CloudManager::GIFT_FIELDS[f]] = row.value(CloudManager::GIFT_FIELDS[f], 0) + amount;
            granted += amount;
        };
        grant();
        // Taken before the first sync, so later growth of the stock can come from credited gifts
        // alone.
        const std::int64_t startStock = boosterSum(*data);
        std::vector<std::int32_t> prevScores = data->scores, prevStars = data->stars;
        std::int32_t prevLevel = data->maxDoneLevel();

        // Compares with the state at the last call and then makes the present state the new mark,
        // so a drop between two steps is caught even if a later merge would repair it. A failed
        // ASSERT leaves just this lambda; the run goes on to its end.
        auto checkNoDecrease = [&] {
            for (int i = 0; i < levels; ++i) {
                ASSERT_GE(data->scores[std::size_t(i)], prevScores[std::size_t(i)]) << "level " << i;
                ASSERT_GE(data->stars[std::size_t(i)], prevStars[std::size_t(i)]) << "level " << i;
            }
            ASSERT_GE(data->maxDoneLevel(), prevLevel);
            prevScores = data->scores;
            prevStars = data->stars;
            prevLevel = data->maxDoneLevel();
        };

        // Steps: triggers, answers now / late / failing, new gifts, restarts.
        std::vector<platform::net::RequestId> late;
        for (int step = 0; step < 60; ++step) {
            const int what = between(0, 9);
            // Of ten equally likely draws three start a sync and one grants a gift. A restart
            // needs a 4 and then a chance of 0.3, about 3 in 100 steps; a 4 that misses it falls
            // through to the answers.
            if (what <= 2) {
                cloud->sync(chance(0.5));
            } else if (what == 3) {
                grant();
            } else if (what == 4 && chance(0.3)) {
                // A restart from the save store: requests in flight are lost with the process.
                for (auto id : http->waiting())
                    http->cancel(id);
                // The ids of the old process were cancelled above and must not be treated as late
                // replies of the new one.
                late.clear();
                cloud = std::make_shared<CloudManager>();
                project::app::Application::instance().cloudManager = cloud;
                data = restart();
                checkNoDecrease();
            } else {
                for (auto id : http->waiting()) {
                    // A request already held back is passed over half of the time; otherwise it is
                    // drawn again and can fail, be held back once more or be answered.
                    if (std::find(late.begin(), late.end(), id) != late.end() && chance(0.5))
                        continue;
                    // One request in five fails, about 15 in 100 are held back, and the rest are
                    // answered at once.
                    const double r = std::uniform_real_distribution<double>(0, 1)(rng);
                    if (r < 0.2) {
                        http->complete(id, FakeHttpClient::ioError());
                    } else if (r < 0.35) {
                        late.push_back(id);
                    } else {
                        answerOne(id);
                    }
                }
                http->poll();
                checkNoDecrease();
            }
        }
        // Then without failures, until everything settles and a last sync has run.
        late.clear();
        // First the held-back requests and the running jobs are brought to an end. The two full
        // syncs after it pick up gifts granted late and claims that failed, so the totals below
        // can be exact.
        serve();
        cloud->sync();
        serve();
        cloud->sync();
        serve();
        checkNoDecrease();

        ASSERT_FALSE(data->playerId().empty());
        const json& row = model.players.at(data->playerId());
        // The local level is limited by the number of levels while the cloud value is not, so the
        // two are compared by a bound on each side instead of by equality.
        EXPECT_GE(data->maxDoneLevel(), std::min(row.value("maxDoneLevel", 0), data->maxLevelCount()));
        EXPECT_GE(row.value("maxDoneLevel", 0), data->maxDoneLevel());
        const json cloudScores = model.scoresOf(data->playerId());
        for (int i = 0; i < levels; ++i) {
            const auto key = std::to_string(i);
            // A level without a score needs no row in the cloud.
            if (data->scores[std::size_t(i)] == 0)
                continue;
            ASSERT_TRUE(cloudScores.contains(key)) << "level " << i;
            // Together with the next line this demands equal scores on both sides.
            EXPECT_GE(cloudScores[key]["score"].get<int>(), data->scores[std::size_t(i)]);
            EXPECT_LE(cloudScores[key]["score"].get<int>(), data->scores[std::size_t(i)]);
        }
        // The score object has one key per level, so a second row for a level would not show in
        // it; comparing with the number of rows reveals duplicates.
        EXPECT_EQ(model.scoreRowsOf(data->playerId()), std::size_t(cloudScores.size()));
        // Gifts: granted to the player the install ends on; a gift of a player left behind
        // stays on that player's row.
        std::int64_t leftOnRows = 0;
        for (const auto& [id, p] : model.players)
            for (const char* f : CloudManager::GIFT_FIELDS)
                leftOnRows += p.value(f, 0);
        // With 10 boosters at the start, 7 granted and 2 still on another player's row, the stock
        // must be 15. A double credit makes it larger and a lost gift smaller.
        EXPECT_EQ(boosterSum(*data), startStock + granted - leftOnRows);
        for (const char* f : CloudManager::GIFT_FIELDS)
            EXPECT_EQ(row.value(f, 0), 0) << f;
        // Stops at the first failing seed, so its trace is not buried under those of later runs.
        if (HasFailure())
            return;
    }
}

}  // namespace
