/*
 * Checks how the chain of levels grows past its 4297 authored ones. Progress set in the app data
 * reaches the model through the controller, which adds a batch of slots once the progress comes
 * within the gap of the level count; each slot holds the number of an authored level drawn at
 * random. Progress from the cloud enters through syncModel, which fills only the slots missing up
 * to that number. Batch size, gap and draw bands come from a remote or a stored config and are
 * bounded before use. The model is a singleton, so its random source and the static remote config
 * have to be put back after each test.
 */
#include "project/managers/endlessLevels/EndlessLevelsModel.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "platform/core/Random.h"
#include "project/data/AppDataFixture.h"
#include "project/managers/endlessLevels/EndlessLevelsConfig.h"
#include "project/managers/endlessLevels/EndlessLevelsController.h"
#include "project/managers/endlessLevels/EndlessLevelsLocalData.h"

using nlohmann::json;
using project::managers::endlessLevels::EndlessLevelsConfig;
using project::managers::endlessLevels::EndlessLevelsController;
using project::managers::endlessLevels::EndlessLevelsLocalData;
using project::managers::endlessLevels::EndlessLevelsModel;

namespace {

class EndlessLevels : public support::appdata::AppDataFixture {
protected:
    void SetUp() override {
        AppDataFixture::SetUp();
        // The remote config is static and would carry over from another test, so it is emptied
        // before any data is started.
        EndlessLevelsModel::ExternalConfig = nullptr;
        EndlessLevelsModel::getInstance().setRandom(&random);
    }
    void TearDown() override {
        if (controller)
            controller->destroy();
        // The model holds a plain pointer to the fixture's generator, which must be withdrawn
        // before the fixture is destroyed.
        EndlessLevelsModel::getInstance().setRandom(nullptr);
        EndlessLevelsModel::ExternalConfig = nullptr;
        AppDataFixture::TearDown();
    }
    EndlessLevelsModel& model() { return EndlessLevelsModel::getInstance(); }
    // Looked up through data on every call, since a restart replaces the app data and the record
    // with it.
    std::shared_ptr<EndlessLevelsLocalData> record() { return data->endlessLevelsLocalData; }
    void startController() {
        controller = std::make_shared<EndlessLevelsController>();
        controller->start();
    }
    // Reads what has reached the store, not the record in memory, so it also shows whether a
    // change was written.
    json storedRecord() { return stored()["endlessLevelsLocalData"]; }

    // The fixed seed makes the draws the same in every run, so the checks on bands and frequencies
    // cannot fail by chance.
    platform::core::Random random{1234};
    std::shared_ptr<project::data::AppData> data;
    std::shared_ptr<EndlessLevelsController> controller;
};

TEST_F(EndlessLevels, ABatchArrivesWhenTheProgressReachesTheGap) {
    struct Case {
        std::int32_t maxDone;
        std::int32_t count;
    };
    // With the default gap of 50 the threshold is 4297 - 50 = 4247. Progress 4246 adds nothing,
    // 4247 adds 500 for a count of 4797, and 4297 also adds one batch only, as the next threshold
    // is 4747.
    const Case cases[] = {{4246, 4297}, {4247, 4797}, {4297, 4797}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.maxDone);
        // Each case needs a fresh application and an empty store, or the slots of the previous
        // case would be loaded again.
        project::app::Application::resetInstance();
        store = support::store::MemoryStore::create();
        data = start();
        startController();
        data->setMaxDoneLevel(c.maxDone);
        EXPECT_EQ(data->maxLevelCount(), c.count);
        // The count and the slots move together: there is one slot for each level above 4297.
        EXPECT_EQ(record()->extraLevels().size(), static_cast<std::size_t>(c.count - 4297));
        // No write() is called here, so the progress change itself has to bring the record into
        // the store.
        EXPECT_EQ(storedRecord()["maxLevelCount"], c.count);
        EXPECT_EQ(storedRecord()["extraLevels"].size(), static_cast<std::size_t>(c.count - 4297));
        controller->destroy();
        controller.reset();
    }
}

TEST_F(EndlessLevels, TheNextBatchWaitsForTheNewCountLessTheGap) {
    data = start();
    startController();
    data->setMaxDoneLevel(4247);
    ASSERT_EQ(data->maxLevelCount(), 4797);
    // A copy, not a reference, because the list is extended below and the old slots are needed for
    // comparison.
    const auto first = record()->extraLevels();
    // The threshold has moved to 4797 - 50 = 4747, so 4746 is one short and 4747 brings the second
    // batch.
    data->setMaxDoneLevel(4746);
    EXPECT_EQ(data->maxLevelCount(), 4797);
    data->setMaxDoneLevel(4747);
    EXPECT_EQ(data->maxLevelCount(), 5297);
    // Earlier slots never change.
    const auto& now = record()->extraLevels();
    // The size is asserted first, since std::equal with three iterators would read past a shorter
    // second list.
    ASSERT_EQ(now.size(), 1000u);
    EXPECT_TRUE(std::equal(first.begin(), first.end(), now.begin()));
}

TEST_F(EndlessLevels, AStartAboveTheLastLevelAddsOneBatchOnly) {
    data = start();
    data->setMaxDoneLevel(4305);  // no controller listens yet: the count stays 4297
    ASSERT_EQ(data->maxLevelCount(), 4297);
    data->write();
    data = restart();
    // Starting the controller checks the stored progress itself, without a new change. One batch
    // is enough: 4305 lies above 4247 but below the next threshold of 4747.
    startController();
    EXPECT_EQ(data->maxLevelCount(), 4797);
    EXPECT_EQ(record()->extraLevels().size(), 500u);
}

TEST_F(EndlessLevels, TheCloudProgressIsCaughtUpThenGrownOnce) {
    data = start();
    startController();
    // The catch-up adds exactly the 303 missing slots and not a whole batch, and 303 / 500 gives a
    // multiplier of 0.
    controller->syncModel(4297 + 303);
    EXPECT_EQ(data->maxLevelCount(), 4600);
    EXPECT_EQ(record()->extraLevels().size(), 303u);
    EXPECT_EQ(EndlessLevelsModel::levelsExtraMultiplier(data.get()), 0);
    // Progress equal to the count is within the gap, so one batch follows: 4600 + 500 = 5100, with
    // 803 slots and a multiplier of 803 / 500 = 1.
    data->setMaxDoneLevel(4600);  // the store takes the cloud's value
    EXPECT_EQ(data->maxLevelCount(), 5100);
    EXPECT_EQ(record()->extraLevels().size(), 803u);
    EXPECT_EQ(EndlessLevelsModel::levelsExtraMultiplier(data.get()), 1);
    // A lower cloud progress changes nothing.
    controller->syncModel(4400);
    EXPECT_EQ(record()->extraLevels().size(), 803u);
}

TEST_F(EndlessLevels, AForgedCloudProgressStopsAtTheCeiling) {
    data = start();
    startController();
    // The number of slots drawn follows the value passed in, so the ceiling is what keeps a huge
    // progress from filling memory.
    controller->syncModel(2'000'000'000);
    EXPECT_EQ(data->maxLevelCount(), EndlessLevelsLocalData::MAX_LEVEL_COUNT);
    EXPECT_EQ(record()->extraLevels().size(),
              static_cast<std::size_t>(EndlessLevelsLocalData::MAX_LEVEL_COUNT - 4297));
    // At the ceiling the progress is within the gap again, yet no further slot may be added.
    data->setMaxDoneLevel(EndlessLevelsLocalData::MAX_LEVEL_COUNT);
    EXPECT_EQ(data->maxLevelCount(), EndlessLevelsLocalData::MAX_LEVEL_COUNT);
}

TEST_F(EndlessLevels, ABatchNearTheCeilingIsCutToIt) {
    data = start();
    startController();
    // Leaves room for 120 levels, so the default batch of 500 has to be cut to 120.
    controller->syncModel(EndlessLevelsLocalData::MAX_LEVEL_COUNT - 120);
    data->setMaxDoneLevel(EndlessLevelsLocalData::MAX_LEVEL_COUNT - 120);
    EXPECT_EQ(data->maxLevelCount(), EndlessLevelsLocalData::MAX_LEVEL_COUNT);
    EXPECT_EQ(record()->extraLevels().size(),
              static_cast<std::size_t>(EndlessLevelsLocalData::MAX_LEVEL_COUNT - 4297));
}

TEST_F(EndlessLevels, ARemoteCountToAddAloneKeepsTheOtherDefaults) {
    // Set before start(), so the config is already in place when the record is first used.
    EndlessLevelsModel::ExternalConfig = {{"countToAdd", 100}};
    data = start();
    startController();
    const auto config = record()->config();
    const EndlessLevelsConfig defaults;
    EXPECT_EQ(config->countToAdd(), 100);
    EXPECT_EQ(config->levelsGap(), defaults.levelsGap());
    EXPECT_EQ(config->minLowLevel(), defaults.minLowLevel());
    EXPECT_EQ(config->maxLowLevel(), defaults.maxLowLevel());
    EXPECT_EQ(config->minUpLevel(), defaults.minUpLevel());
    EXPECT_EQ(config->maxUpLevel(), defaults.maxUpLevel());
    EXPECT_EQ(model().levelsGap(), defaults.levelsGap());
    data->setMaxDoneLevel(4247);
    // The gap is still 50, so 4247 remains the threshold, while the batch is now 100: 4297 + 100 =
    // 4397.
    EXPECT_EQ(data->maxLevelCount(), 4397);
    EXPECT_EQ(record()->extraLevels().size(), 100u);
}

TEST_F(EndlessLevels, TheExtraMultiplierCountsWholeBatches) {
    struct Case {
        std::size_t slots;
        std::int32_t countToAdd;
        std::int32_t multiplier;
    };
    // The multiplier is the number of slots divided by countToAdd, rounded down: 803 / 500 gives 1
    // and 250 / 100 gives 2. A countToAdd of 0 has to give 0 without a division.
    const Case cases[] = {{500, 500, 1},  {803, 500, 1}, {303, 500, 0},
                          {1000, 500, 2}, {500, 0, 0},   {250, 100, 2}};
    data = start();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.slots);
        record()->setExtraLevels(std::vector<std::int32_t>(c.slots, 700));
        record()->config()->setCountToAdd(c.countToAdd);
        EXPECT_EQ(EndlessLevelsModel::levelsExtraMultiplier(data.get()), c.multiplier);
    }
    // Without a record both queries answer 0 instead of following the null pointer.
    data->endlessLevelsLocalData = nullptr;
    EXPECT_EQ(EndlessLevelsModel::levelsExtraMultiplier(data.get()), 0);
    EXPECT_EQ(model().levelsGap(), 0);
}

// Gap and batch are held to 0 to 1000, and the four level bounds to 1 to 4297. Then each pair is
// checked by itself: if its minimum lies above its maximum, both values return to their defaults,
// 500 and 1000 for the low pair or 3000 and 4200 for the up pair.
TEST_F(EndlessLevels, RemoteValuesAreBoundedBeforeUse) {
    struct Case {
        const char* name;
        json remote;
        // gap, countToAdd, minLow, maxLow, minUp, maxUp after bounding
        std::array<std::int32_t, 6> expected;
    };
    // In the case crossed after clamping, 6000 becomes 4297 and 0 becomes 1, which is a crossed
    // pair, so 3000 and 4200 are used. In the crossed low pair case, minUpLevel 10 stays although
    // it is below the low pair, because the two pairs are not compared with each other.
    const Case cases[] = {
        {"inside",
         {{"levelsGap", 10},
          {"countToAdd", 20},
          {"minLowLevel", 30},
          {"maxLowLevel", 40},
          {"minUpLevel", 50},
          {"maxUpLevel", 60}},
         {10, 20, 30, 40, 50, 60}},
        {"too many",
         {{"levelsGap", 5000}, {"countToAdd", 2'000'000'000}},
         {1000, 1000, 500, 1000, 3000, 4200}},
        {"negative",
         {{"levelsGap", -3}, {"countToAdd", -1}, {"minLowLevel", -10}},
         {0, 0, 1, 1000, 3000, 4200}},
        {"past the authored levels",
         {{"maxUpLevel", 9000}, {"minUpLevel", 4297}},
         {50, 500, 500, 1000, 4297, 4297}},
        {"crossed low pair",
         {{"minLowLevel", 900}, {"maxLowLevel", 800}, {"minUpLevel", 10}},
         {50, 500, 500, 1000, 10, 4200}},
        {"crossed up pair",
         {{"minUpLevel", 4000}, {"maxUpLevel", 3500}, {"maxLowLevel", 600}},
         {50, 500, 500, 600, 3000, 4200}},
        {"crossed after clamping",
         {{"minUpLevel", 6000}, {"maxUpLevel", 0}},
         {50, 500, 500, 1000, 3000, 4200}},
        {"edges",
         {{"minLowLevel", 1},
          {"maxLowLevel", 1},
          {"minUpLevel", 4297},
          {"maxUpLevel", 4297},
          {"countToAdd", 1000},
          {"levelsGap", 0}},
         {0, 1000, 1, 1, 4297, 4297}},
    };
    data = start();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EndlessLevelsModel::ExternalConfig = c.remote;
        // The same record is updated in every round, so a value left out must return to its
        // default and not keep the previous round's: after 30 in the first case, minLowLevel is
        // 500 in the second.
        model().updateConfig();
        const auto config = record()->config();
        const std::array<std::int32_t, 6> got = {config->levelsGap(),   config->countToAdd(),
                                                 config->minLowLevel(), config->maxLowLevel(),
                                                 config->minUpLevel(),  config->maxUpLevel()};
        EXPECT_EQ(got, c.expected);
        // What is stored is the bounded value, not the one received.
        EXPECT_EQ(storedRecord()["config"]["countToAdd"], c.expected[1]);
    }
}

TEST_F(EndlessLevels, AStoredConfigIsBoundedLikeARemoteOne) {
    data = start();
    json r = stored();
    // The record is edited in the store itself and then loaded by a restart. With no remote config
    // set, only the bounding of loaded values can bring these numbers down.
    r["endlessLevelsLocalData"]["config"]["countToAdd"] = 50'000'000;
    r["endlessLevelsLocalData"]["config"]["maxUpLevel"] = 90'000;
    store->putStored(project::data::AppData::RECORD_NAME, r);
    data = restart();
    EXPECT_EQ(record()->config()->countToAdd(), EndlessLevelsModel::MAX_BATCH);
    EXPECT_EQ(record()->config()->maxUpLevel(), 4297);
}

TEST_F(EndlessLevels, SlotsAreDrawnInsideTheirBands) {
    struct Case {
        const char* name;
        json remote;
        std::int32_t lowest, highest;  // every slot's level lies here, both reached
    };
    // Slots run from the lowest to the highest of the four bounds. The bands may also lie the
    // other way round: low at 300 and up at 200 still give levels from 200 to 300.
    const Case cases[] = {
        {"one level",
         {{"minLowLevel", 70}, {"maxLowLevel", 70}, {"minUpLevel", 70}, {"maxUpLevel", 70}},
         70,
         70},
        {"narrow band",
         {{"minLowLevel", 10}, {"maxLowLevel", 12}, {"minUpLevel", 14}, {"maxUpLevel", 15}},
         10,
         15},
        {"low above up",
         {{"minLowLevel", 300}, {"maxLowLevel", 300}, {"minUpLevel", 200}, {"maxUpLevel", 200}},
         200,
         300},
        {"whole chain",
         {{"minLowLevel", 1},
          {"maxLowLevel", 1},
          {"minUpLevel", 4297},
          {"maxUpLevel", 4297},
          {"countToAdd", 1000}},
         1,
         4297},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        project::app::Application::resetInstance();
        store = support::store::MemoryStore::create();
        json remote = c.remote;
        // The cases that name no batch size get 1000, the largest allowed.
        if (!remote.contains("countToAdd"))
            remote["countToAdd"] = 1000;
        EndlessLevelsModel::ExternalConfig = remote;
        data = start();
        startController();
        controller->syncModel(4297 + 20000);  // many draws
        const auto& slots = record()->extraLevels();
        // On an empty list minmax_element returns end iterators, which must not be dereferenced.
        ASSERT_FALSE(slots.empty());
        const auto [lo, hi] = std::minmax_element(slots.begin(), slots.end());
        EXPECT_EQ(*lo, c.lowest);
        EXPECT_EQ(*hi, c.highest);
        controller->destroy();
        controller.reset();
    }
}

TEST_F(EndlessLevels, TheDefaultBandFavoursTheMiddleOfTheChain) {
    data = start();
    startController();
    controller->syncModel(4297 + 40000);
    const auto& slots = record()->extraLevels();
    std::size_t middle = 0, outer = 0;
    for (auto level : slots) {
        ASSERT_GE(level, 500);
        ASSERT_LE(level, 4200);
        // The middle runs from the default maxLowLevel to the default minUpLevel. The outer part
        // is 500 to 999 with 500 levels and 3001 to 4200 with 1200, which makes the 1700 used
        // below.
        if (level >= 1000 && level <= 3000)
            ++middle;
        else
            ++outer;
    }
    // 2001 middle levels against 1700 outer ones, the outer ones drawn less often.
    EXPECT_GT(static_cast<double>(middle) / 2001.0, static_cast<double>(outer) / 1700.0 * 1.5);
}

TEST_F(EndlessLevels, ASeedGivesTheSameSlots) {
    data = start();
    startController();
    // Seeded right before the draw and after the start, so anything drawn earlier cannot shift the
    // sequence.
    random.seed(99);
    controller->syncModel(4297 + 50);
    // A copy that outlives the application reset below.
    const auto first = record()->extraLevels();
    controller->destroy();
    controller.reset();
    project::app::Application::resetInstance();
    // The second run needs an empty store: with the first run's slots loaded, syncModel would have
    // nothing left to draw.
    store = support::store::MemoryStore::create();
    data = start();
    startController();
    random.seed(99);
    controller->syncModel(4297 + 50);
    EXPECT_EQ(record()->extraLevels(), first);
    // More than ten different levels among the 50 slots rules out a generator that returns one
    // constant, which would pass the comparison above.
    EXPECT_EQ(std::set<std::int32_t>(first.begin(), first.end()).size() > 10, true);
}

TEST_F(EndlessLevels, WithoutARecordNothingGrows) {
    data = start();
    startController();
    data->endlessLevelsLocalData = nullptr;
    controller->syncModel(5000);
    // Progress 4290 is past the threshold of 4247 and would bring a batch if there were a record
    // to hold it.
    data->setMaxDoneLevel(4290);
    EXPECT_EQ(data->maxLevelCount(), 4297);
}

TEST_F(EndlessLevels, ClearingProgressDropsTheSlots) {
    data = start();
    startController();
    // 4250 is past 4247, so there is a batch of 500 to drop.
    data->setMaxDoneLevel(4250);
    ASSERT_EQ(data->maxLevelCount(), 4797);
    model().clear(*data);
    data->write();
    EXPECT_EQ(data->maxLevelCount(), 4297);
    // The cleared slots are stored as an empty list and not as null.
    EXPECT_EQ(storedRecord()["extraLevels"], json::array());
}

}  // namespace
