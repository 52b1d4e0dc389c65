/*
 * Drives the save store through launches, writes, clears and damaged records, and checks both the
 * object in memory and the copy last flushed to the in-memory store. Most tests follow one path:
 * start() makes a first launch, a test changes fields or edits a copy of the stored record and
 * puts it back, and restart() then loads that copy into a new store and a new save object.
 * stored() shows flushed data, while sharedObject shows the live record, so a difference between
 * the two tells whether something has been flushed. Flush counts belong to one store object and do
 * not carry over a restart().
 */
#include "project/data/AppData.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <set>

#include "platform/store/Date.h"
#include "project/common/accountDeletion/data/AccountDeletionLocalData.h"
#include "project/config/GamePlayConfig.h"
#include "project/data/AppDataFixture.h"
#include "project/data/LevelData.h"
#include "project/data/RewardedAdsSaveData.h"
#include "project/managers/LevelsDecodingManager.h"
#include "project/managers/endlessLevels/EndlessLevelsLocalData.h"
#include "project/managers/statistic/data/StatisticSavableData.h"
#include "project/specialEvents/competition/data/CompetitionSaveData.h"
#include "project/specialEvents/levelUp/LevelUpSavableData.h"
#include "project/specialEvents/xmasGift/data/SantaQuestSavableData.h"

using nlohmann::json;
using project::data::AppData;

namespace {

// Gives the tests their suite name and serves as the base of the parameterised migration suite
// below; the store, clock and HTTP client come from the fixture.
class AppDataTest : public support::appdata::AppDataFixture {};

// A key whose value is null still counts as present. A null record, which stored() answers when
// there is no flushed copy, gives an empty set, and an array would make key() throw.
std::set<std::string> keysOf(const json& record) {
    std::set<std::string> keys;
    for (auto it = record.begin(); it != record.end(); ++it)
        keys.insert(it.key());
    return keys;
}

// --- the record's keys -----------------------------------------------------------------------

TEST_F(AppDataTest, TheRecordHasEightyEightDistinctKeys) {
    // Both sizes are needed: a list of 88 with one key repeated would pass the first check, but
    // its set would hold 87.
    const auto& keys = AppData::KEYS();
    EXPECT_EQ(keys.size(), 88u);
    EXPECT_EQ(std::set<std::string>(keys.begin(), keys.end()).size(), 88u);
}

// The keys add up in steps: 80 come from the first launch, 2 are the old rewarded-ad keys, 1 is
// the install date added by the write, and 5 come from the accessors, which makes 88.
TEST_F(AppDataTest, EveryKeyAppearsOnceEverythingHasBeenStored) {
    // A first launch made into an older copy (the two old rewarded-ad keys, no rewarded-ads
    // record), then a write and the five accessors.
    start();
    // stored() returns a copy, so the edits below reach the store only through putStored(). That
    // has to happen before restart(), which copies the stored record into a new store.
    json old = stored();
    // With the new record gone, the launch has to fill rewardedAdsData from the two old keys; the
    // 4 checked after the restart can come from nowhere else.
    old.erase("rewardedAdsData");
    old["lastWatchRewardedAdDate1"] = platform::store::makeDate(5000);
    old["rvPreDefeatCount"] = 4;
    store->putStored(AppData::RECORD_NAME, old);
    auto data = restart();
    EXPECT_EQ(data->rewardedAdsData->rvPreDefeatCount, 4);
    data->write();
    // These getters are called for their side effect: reading an accessor key puts its default
    // into the live record without flushing it. The setter at the end flushes, and that is what
    // brings the four defaults read before it into stored(). Moving the setter before a getter
    // would leave that getter's key out of the comparison.
    data->lastSaleShown();
    data->lastUpdateVersionSkipped();
    data->wasLastUpdatedForced();
    data->sndMuted();
    data->setMusMuted(false);
    const auto& keys = AppData::KEYS();
    EXPECT_EQ(keysOf(stored()), std::set<std::string>(keys.begin(), keys.end()));
}

// --- first launch ----------------------------------------------------------------------------

TEST_F(AppDataTest, FirstLaunchStoresTheFirstLaunchValuesAndFlushesOnce) {
    auto data = start();
    EXPECT_TRUE(data->wasFirstLaunch());
    // The launch itself accounts for the one flush, since no write() has been called yet.
    EXPECT_EQ(flushes(), 1);
    const json r = stored();
    EXPECT_EQ(r["wasPlay"], true);
    for (const char* absent :
         {"installDateTime", "lastSaleShown", "lastUpdateVersionSkipped", "wasLastUpdatedForced",
          "sndMuted", "musMuted", "lastWatchRewardedAdDate1", "rvPreDefeatCount"})
        EXPECT_FALSE(r.contains(absent)) << absent;
    // 88 known keys less the 8 listed as absent above.
    EXPECT_EQ(keysOf(r).size(), 80u);

    // A null in this table means the key is present and holds null, which differs from the absent
    // keys checked above. Empty lists are spelled json::array() because bare braces would not make
    // an array. Numbers compare by value, so 0.0 also matches a stored integer zero.
    const std::vector<std::pair<const char*, json>> expected = {
        {"personId", ""},
        {"deviceName", ""},
        {"playerId", ""},
        {"userName", ""},
        {"wasUserNameSavedOnline", true},
        {"deviceToken", nullptr},
        {"PRIVACY_isUserInsideGDPRRegion", true},
        {"PRIVACY_lastVersionShown", -1},
        {"isPlayerAllowingErrorDataCollecting", true},
        {"hasPlayerDecidedConcerningErrorDataCollecting", true},
        {"consentDataRecordedOffline", nullptr},
        {"localErrorsVector", nullptr},
        {"awards", json::array()},
        {"bomb1Count", 2},
        {"bomb2Count", 2},
        {"bomb3Count", 2},
        {"hammerCount", 3},
        {"timeCount", 2},
        {"potSaveData", json::object()},
        {"giftsAwaitingClaim", json::array({0, 0, 0, 0, 0})},
        {"grantedPurchases", json::array()},
        {"hintTime", 3},
        {"isTimeRight", true},
        {"currLangNum", 0},
        {"languageUpdated", true},
        {"wasTip14", false},
        {"canShowFbDialog", true},
        {"fbCounter", 3},
        {"friendsBehindYouIds", json::array()},
        {"lastShare", 0.0},
        {"isServerTimeEnabled", true},
        {"smartDailyBonusIndex", 0},
        {"lastSmartDailyBonusDate", platform::store::makeDate(2010)},
        {"editorColorCount", 6},
        {"editorLevelNum", 1},
        {"editorLevelTime", 300},
        {"editorLevelMoves", 20},
        {"editorLevelScore", 5000},
        {"isPrivateLevels", 0},
        {"rateUsData", {{"state", "initState"}, {"lastShowAtLevel", 0}}},
        {"statisticData", {{"pastDaysData", json::array()}}},
        {"accountDeletionLocalData", nullptr},
    };
    for (const auto& [key, value] : expected)
        EXPECT_EQ(r[key], value) << key;
    // NaN is unequal to itself, so this key cannot sit in the table and needs its own check.
    EXPECT_TRUE(std::isnan(r["lastSmartDailyBonusTimestamp"].get<double>()));
    // One entry for each of the 4297 levels; the endless record starts with the same count and no
    // extra levels.
    EXPECT_EQ(r["scores"].size(), 4297u);
    EXPECT_EQ(r["stars"].size(), 4297u);
    EXPECT_EQ(r["endlessLevelsLocalData"]["maxLevelCount"], 4297);
    EXPECT_EQ(r["endlessLevelsLocalData"]["extraLevels"], json::array());
    EXPECT_EQ(r["rewardedAdsData"]["lastWatchRewardedAdDate1"], platform::store::makeDate(2010));
    EXPECT_EQ(r["xmasGiftEventData"]["eventPlayerName"], "player_1_def");
    EXPECT_EQ(r["xmasGiftEventData"]["levelsData"].size(), 3u);
}

// The install date is missing after the first launch and appears, still empty, with the first
// explicit write. The launch and the write make the two flushes.
TEST_F(AppDataTest, TheFirstWriteStoresAnEmptyInstallDate) {
    auto data = start();
    data->write();
    EXPECT_EQ(stored()["installDateTime"], "");
    EXPECT_EQ(flushes(), 2);
}

// The missing wasPlay alone makes the record count as new, whatever else it holds. The first
// launch then resets bomb1Count from 40 to 2 and empties playerId. The other three keys are among
// the eight a first launch does not store, so their old values stay.
TEST_F(AppDataTest, ARecordWithoutWasPlayIsNewButKeepsWhatNoClearTouches) {
    store->putStored(AppData::RECORD_NAME, {{"bomb1Count", 40},
                                            {"playerId", "abc"},
                                            {"installDateTime", "2025-01-01T00:00:00.000Z"},
                                            {"sndMuted", true},
                                            {"rvPreDefeatCount", 7}});
    auto data = start();
    EXPECT_TRUE(data->wasFirstLaunch());
    EXPECT_EQ(data->bomb1Count(), 2);
    EXPECT_EQ(data->playerId(), "");
    const json r = stored();
    EXPECT_EQ(r["bomb1Count"], 2);
    EXPECT_EQ(r["installDateTime"], "2025-01-01T00:00:00.000Z");
    EXPECT_EQ(r["sndMuted"], true);
    EXPECT_EQ(r["rvPreDefeatCount"], 7);
}

// --- migration -------------------------------------------------------------------------------

struct MigrationCase {
    // Key that is first erased from a stored record and then set to null in it.
    const char* key;
    // Value the key must have both in the live record after the launch and in the flushed copy
    // after a write.
    json expected;
};

// Takes WithParamInterface rather than TestWithParam, because AppDataTest already derives from
// testing::Test and a second Test base would make the class ambiguous.
class AppDataMigration : public AppDataTest, public ::testing::WithParamInterface<MigrationCase> {};

TEST_P(AppDataMigration, AMissingKeyGetsItsDefault) {
    const auto& c = GetParam();
    // A full first-launch record is the base, so the key under test is the one thing wrong with
    // it.
    start();
    // Null and absent must lead to the same default. The second pass starts from the record the
    // first pass wrote, in the store that restart() left in place.
    for (bool asNull : {false, true}) {
        json r = stored();
        if (asNull)
            r[c.key] = nullptr;
        else
            r.erase(c.key);
        store->putStored(AppData::RECORD_NAME, r);
        auto data = restart();
        // The read-time defaults reach the disk with the next flush; the record has them now.
        EXPECT_EQ(data->sharedObject->value(c.key), c.expected)
            << c.key << (asNull ? " (null)" : " (absent)");
        // stored() sees flushed data only, so the default has to be written before it can be
        // checked there.
        data->write();
        EXPECT_EQ(stored()[c.key], c.expected) << c.key;
    }
}

// Each case runs as a test of its own with a fresh fixture. These are the defaults for a key
// lacking in an existing record, and they can differ from the first-launch values: languageUpdated
// is false here but true after a first launch.
INSTANTIATE_TEST_SUITE_P(
    Keys, AppDataMigration,
    ::testing::Values(MigrationCase{"isConnectedToPlayerWithSocialSave", false},
                      MigrationCase{"appleActive", false}, MigrationCase{"appleUserId", ""},
                      MigrationCase{"isServerTimeEnabled", true},
                      MigrationCase{"maxDonePlayCount", 0}, MigrationCase{"sessionsCount", 0},
                      MigrationCase{"pressedRateIt", false}, MigrationCase{"playerId", ""},
                      MigrationCase{"lastSmartDailyBonusDate", platform::store::makeDate(2010)},
                      MigrationCase{"deviceId", ""}, MigrationCase{"currLangNum", 0},
                      MigrationCase{"adsCount", 0}, MigrationCase{"languageUpdated", false},
                      MigrationCase{"facebookUserId", ""}, MigrationCase{"wasFbLoaded", false},
                      MigrationCase{"isTimeRight", true}, MigrationCase{"deviceToken", nullptr},
                      MigrationCase{"rateUsData", {{"state", "initState"}, {"lastShowAtLevel", 0}}},
                      MigrationCase{"statisticData", {{"pastDaysData", json::array()}}},
                      MigrationCase{"canShowFbDialog", true}, MigrationCase{"fbCounter", 3},
                      MigrationCase{"wasFBConnected", false},
                      MigrationCase{"wasFbNameApplied", false},
                      MigrationCase{"accountDeletionLocalData", nullptr}));

// Covers both ways a nested record can be gone: three are erased and competitionData is null.
TEST_F(AppDataTest, MissingEventRecordsAreMadeFresh) {
    start();
    json r = stored();
    r.erase("xmasGiftEventData");
    r["competitionData"] = nullptr;
    r.erase("levelUp");
    r.erase("endlessLevelsLocalData");
    store->putStored(AppData::RECORD_NAME, r);
    auto data = restart();
    // No write() comes between the restart and this read, so the launch itself must have flushed
    // the fresh records, unlike the read-time defaults of the migration cases.
    const json after = stored();
    EXPECT_EQ(after["xmasGiftEventData"]["lastPlayedEventLevelIndex"], -1);
    EXPECT_EQ(after["competitionData"].size(), 3u);
    EXPECT_EQ(after["levelUp"], json({{"config", nullptr}, {"data", nullptr}}));
    EXPECT_EQ(after["endlessLevelsLocalData"]["maxLevelCount"], 4297);
    ASSERT_TRUE(data->endlessLevelsLocalData);
    EXPECT_EQ(data->maxLevelCount(), 4297);
}

TEST_F(AppDataTest, OldRewardedAdKeysMoveIntoTheRecordAndStaySo) {
    start();
    json r = stored();
    // The old keys are given next to an absent new record, the state in which the launch takes its
    // values from them.
    r.erase("rewardedAdsData");
    r["lastWatchRewardedAdDate1"] = platform::store::makeDate(1'700'000'000'000);
    r["rvPreDefeatCount"] = 6;
    store->putStored(AppData::RECORD_NAME, r);
    auto data = restart();
    EXPECT_EQ(data->rewardedAdsData->lastWatchRewardedAdDate1, 1'700'000'000'000);
    EXPECT_EQ(data->rewardedAdsData->rvPreDefeatCount, 6);
    // stored() gives a non-const copy, on which operator[] answers null for an absent key too, so
    // this holds whether the old key is nulled or removed.
    EXPECT_EQ(stored()["lastWatchRewardedAdDate1"], nullptr);
    EXPECT_EQ(stored()["rvPreDefeatCount"], nullptr);
    // The second restart reads a record whose old keys are already used up. The 6 must now come
    // from rewardedAdsData, and the empty old keys must not overwrite it.
    data = restart();
    EXPECT_EQ(data->rewardedAdsData->rvPreDefeatCount, 6);
    EXPECT_EQ(stored()["rewardedAdsData"]["rvPreDefeatCount"], 6);
    EXPECT_EQ(stored()["rvPreDefeatCount"], nullptr);
}

TEST_F(AppDataTest, ShortLevelListsAreFilledWithoutLosingEntries) {
    start();
    json r = stored();
    // A hole in the middle and two lists of different lengths. Level numbers start at 1, so level
    // 2 is the null at index 1, and its score of 50 is the one that gets lost.
    r["stars"] = json::array({3, nullptr, 1});
    r["scores"] = json::array({900, 50});
    store->putStored(AppData::RECORD_NAME, r);
    auto data = restart();
    // Read before any write(), so the filled lists were flushed by the launch.
    EXPECT_EQ(stored()["stars"].size(), 4297u);
    EXPECT_EQ(stored()["scores"].size(), 4297u);
    EXPECT_EQ(data->getStarCount(1), 3);
    EXPECT_EQ(data->getStarCount(2), 0);
    EXPECT_EQ(data->getStarCount(3), 1);
    EXPECT_EQ(data->scores[0], 900);
    EXPECT_EQ(data->scores[1], 0);  // the missing star entry reset its score too
    // 3 + 0 + 1 from the three entries given; the levels filled in add nothing.
    EXPECT_EQ(data->getTotalStarCount(), 4);
}

// Whatever the record held under the level lists, a write leaves one entry per level with the
// level's value, and keeps entries beyond the level count.
TEST_F(AppDataTest, AWriteSetsEveryLevelEntryWhateverTheListHeldBefore) {
    struct Case {
        const char* name;
        std::function<json(std::size_t count)> before;  // absent when it answers a discarded value
        json kept;                                      // entries expected beyond the count
    };
    // Builds a list of n signed integers of one value, the plain kind that the cases below use as
    // it is or spoil in places.
    const auto wholeNumbers = [](std::size_t n, int v) {
        json list = json::array();
        for (std::size_t i = 0; i < n; ++i)
            list.push_back(v);
        return list;
    };
    const std::vector<Case> cases = {
        {"whole numbers of other values", [&](std::size_t n) { return wholeNumbers(n, 7); },
         json::array()},
        {"entries of every kind",
         [&](std::size_t n) {
             json list = wholeNumbers(n, 1);
             // Nine kinds, placed at every third index from 0 to 24, so good entries lie between
             // the bad ones. 5u is stored as an unsigned number, a different JSON kind from a
             // signed 5, and 4000000000 does not fit a 32-bit signed integer.
             const json kinds = json::array(
                 {"7", 2.5, nullptr, true, 5u, -3, json::array({1}), json::object(), 4000000000u});
             for (std::size_t i = 0; i < kinds.size(); ++i)
                 list[i * 3] = kinds[i];
             return list;
         },
         json::array()},
        {"longer than the levels",
         [&](std::size_t n) {
             json list = wholeNumbers(n, 0);
             // These three lie past the last level. They have to come back untouched and in order,
             // even though none of them is a plain star or score number in all cases.
             for (const json& extra : {json("x"), json(9), json(nullptr)})
                 list.push_back(extra);
             return list;
         },
         json::array({"x", 9, nullptr})},
        {"shorter than the levels", [&](std::size_t) { return wholeNumbers(10, 2); },
         json::array()},
        {"not a list", [](std::size_t) { return json("scores"); }, json::array()},
        {"absent", [](std::size_t) { return json::value_t::discarded; }, json::array()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The lists are spoiled in the live record after the launch, not in the stored copy before
        // it. The launch therefore has no chance to repair them, and write() alone must cope.
        auto data = start();
        const auto count = static_cast<std::size_t>(data->maxLevelCount());
        for (const char* key : {"scores", "stars"}) {
            const json before = c.before(count);
            // A discarded value is the sign for an absent key: the key is removed instead of set.
            if (before.is_discarded())
                data->sharedObject->remove(key);
            else
                data->sharedObject->set(key, before);
        }
        for (std::size_t i = 0; i < count; ++i) {
            // Gives neighbouring levels different values, so an entry written to the wrong index
            // shows up. The scores wrap below 5000: index 135 gives 4995 and index 136 gives 5032,
            // kept as 32. The stars run through 0 to 3.
            data->scores[i] = static_cast<std::int32_t>((i * 37) % 5000);
            data->stars[i] = static_cast<std::int32_t>(i % 4);
        }
        data->write();
        const json r = stored();
        for (const char* key : {"scores", "stars"}) {
            SCOPED_TRACE(key);
            const auto& values = std::string(key) == "scores" ? data->scores : data->stars;
            ASSERT_TRUE(r[key].is_array());
            // An ASSERT rather than an EXPECT, because the loops below index up to this size and a
            // shorter list would be read out of range.
            ASSERT_EQ(r[key].size(), count + c.kept.size());
            // Counts mismatches so that a broken list gives one failure instead of thousands. The
            // kind is tested first, and the || then skips get(), which would throw on text or a
            // list.
            int wrong = 0;
            for (std::size_t i = 0; i < count; ++i)
                wrong +=
                    !r[key][i].is_number_integer() || r[key][i].get<std::int64_t>() != values[i];
            EXPECT_EQ(wrong, 0);
            for (std::size_t i = 0; i < c.kept.size(); ++i)
                EXPECT_EQ(r[key][count + i], c.kept[i]);
        }
        data = restart();
        // With 4297 levels the last index is 4296, and 4296 * 37 = 158952 leaves 3952. Level 3 is
        // index 2, hence 2 stars.
        EXPECT_EQ(data->scores[count - 1], static_cast<std::int32_t>(((count - 1) * 37) % 5000));
        EXPECT_EQ(data->getStarCount(3), 2);
        // The next case needs an empty store and a new application object; otherwise its start()
        // would load the record this case has just written.
        project::app::Application::resetInstance();
        store = support::store::MemoryStore::create();
    }
}

// --- read and write --------------------------------------------------------------------------

TEST_F(AppDataTest, WriteThenRestartGivesBackEveryField) {
    auto data = start();
    data->personId = "dev7";
    data->setPlayerId("p1x2y3");
    data->deviceId = "d9";
    data->setUserName("Ann");
    data->installDateTime = "2026-01-01T10:00:00.000Z";
    data->deviceToken = "tok";
    data->isFacebookConnected = true;
    data->PRIVACY_lastVersionShown = 4;
    data->isPlayerAllowingErrorDataCollecting = false;
    // The null in the middle stands for an entry already sent; it is written as given and dropped
    // only when the list is read back.
    data->consentDataRecordedOffline = std::vector<json>{{{"a", 1}}, nullptr, {{"b", 2}}};
    project::error::ErrorRecord e;
    e.message = "boom";
    e.id = 12;
    data->localErrorsVector = std::vector<project::error::ErrorRecord>{e};
    // Has to come before maxDonePlayCount is assigned, because a change of level sets that count
    // back to 0. The setter also writes the record, so the fields set so far are flushed here and
    // the rest by the write() below.
    data->setMaxDoneLevel(12);
    data->maxDonePlayCount = 3;
    data->stars[0] = 3;
    // Index 4296 is the last level, so the far end of the list is checked as well as its start.
    data->scores[4296] = 12345;
    data->offlineSessionsCount = 2;
    data->setHammerCount(9);
    data->potSaveData = {{"bombs", 3}};
    data->giftsAwaitingClaim = {0, 3, 0, 0, 1};
    data->grantedPurchases = {"p-1", "p-2"};
    data->hintTime = -1;
    data->setCurrLangNum(5);
    data->wasTip11 = true;
    data->friendsBehindYouIds = {"f1", "f2"};
    data->lastSmartDailyBonusTimestamp = 1.5e12;
    data->lastSmartDailyBonusDate = 1'766'000'000'000;
    data->editorLevelScore = 77;
    data->rateUsData = {{"state", "rated"}, {"lastShowAtLevel", 40}};
    data->rewardedAdsData->rvTotalCount = 8;
    data->santaQuestEventData->goldKeysCount = 2;
    // A first launch has no level-up data, only the record around it, so the object must be made
    // before its field can be set.
    data->levelUp->data = std::make_shared<project::specialEvents::levelUp::LevelUpData>();
    data->levelUp->data->chestState = 7;
    data->competitionData->progressData->currentLeague = 3;
    data->statisticData->pastDaysData.push_back(
        project::managers::statistic::data::OneDayData::fromObject({{"winCount", 1}}));
    data->accountDeletionLocalData =
        std::make_shared<project::common::accountDeletion::data::AccountDeletionLocalData>();
    data->accountDeletionLocalData->setParseObjectId("del1");
    data->write();

    auto back = restart();
    // The flushed record holds wasPlay, so the second launch is not taken for a first one.
    EXPECT_FALSE(back->wasFirstLaunch());
    EXPECT_EQ(back->personId, "dev7");
    EXPECT_EQ(back->playerId(), "p1x2y3");
    EXPECT_EQ(back->deviceId, "d9");
    EXPECT_EQ(back->userName(), "Ann");
    EXPECT_EQ(back->installDateTime, "2026-01-01T10:00:00.000Z");
    EXPECT_EQ(back->deviceToken, std::optional<std::string>("tok"));
    EXPECT_TRUE(back->isFacebookConnected);
    EXPECT_EQ(back->PRIVACY_lastVersionShown, 4);
    EXPECT_FALSE(back->isPlayerAllowingErrorDataCollecting);
    ASSERT_TRUE(back->consentDataRecordedOffline);
    EXPECT_EQ(back->consentDataRecordedOffline->size(), 2u);  // the sent (null) entry is gone
    // Dropping the null happens in memory; the record on disk still has all three entries after
    // the launch.
    EXPECT_EQ(stored()["consentDataRecordedOffline"].size(), 3u);
    ASSERT_TRUE(back->localErrorsVector);
    EXPECT_EQ(back->localErrorsVector->at(0).message, "boom");
    EXPECT_EQ(back->localErrorsVector->at(0).id, 12);
    EXPECT_EQ(back->maxDoneLevel(), 12);
    EXPECT_EQ(back->maxDonePlayCount, 3);
    EXPECT_EQ(back->getStarCount(1), 3);
    EXPECT_EQ(back->scores[4296], 12345);
    EXPECT_EQ(back->offlineSessionsCount, 2);
    EXPECT_EQ(back->hammerCount(), 9);
    EXPECT_EQ(back->potSaveData, json({{"bombs", 3}}));
    EXPECT_EQ(back->giftsAwaitingClaim, (std::array<std::int32_t, 5>{0, 3, 0, 0, 1}));
    EXPECT_EQ(back->grantedPurchases, (std::vector<std::string>{"p-1", "p-2"}));
    EXPECT_EQ(back->hintTime, -1);
    EXPECT_EQ(back->currLangNum(), 5);
    EXPECT_TRUE(back->wasTip11);
    EXPECT_EQ(back->friendsBehindYouIds, (std::vector<std::string>{"f1", "f2"}));
    EXPECT_EQ(back->lastSmartDailyBonusTimestamp, 1.5e12);
    EXPECT_EQ(back->lastSmartDailyBonusDate, 1'766'000'000'000);
    EXPECT_EQ(back->editorLevelScore, 77);
    EXPECT_EQ(back->rateUsData["state"], "rated");
    EXPECT_EQ(back->rewardedAdsData->rvTotalCount, 8);
    EXPECT_EQ(back->santaQuestEventData->goldKeysCount, 2);
    ASSERT_TRUE(back->levelUp->data);
    EXPECT_EQ(back->levelUp->data->chestState, 7);
    EXPECT_EQ(back->competitionData->progressData->currentLeague, 3);
    ASSERT_EQ(back->statisticData->pastDaysData.size(), 1u);
    EXPECT_EQ(back->statisticData->pastDaysData[0].winCount, 1);
    ASSERT_TRUE(back->accountDeletionLocalData);
    EXPECT_EQ(back->accountDeletionLocalData->parseObjectId(), "del1");
    // No request time was set, and the unset NaN comes back as NaN rather than as zero.
    EXPECT_TRUE(std::isnan(back->accountDeletionLocalData->requestTimestamp()));
}

TEST_F(AppDataTest, ANullConsentListLeavesTheStoredOneAndNoNaNIsLost) {
    auto data = start();
    data->write();
    EXPECT_TRUE(std::isnan(stored()["lastSmartDailyBonusTimestamp"].get<double>()));
    json r = stored();
    // Two nulls, so reading leaves a list that exists but has nothing to send. The optional then
    // has a value, which is what the ASSERT below checks before it is reset.
    r["consentDataRecordedOffline"] = json::array({nullptr, nullptr});
    store->putStored(AppData::RECORD_NAME, r);
    data = restart();
    ASSERT_TRUE(data->consentDataRecordedOffline);
    data->consentDataRecordedOffline.reset();
    data->write();
    // An optional without a value makes write() leave the stored key as it is, instead of putting
    // null over it.
    EXPECT_EQ(stored()["consentDataRecordedOffline"], json::array({nullptr, nullptr}));
    EXPECT_TRUE(std::isnan(data->lastSmartDailyBonusTimestamp));
}

TEST_F(AppDataTest, EndlessLevelsKeepTheirStarsAcrossRestarts) {
    auto data = start();
    // 4297 levels plus 500 extra ones make 4797. The count, the extra list and both level vectors
    // are brought to matching sizes before the new indexes are used.
    data->endlessLevelsLocalData->setMaxLevelCount(4797);
    std::vector<std::int32_t> extra(500, 10);
    extra[0] = 17;
    data->endlessLevelsLocalData->setExtraLevels(extra);
    data->stars.resize(4797, 0);
    data->scores.resize(4797, 0);
    data->stars[4796] = 2;
    data->scores[4500] = 700;
    data->write();
    auto back = restart();
    EXPECT_EQ(back->maxLevelCount(), 4797);
    EXPECT_EQ(back->getStarCount(4797), 2);
    EXPECT_EQ(back->scores[4500], 700);
    // The first extra level is number 4298, which maps to extra[0], here 17. Numbers up to 4297
    // map to themselves, and 0 or anything above 4797 has no authored level.
    EXPECT_EQ(back->authoredLevelNumFor(4298), std::optional<std::int32_t>(17));
    EXPECT_EQ(back->authoredLevelNumFor(4297), std::optional<std::int32_t>(4297));
    EXPECT_EQ(back->authoredLevelNumFor(4798), std::nullopt);
    EXPECT_EQ(back->authoredLevelNumFor(0), std::nullopt);
}

// Damaged nested records: every launch still starts, and the progress read from the rest of
// the record survives a write and the next launch.
TEST_F(AppDataTest, DamagedNestedRecordsNeverStopALaunchNorLoseProgress) {
    using project::managers::endlessLevels::EndlessLevelsLocalData;
    struct Case {
        const char* name;
        // Damages one part of a good record, given as a copy of the flushed one.
        std::function<void(json&)> spoil;
        // Level count expected after the launch: the upper limit for a number that is too large,
        // and 4297 for a negative or unreadable one.
        std::int32_t levelCount;  // what the launch counts
    };
    const Case cases[] = {
        {"two billion levels",
         [](json& r) { r["endlessLevelsLocalData"]["maxLevelCount"] = 2'000'000'000; },
         EndlessLevelsLocalData::MAX_LEVEL_COUNT},
        {"negative level count", [](json& r) { r["endlessLevelsLocalData"]["maxLevelCount"] = -5; },
         4297},
        {"level count as text",
         [](json& r) { r["endlessLevelsLocalData"]["maxLevelCount"] = "many"; }, 4297},
        {"endless record not a map", [](json& r) { r["endlessLevelsLocalData"] = 12; }, 4297},
        {"extra levels not numbers",
         [](json& r) {
             r["endlessLevelsLocalData"]["extraLevels"] = {"a", nullptr, 1.5};
         },
         4297},
        {"competition record a list",
         [](json& r) {
             r["competitionData"] = {1, 2};
         },
         4297},
        {"level-up record a text", [](json& r) { r["levelUp"] = "x"; }, 4297},
        {"statistics deep",
         [](json& r) {
             // Wraps a number in 200 nested arrays, so the reader meets a record both of the wrong
             // kind and very deep.
             json deep = 1;
             for (int i = 0; i < 200; ++i)
                 deep = json::array({deep});
             r["statisticData"] = deep;
         },
         4297},
        {"rewarded ads record wrong",
         [](json& r) {
             r["rewardedAdsData"] = {{"rvPreDefeatCount", "x"}};
         },
         4297},
        {"huge star numbers",
         [](json& r) {
             // Either number fits a 32-bit signed integer, but their sum of 4000000000 does not. A
             // total that wrapped round would turn negative and fail the check for at least 3.
             r["stars"][1] = 2'000'000'000;
             r["stars"][2] = 2'000'000'000;
         },
         4297},
    };
    for (const auto& c : cases) {
        // The test framework has run SetUp() once for the whole test. Calling it again for each
        // case gives every case an empty store, a new clock and a new HTTP client.
        SetUp();
        auto data = start();
        data->stars[0] = 3;
        data->scores[0] = 1234;
        // Comes last because this setter writes the record when the level changes. No other write
        // follows, so stars and scores set after it would not be in the copy read on the next
        // line.
        data->setMaxDoneLevel(9);
        json r = stored();
        c.spoil(r);
        store->putStored(AppData::RECORD_NAME, r);
        std::shared_ptr<AppData> back;
        ASSERT_NO_THROW(back = restart()) << c.name;
        EXPECT_EQ(back->maxLevelCount(), c.levelCount) << c.name;
        EXPECT_EQ(back->stars.size(), static_cast<std::size_t>(c.levelCount)) << c.name;
        EXPECT_EQ(back->getStarCount(1), 3) << c.name;
        EXPECT_EQ(back->scores[0], 1234) << c.name;
        EXPECT_EQ(back->maxDoneLevel(), 9) << c.name;
        EXPECT_GE(back->getTotalStarCount(), 3) << c.name;
        // Writing after a damaged launch must not replace good progress with defaults, so the
        // record goes through one more write and restart.
        back->write();
        auto again = restart();
        EXPECT_EQ(again->getStarCount(1), 3) << c.name;
        EXPECT_EQ(again->maxDoneLevel(), 9) << c.name;
        TearDown();
    }
}

TEST_F(AppDataTest, EntriesBeyondTheLevelCountAreNotDroppedByAWrite) {
    start();
    json r = stored();
    r["stars"].push_back(3);  // level 4298, while the endless record knows 4297 levels
    store->putStored(AppData::RECORD_NAME, r);
    auto data = restart();
    data->write();
    // The launch and the write keep the entry at index 4297, one past the last known level, so a
    // star count is not lost while the endless record lags behind.
    EXPECT_EQ(stored()["stars"].size(), 4298u);
    EXPECT_EQ(stored()["stars"][4297], 3);
}

// --- clear -----------------------------------------------------------------------------------

TEST_F(AppDataTest, AFullClearKeepsOnlyWhatNoResetTouches) {
    auto data = start();
    data->installDateTime = "2026-02-02T00:00:00.000Z";
    data->setPlayerId("pp");
    data->personId = "dev";
    data->setCurrLangNum(3);
    data->setBomb1Count(50);
    data->write();
    // This setter and the next flush on their own, unlike the field assignments above, which
    // needed the write().
    data->setSndMuted(true);
    data->setLastSaleShown(123.0);
    data->accountDeletionLocalData =
        std::make_shared<project::common::accountDeletion::data::AccountDeletionLocalData>();
    // Raises the count without resizing the lists in this test; the length check further down
    // depends on that order.
    data->endlessLevelsLocalData->setMaxLevelCount(4797);
    // A key of an older copy that the migration had left behind.
    data->sharedObject->set("rvPreDefeatCount", 7);

    // The members are reset here, and the write() that follows puts them on disk. Keys that no
    // reset touches, such as the mute flag and the last sale, must come through both steps.
    data->clear(true);
    data->write();
    const json after = stored();
    // Still true after a full clear, which is why the restart at the end is not a first launch.
    EXPECT_EQ(after["wasPlay"], true);
    EXPECT_EQ(after["installDateTime"], "2026-02-02T00:00:00.000Z");
    EXPECT_EQ(after["sndMuted"], true);
    EXPECT_EQ(after["lastSaleShown"], 123.0);
    EXPECT_EQ(after["rvPreDefeatCount"], 7);
    EXPECT_EQ(after["playerId"], "");
    EXPECT_EQ(after["personId"], "");
    EXPECT_EQ(after["bomb1Count"], 2);
    EXPECT_EQ(after["currLangNum"], 0);
    EXPECT_EQ(after["languageUpdated"], true);
    EXPECT_EQ(after["accountDeletionLocalData"], nullptr);
    EXPECT_EQ(after["endlessLevelsLocalData"]["maxLevelCount"], 4297);
    // The lists were counted before the endless record was cleared.
    EXPECT_EQ(after["stars"].size(), 4797u);
    auto back = restart();
    EXPECT_FALSE(back->wasFirstLaunch());
    EXPECT_EQ(back->currLangNum(), 0);
    EXPECT_TRUE(back->languageUpdated());
    EXPECT_TRUE(back->sndMuted());
}

TEST_F(AppDataTest, AClearWithoutAllDataKeepsThePlayersIdentity) {
    auto data = start();
    data->setPlayerId("pp");
    data->personId = "dev";
    data->PRIVACY_ATT_Asked = true;
    data->santaQuestEventData->goldKeysCount = 5;
    data->setUserName("Bo");
    data->wasAnyPurchase = true;
    data->write();
    // Keeps playerId, personId, the PRIVACY_ATT_Asked flag and the gold keys, and resets the name
    // and the purchase flag.
    data->clear(false);
    EXPECT_EQ(data->playerId(), "pp");
    EXPECT_EQ(data->personId, "dev");
    EXPECT_TRUE(data->PRIVACY_ATT_Asked);
    EXPECT_EQ(data->santaQuestEventData->goldKeysCount, 5);
    // Reads the stored name rather than userName(), which would answer a name made from the player
    // id when the stored one is empty.
    EXPECT_EQ(data->storedUserName(), "");
    EXPECT_FALSE(data->wasAnyPurchase);
    EXPECT_EQ(stored()["playerId"], "pp");
    // The write above had stored true and no write() follows the clear, so the clear has flushed
    // by itself.
    EXPECT_EQ(stored()["wasAnyPurchase"], false);
}

// --- flushing --------------------------------------------------------------------------------

TEST_F(AppDataTest, AFailedFlushIsReportedKeptAndRetriedInTheBackground) {
    auto data = start();
    store->failNextFlushes(1);
    data->setHammerCount(11);
    data->write();
    EXPECT_TRUE(data->notFlushed);
    // The disk still has the first-launch value of 3, while the 11 lives in memory with notFlushed
    // set.
    EXPECT_EQ(stored()["hammerCount"], 3);
    // Rows are read from the requests sent, so no deliver() is needed to see them.
    auto rows = posted("Errors");
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0]["message"], AppData::FLUSH_FAILED_MESSAGE);
    EXPECT_FALSE(rows[0].contains("errorId"));
    EXPECT_NE(rows[0]["description"].get<std::string>().find("max=0"), std::string::npos);

    // Taken after the failure, so the check below does not depend on whether a failed flush is
    // counted.
    const int before = flushes();
    data->onDeactivate();
    EXPECT_FALSE(data->notFlushed);
    EXPECT_EQ(stored()["hammerCount"], 11);
    // Nothing is waiting any more, so a second move to the background must not flush: the two
    // calls together add one.
    data->onDeactivate();
    EXPECT_EQ(flushes(), before + 1);
}

TEST_F(AppDataTest, AFailedFlushIsNeverQueued) {
    auto data = start();
    // Set before the write, so the report sent for the failed flush gets an error in reply.
    // deliver() then hands that reply over.
    failPosts();
    store->failNextFlushes(1);
    data->write();
    deliver();
    // An error whose post fails could be kept in localErrorsVector for later; for a failed flush
    // the list must stay without a value.
    EXPECT_FALSE(data->localErrorsVector.has_value());
}

TEST_F(AppDataTest, TheNextWriteAfterAFailedFlushSavesEverything) {
    auto data = start();
    store->failNextFlushes(1);
    data->setBomb2Count(8);
    data->write();
    // Changed after the failure, so the second write has to carry both the value that did not
    // reach the disk and the new one.
    data->setBomb3Count(9);
    data->write();
    EXPECT_FALSE(data->notFlushed);
    EXPECT_EQ(stored()["bomb2Count"], 8);
    EXPECT_EQ(stored()["bomb3Count"], 9);
}

// --- damaged records -------------------------------------------------------------------------

TEST_F(AppDataTest, AnUnreadableRecordStartsOverAndIsReported) {
    store->putUnreadable(AppData::RECORD_NAME);
    auto data = start();
    EXPECT_TRUE(data->wasFirstLaunch());
    // The launch replaces the unreadable record with a fresh first-launch one and flushes it,
    // besides sending one report.
    EXPECT_EQ(stored()["wasPlay"], true);
    auto rows = posted("Errors");
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0]["message"], AppData::UNREADABLE_RECORD_MESSAGE);
}

TEST_F(AppDataTest, KeysOfTheWrongKindReadAsMissingAndAreReported) {
    auto data = start();
    data->setHammerCount(6);
    data->write();
    json r = stored();
    // One wrong kind for each sort of value: text for a number, a number for a flag, a list for
    // text, text inside a list, and a number or text for a nested record.
    r["bomb1Count"] = "lots";
    r["isTimeRight"] = 1;
    r["userName"] = json::array();
    r["stars"][0] = "three";
    r["potSaveData"] = 5;
    r["xmasGiftEventData"] = "broken";
    r["lastSmartDailyBonusTimestamp"] = 1e300;  // no date is that far
    store->putStored(AppData::RECORD_NAME, r);
    data = restart();
    EXPECT_TRUE(std::isnan(data->lastSmartDailyBonusTimestamp));
    // A wrong kind gives the type's zero value, not the default: 0 rather than the 2 bombs of a
    // first launch, and false below where an absent isTimeRight would give true.
    EXPECT_EQ(data->bomb1Count(), 0);
    EXPECT_FALSE(data->isTimeRight);
    // The unusable name reads as empty, and with an empty player id the fallback name applies.
    EXPECT_EQ(data->userName(), "Player_default");
    EXPECT_EQ(data->getStarCount(1), 0);
    EXPECT_EQ(data->potSaveData, json::object());
    EXPECT_EQ(data->santaQuestEventData->eventPlayerName, "player_1_def");
    EXPECT_EQ(data->hammerCount(), 6);  // the rest of the record is read as stored
    auto rows = posted("Errors");
    // All the wrong keys share a single report, and its description names them.
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0]["message"], AppData::WRONG_KIND_MESSAGE);
    const auto desc = rows[0]["description"].get<std::string>();
    for (const char* key : {"bomb1Count", "isTimeRight", "userName", "stars", "potSaveData",
                            "lastSmartDailyBonusTimestamp"})
        EXPECT_NE(desc.find(key), std::string::npos) << key;
}

TEST_F(AppDataTest, AMissingPotRecordReadsAsAnEmptyMapAndIsWrittenAsOne) {
    auto data = start();
    data->write();
    json r = stored();
    r.erase("potSaveData");
    store->putStored(AppData::RECORD_NAME, r);
    data = restart();
    EXPECT_EQ(data->potSaveData, json::object());
    data->write();
    EXPECT_EQ(stored()["potSaveData"], json::object());
}

// --- properties ------------------------------------------------------------------------------

TEST_F(AppDataTest, TheLanguageNumberStaysWithinTheEightLanguages) {
    auto data = start();
    // Numbers outside 0 to 7 become 0; they are neither clamped nor wrapped. Clamping would make 8
    // into 7, and a remainder would make 42 into 2.
    const std::pair<int, int> cases[] = {{0, 0}, {7, 7}, {8, 0}, {42, 0}, {-1, 0}, {-8, 0}, {3, 3}};
    for (const auto& [given, kept] : cases) {
        data->setCurrLangNum(given);
        EXPECT_EQ(data->currLangNum(), kept) << given;
    }
    // Read from a record, through the same setter.
    data->write();
    json r = stored();
    // 9 is a valid number of the right kind but past the last language, so the range rule has to
    // hold on reading as well.
    r["currLangNum"] = 9;
    store->putStored(AppData::RECORD_NAME, r);
    EXPECT_EQ(restart()->currLangNum(), 0);
}

TEST_F(AppDataTest, MaxDoneLevelWritesAndAnnouncesOnlyAChange) {
    auto data = start();
    int raised = 0;
    data->onMaxDoneChangedEvent->addListener([&raised] { ++raised; });
    // A marker: it stays 4 when the level is set to its present value and drops to 0 when the
    // level really changes.
    data->maxDonePlayCount = 4;
    const int before = flushes();
    data->setMaxDoneLevel(0);
    EXPECT_EQ(flushes(), before);
    EXPECT_EQ(data->maxDonePlayCount, 4);
    EXPECT_EQ(raised, 0);
    data->setMaxDoneLevel(5);
    EXPECT_EQ(flushes(), before + 1);
    EXPECT_EQ(data->maxDonePlayCount, 0);
    EXPECT_EQ(raised, 1);
    EXPECT_EQ(stored()["maxDoneLevel"], 5);
}

TEST_F(AppDataTest, LanguageNumbersOutsideTheRangeBecomeZero) {
    auto data = start();
    for (auto [in, out] : std::vector<std::pair<int, int>>{{7, 7}, {8, 0}, {-1, 0}, {3, 3}}) {
        data->setCurrLangNum(in);
        EXPECT_EQ(data->currLangNum(), out) << in;
    }
}

TEST_F(AppDataTest, TheNicknameFallsBackOnThePlayerId) {
    auto data = start();
    EXPECT_EQ(data->userName(), "Player_default");
    data->setPlayerId("xY7abc");
    // The fallback name joins "Player" and the first three characters of the id. A name the player
    // has set takes precedence over it.
    EXPECT_EQ(data->userName(), "PlayerxY7");
    data->setUserName("Snow");
    EXPECT_EQ(data->userName(), "Snow");
}

TEST_F(AppDataTest, PlayerIdAndBoosterSettersRaiseTheirEventsWithoutWriting) {
    auto data = start();
    int ids = 0, hammers = 0, timers = 0;
    data->onPlayerIdChanged->addListener([&ids] { ++ids; });
    data->hammerChanged->addListener([&hammers] { ++hammers; });
    data->timerChanged->addListener([&timers] { ++timers; });
    const int before = flushes();
    // The id is already empty, yet both calls must raise the event; unlike setMaxDoneLevel(),
    // these setters do not compare with the old value. The hammer count below is likewise set to
    // what it already is.
    data->setPlayerId("");
    data->setPlayerId("");
    data->setHammerCount(data->hammerCount());
    data->setTimeCount(1);
    EXPECT_EQ(ids, 2);
    EXPECT_EQ(hammers, 1);
    EXPECT_EQ(timers, 1);
    // Callers that change an id or a booster have to write the record themselves.
    EXPECT_EQ(flushes(), before);
}

TEST_F(AppDataTest, AccessorKeysStoreTheirDefaultOnReadAndFlushOnWrite) {
    auto data = start();
    const int before = flushes();
    EXPECT_FALSE(data->sndMuted());
    // Reading put the default into the live record, while the flushed copy still lacks the key and
    // the flush count has not moved.
    EXPECT_EQ(data->sharedObject->value("sndMuted"), json(false));
    EXPECT_FALSE(stored().contains("sndMuted"));
    EXPECT_EQ(flushes(), before);
    data->setSndMuted(true);
    EXPECT_EQ(flushes(), before + 1);
    EXPECT_EQ(stored()["sndMuted"], true);
    data->setLastUpdateVersionSkipped(380);
    // No write() comes before the restart; the setter's own flush is enough.
    EXPECT_EQ(restart()->lastUpdateVersionSkipped(), 380);
}

// --- lookups ---------------------------------------------------------------------------------

TEST_F(AppDataTest, LevelLookupsWithoutADecoderGiveNothing) {
    auto data = start();
    EXPECT_EQ(data->getLevelDataByNum(1), nullptr);
    EXPECT_EQ(data->getTreeStarTimeByNum(1), 0);
    EXPECT_EQ(data->getVersionByNum(1), 0);
    // 5000 is also above the level count of 4297, so this checks a level out of range.
    EXPECT_TRUE(data->getTileMatrixByNum(5000).empty());
}

TEST_F(AppDataTest, StarCountsAndTheSortedList) {
    auto data = start();
    // Index 9 is level 10 and index 19 is level 20; all other levels have no stars.
    data->stars[9] = 3;
    data->stars[19] = 1;
    EXPECT_EQ(data->getStarCount(10), 3);
    EXPECT_EQ(data->getStarCount(99999), 0);
    EXPECT_EQ(data->getTotalStarCount(), 4);
    auto sorted = data->getLevelsSortedByStarsDecrease();
    ASSERT_EQ(sorted.size(), 4297u);
    // Despite the method's name the list rises: level 10 with 3 stars is last, level 20 with 1
    // star is just before it, and the levels without stars come first.
    EXPECT_EQ(sorted.back().level, 10);
    EXPECT_EQ(sorted[sorted.size() - 2].level, 20);
    // While this flag is set, levelNumAtArray() answers the editor's level number.
    data->isLevelLaunchedFromEditor = true;
    data->editorLevelNum = 42;
    EXPECT_EQ(data->levelNumAtArray(), 42);
}

TEST_F(AppDataTest, InitializeAddsTheGlyphStyleAndTheTimelines) {
    auto data = start();
    const auto* style = data->getTextDataByName("buttonWord_");
    // Stops the test here if the style is absent, because the next lines read through the pointer.
    ASSERT_NE(style, nullptr);
    EXPECT_EQ(style->size, 68);
    EXPECT_EQ(style->spaceWidth, 40);
    EXPECT_EQ(style->pivotY, 8);
    EXPECT_EQ(data->getTextDataByName("other"), nullptr);
    EXPECT_NE(data->getCustomAnimationByName("bonus_eff"), nullptr);
    EXPECT_NE(data->getCustomAnimationByName("hammerStrikeAnimation"), nullptr);
    EXPECT_EQ(data->getCustomAnimationByName("nothing"), nullptr);
}

TEST_F(AppDataTest, TheGlyphStyleFollowsTheScaleFactor) {
    // Replaces the factor of 4 from SetUp() and must precede start(), since initialize() builds
    // the style. The size follows the factor at 17 per unit: 68 at 4 and 34 at 2.
    orrinFramework::util::DeviceAdapt::setScaleFactor(2);
    auto data = start();
    EXPECT_EQ(data->getTextDataByName("buttonWord_")->size, 34);
}

TEST_F(AppDataTest, AServerIdNamesTheServersLevelWhateverTheLevelCount) {
    auto data = start();
    auto config = std::make_shared<project::config::GamePlayConfig>();
    config->levels = std::make_shared<project::managers::LevelsDecodingManager>();
    // The configuration is attached after the launch, so the lookup has to go through the
    // application object at the time of the call.
    project::app::Application::instance().gameConfig = config;
    data->levelServerID = 5012;
    EXPECT_EQ(data->getCurrentLevelDataByServerID(), nullptr) << "no list, no level";
    // Ids above the level count and beside a level number of the list.
    config->levels->onServerAnswer(
        R"(<answer status="ok" count="2">)"
        R"(<levelVal levelId="5012" author="qa"><level num="12" version="1" treeStarTime="75">)"
        R"(<row>1,2</row></level></levelVal>)"
        R"(<levelVal levelId="12" author="dev"><level num="3" version="1" treeStarTime="60">)"
        R"(<row>1,1</row></level></levelVal></answer>)");
    ASSERT_TRUE(config->levels->holdsServerList());
    struct Case {
        std::int32_t id;
        std::int32_t num;  // 0: no level
    };
    // Two ids from the list, one that is not in it and a negative one; the last two must give no
    // level.
    for (const Case c : {Case{5012, 12}, Case{12, 3}, Case{4711, 0}, Case{-1, 0}}) {
        SCOPED_TRACE(c.id);
        data->levelServerID = c.id;
        const auto level = data->getCurrentLevelDataByServerID();
        if (c.num == 0) {
            EXPECT_EQ(level, nullptr);
            continue;
        }
        ASSERT_NE(level, nullptr);
        EXPECT_EQ(level->serverID, c.id);
        EXPECT_EQ(level->num, c.num);
    }
}

}  // namespace
