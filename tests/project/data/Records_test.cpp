/*
 * Checks how small saved records are read from JSON and written back: what a missing key, a null
 * or a value of the wrong type turns into, and which record refuses to load instead. Most readers
 * fall back to fresh values, while RateUsData throws when a key is absent. Several tests feed the
 * output of toObject or toJSON back into the reader, so both directions must agree.
 */
#include <gtest/gtest.h>

#include "platform/store/Date.h"
#include "project/data/ActionGE.h"
#include "project/data/ItemTypeGE.h"
#include "project/data/RewardedAdsSaveData.h"
#include "project/data/rateUs/RateUsData.h"
#include "project/managers/statistic/data/StatisticSavableData.h"
#include "project/specialEvents/competition/data/CompetitionSaveData.h"
#include "project/specialEvents/levelUp/LevelUpSavableData.h"
#include "project/specialEvents/xmasGift/data/SantaQuestSavableDataHelper.h"

using nlohmann::json;

namespace {

TEST(EconomyCodes, AreConstantsOnly) {
    // The inner braces give the declaration a block of its own inside the macro; the constructor
    // itself must throw.
    EXPECT_THROW({ project::data::ActionGE a; }, std::logic_error);
    EXPECT_THROW({ project::data::ItemTypeGE t; }, std::logic_error);
    EXPECT_EQ(project::data::ActionGE::Got, 3);
    EXPECT_EQ(project::data::ItemTypeGE::LevelUpChest, 50);
}

TEST(RewardedAdsSaveData, TakesWhatTheMapHoldsAndFreshValuesOtherwise) {
    using project::data::RewardedAdsSaveData;
    auto fresh = RewardedAdsSaveData::fromObject(nullptr);
    EXPECT_EQ(fresh->lastWatchRewardedAdDate1, 2010);
    EXPECT_EQ(fresh->rvPreDefeatCount, 0);
    // The date goes in through makeDate and comes out as the plain number 99. The key left out
    // keeps its fresh value of 0.
    auto some = RewardedAdsSaveData::fromObject(
        {{"lastWatchRewardedAdDate1", platform::store::makeDate(99)}, {"rvTotalCount", 4}});
    EXPECT_EQ(some->lastWatchRewardedAdDate1, 99);
    EXPECT_EQ(some->rvTotalCount, 4);
    EXPECT_EQ(some->rvPreDefeatCount, 0);
    // A string where a number belongs reads as 0 and does not throw.
    auto wrong = RewardedAdsSaveData::fromObject({{"rvPreDefeatCount", "x"}});
    EXPECT_EQ(wrong->rvPreDefeatCount, 0);
    EXPECT_EQ(RewardedAdsSaveData::fromObject(some->toObject())->rvTotalCount, 4);
}

TEST(RateUsData, RequiresBothKeys) {
    using project::data::rateUs::RateUsData;
    struct Case {
        const char* name;
        json stored;
        const char* missing;  // nullptr: read
    };
    // An empty array lacks both keys, yet the error has to name "state", so that key is reported
    // first. Presence is what counts: a null level passes and reads as 0.
    const Case cases[] = {
        {"no level", {{"state", "initState"}}, "lastShowAtLevel"},
        {"no state", {{"lastShowAtLevel", 3}}, "state"},
        {"not an object", json::array(), "state"},
        {"null level kept as a present key",
         {{"state", "x"}, {"lastShowAtLevel", nullptr}},
         nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        if (!c.missing) {
            EXPECT_EQ(RateUsData::fromJSON(c.stored)->lastShowAtLevel, 0);
            continue;
        }
        try {
            RateUsData::fromJSON(c.stored);
            // ADD_FAILURE records the failure without leaving the test, so the remaining cases
            // still run.
            ADD_FAILURE() << "read without " << c.missing;
        } catch (const std::exception& e) {
            EXPECT_NE(std::string(e.what()).find(std::string("Required field '") + c.missing),
                      std::string::npos)
                << e.what();
        }
    }
    // The fraction is cut off, not rounded: 30.7 becomes 30.
    auto r = RateUsData::fromJSON({{"state", "select_later"}, {"lastShowAtLevel", 30.7}});
    EXPECT_EQ(r->state, "select_later");
    EXPECT_EQ(r->lastShowAtLevel, 30) << "taken as an int";
    EXPECT_EQ(RateUsData::fromJSON(r->toJSON())->lastShowAtLevel, 30);
}

TEST(SantaQuestSavableData, ReadsBackWithDefaultsForWhatIsMissing) {
    using project::specialEvents::xmasGift::data::SantaQuestSavableDataHelper;
    auto fresh = SantaQuestSavableDataHelper::DefineDefaultData();
    EXPECT_EQ(fresh->lastPlayedEventLevelIndex, -1);
    ASSERT_EQ(fresh->chestsData.size(), 3u);
    EXPECT_EQ(fresh->chestsData[2].chestIndx, 2);

    json stored = fresh->toObject();
    stored.erase("chestsData");  // stored before the chests existed
    // The first entry has no levelIndx and must read as 0; the second keeps its stored 9.
    stored["levelsData"] = json::array({{{"playCount", 2}}, {{"levelIndx", 9}}});
    // Stored as true but expected back as false: a launched level does not carry over into the
    // next load.
    stored["isSantaQuestLevelLaunched"] = true;
    stored["goldKeysCount"] = nullptr;
    auto back = SantaQuestSavableDataHelper::Parse(stored);
    EXPECT_EQ(back->chestsData.size(), 3u);
    ASSERT_EQ(back->levelsData.size(), 2u);
    EXPECT_EQ(back->levelsData[0].levelIndx, 0);
    EXPECT_EQ(back->levelsData[0].playCount, 2);
    EXPECT_EQ(back->levelsData[1].levelIndx, 9);
    EXPECT_FALSE(back->isSantaQuestLevelLaunched);
    EXPECT_EQ(back->goldKeysCount, 0);
}

TEST(EventRecords, ReadersKeepWhatTheyKnow) {
    using project::managers::statistic::data::StatisticSavableData;
    using project::specialEvents::competition::data::CompetitionSaveData;
    using project::specialEvents::levelUp::LevelUpSavableData;
    // The null entry is dropped, so two stored days leave one. A number in place of the array
    // gives an empty list.
    auto stats = StatisticSavableData::fromObject(
        {{"pastDaysData", json::array({nullptr, {{"winCount", 2}}})}});
    EXPECT_EQ(stats->pastDaysData.size(), 1u);
    EXPECT_TRUE(StatisticSavableData::fromObject({{"pastDaysData", 3}})->pastDaysData.empty());

    auto comp = CompetitionSaveData::fromObject({{"progressData", {{"currentLeague", 4}}}});
    EXPECT_EQ(comp->progressData->currentLeague, 4);
    EXPECT_FALSE(comp->eventConfig.enabled);
    EXPECT_EQ(comp->iterationConfig.eventId, -1);

    // The absent data part is written back as an explicit null, so the output has both keys.
    auto up = LevelUpSavableData::fromObject({{"config", {{"name", "levelUp"}}}});
    EXPECT_TRUE(up->hasConfig());
    EXPECT_FALSE(up->hasData());
    EXPECT_EQ(up->toObject(), json({{"config", {{"name", "levelUp"}}}, {"data", nullptr}}));
}

}  // namespace
