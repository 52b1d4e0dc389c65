// The golden pot's rules: reading its record, the round of the fill and its caps, availability
// on a new level, the map's automatic openings on a fake clock, and the purchase that moves the
// pot into the booster stock in one store write.
#include "project/specialEvents/pot/PotManager.h"

#include <gtest/gtest.h>

#include <array>
#include <random>
#include <stdexcept>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "project/data/AppData.h"
#include "project/data/AppDataFixture.h"
#include "project/specialEvents/pot/PotConfig.h"

namespace {

using nlohmann::json;
using project::specialEvents::pot::PotConfig;
using project::specialEvents::pot::PotManager;

// In milliseconds, the unit of the clock and of the stored date.
constexpr std::int64_t HOUR = 3600 * 1000;
// Caps of hammer, bomb, cross bomb, colour bomb and extra time, as a player sees a full pot.
constexpr std::array<int, 5> FULL = {5, 7, 7, 7, 9};

// Runs PotManager over an AppData whose store and clock the tests control. The manager is static
// and works on the JSON record in data->potSaveData, so a test sets up a state by assigning that
// record, acts through the manager, and reads the result from the manager, from the record or from
// the saved copy. Comparing flushes() before and after a call shows whether it wrote. After
// restart() the returned AppData must replace data, or the test would go on reading the old one.
class PotManagerTest : public support::appdata::AppDataFixture {
protected:
    void SetUp() override {
        AppDataFixture::SetUp();
        data = start();
    }
    // Replaces the whole record without the manager, so any shape can be set, damaged ones
    // included, and nothing is written.
    void record(const json& r) { data->potSaveData = r; }
    // The manager numbers its types from 1 to 5, while the array starts at 0.
    std::array<int, 5> counts() const {
        std::array<int, 5> c{};
        for (int t = 1; t <= 5; ++t)
            c[static_cast<std::size_t>(t - 1)] = PotManager::getBoostersWonCount(t);
        return c;
    }
    // In the same order as counts(), so the two can be compared index by index.
    std::array<int, 5> stock() const {
        return {data->hammerCount(), data->bomb1Count(), data->bomb2Count(), data->bomb3Count(),
                data->timeCount()};
    }
    // Wins from an empty pot until the total is n.
    void fillTo(int n) {
        // The seen flags and the date live in the same record, so this clears them too. A test has
        // to set them after fillTo, not before.
        record(json::object());
        for (int i = 0; i < n; ++i)
            PotManager::winNextBooster();
        ASSERT_EQ(PotManager::totalBoostersWonCount(), n);
    }

    std::shared_ptr<project::data::AppData> data;
};

TEST_F(PotManagerTest, AnEmptyOrDamagedRecordReadsAsAnEmptyPotWithNoFlagSet) {
    // Covers a record that is no object, and fields of the wrong type or range: text for a number,
    // 1 or "true" for a flag, a fraction, a negative count, and a date too large for 64 bits. Each
    // reads as its default. A stored date of 0 counts as no date as well, and then 2010 is
    // returned.
    const json records[] = {
        json::object(),
        json(nullptr),
        json::array({1, 2}),
        json{{"booster1", "five"}, {"lastBoosterAdded", "x"}, {"seenFullPot", 1},
             {"seenFullPotDateTS", "yesterday"}},
        json{{"booster2", 2.5}, {"seenEmptyPot", "true"}, {"seenFullPotDateTS", 0}},
        json{{"booster3", -4}, {"seenFullPotDateTS", 1e300}},
    };
    for (const auto& r : records) {
        SCOPED_TRACE(r.dump());
        record(r);
        EXPECT_EQ(PotManager::totalBoostersWonCount(), 0);
        EXPECT_TRUE(PotManager::isNothingWon());
        EXPECT_FALSE(PotManager::isHalfWon());
        EXPECT_FALSE(PotManager::isAllWon());
        EXPECT_FALSE(PotManager::seenEmptyPot());
        EXPECT_FALSE(PotManager::seenHalfFullPot());
        EXPECT_FALSE(PotManager::seenFullPot());
        EXPECT_EQ(PotManager::lastBoosterWon(), 0);
        EXPECT_EQ(PotManager::seenFullPotDate(), 2010);
        // The first access leaves an object in the store's field.
        ASSERT_NE(PotManager::saveData(), nullptr);
        EXPECT_TRUE(data->potSaveData.is_object());
    }
}

TEST_F(PotManagerTest, ATypeOutsideOneToFiveFails) {
    // Keys for types 0 and 6 are really there, so code that built the key from the type without
    // checking its range first would find 3 and not fail.
    record(json{{"booster0", 3}, {"booster6", 3}});
    for (const int type : {0, 6, -1, 100, std::numeric_limits<std::int32_t>::min()}) {
        SCOPED_TRACE(type);
        // Reading and winning must refuse the same types with the same message, so both go through
        // one try block.
        for (const auto& call : {std::function<void()>([&] { PotManager::getBoostersWonCount(type); }),
                                 std::function<void()>([&] { PotManager::winBooster(type); })}) {
            try {
                call();
                ADD_FAILURE() << "no failure";
            } catch (const std::exception& e) {
                EXPECT_STREQ(e.what(), "Wrong booster type");
            }
        }
    }
    EXPECT_EQ(data->potSaveData, (json{{"booster0", 3}, {"booster6", 3}})) << "nothing was added";
}

TEST_F(PotManagerTest, TheRoundFromAnEmptyPotFillsEachTypeToItsCap) {
    // 1 hammer, 2 bomb, 3 cross bomb, 4 colour bomb, 5 extra time.
    std::vector<int> expected;
    // Five full rounds make 25 and bring the hammer to its cap of 5. Two rounds of the other four
    // types make 33, with the three bombs at 7. Only extra time still has room then, from 7 to 9,
    // which makes 35.
    for (int round = 0; round < 5; ++round)
        for (int t = 1; t <= 5; ++t)
            expected.push_back(t);
    for (int round = 0; round < 2; ++round)
        for (int t = 2; t <= 5; ++t)
            expected.push_back(t);
    expected.push_back(5);
    expected.push_back(5);
    ASSERT_EQ(expected.size(), 35u);

    record(json::object());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        SCOPED_TRACE("win " + std::to_string(i + 1));
        // Taken anew before each win, so what is compared is the number of writes made by that one
        // call.
        const int flushesBefore = flushes();
        PotManager::winNextBooster();
        EXPECT_EQ(PotManager::lastBoosterWon(), expected[i]);
        EXPECT_EQ(PotManager::totalBoostersWonCount(), static_cast<int>(i) + 1);
        EXPECT_EQ(flushes(), flushesBefore + 1) << "each win is written";
        if (i + 1 == 25) {
            EXPECT_EQ(counts(), (std::array<int, 5>{5, 5, 5, 5, 5}));
            EXPECT_TRUE(PotManager::isHalfWon());
        }
    }
    EXPECT_EQ(counts(), FULL);
    EXPECT_TRUE(PotManager::isAllWon());

    // A 36th win changes nothing and writes nothing.
    const json full = data->potSaveData;
    // A full pot must return before it saves, or every later win would cost a write for nothing.
    const int flushesBefore = flushes();
    PotManager::winNextBooster();
    EXPECT_EQ(data->potSaveData, full);
    EXPECT_EQ(flushes(), flushesBefore);
    // The pot survives a restart.
    data = restart();
    EXPECT_EQ(counts(), FULL);
    EXPECT_EQ(PotManager::lastBoosterWon(), 5);
}

TEST_F(PotManagerTest, TheNextWinFollowsTheLastTypeAndSkipsCappedOnes) {
    struct Case {
        const char* name;
        json record;
        int expectedType;
    };
    // The search starts at the type after the last one, goes from 5 back to 1 and passes over
    // types at or above their cap. After type 5 with the hammer at 5, type 1 is passed over and 2
    // wins. A last type that is missing or outside 1 to 5 starts the search at type 1, so 7 with
    // hammer and bomb capped gives 3.
    const Case cases[] = {
        {"after extra time with the hammer capped",
         json{{"booster1", 5}, {"booster5", 5}, {"lastBoosterAdded", 5}}, 2},
        {"after extra time", json{{"booster1", 1}, {"lastBoosterAdded", 5}}, 1},
        {"last type missing", json{{"booster2", 3}}, 1},
        {"last type 0", json{{"lastBoosterAdded", 0}}, 1},
        {"last type -1", json{{"lastBoosterAdded", -1}}, 1},
        {"last type 7", json{{"lastBoosterAdded", 7}}, 1},
        {"last type 7, hammer and bomb capped",
         json{{"booster1", 5}, {"booster2", 7}, {"lastBoosterAdded", 7}}, 3},
        {"after the bomb", json{{"lastBoosterAdded", 2}}, 3},
        {"counts above their caps are skipped",
         json{{"booster1", 9}, {"booster2", 12}, {"lastBoosterAdded", 5}}, 3},
        {"only extra time left",
         json{{"booster1", 5}, {"booster2", 7}, {"booster3", 7}, {"booster4", 7}, {"booster5", 8},
              {"lastBoosterAdded", 1}},
         5},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        record(c.record);
        const auto before = counts();
        PotManager::winNextBooster();
        auto after = before;
        after[static_cast<std::size_t>(c.expectedType - 1)] += 1;
        // The whole array is compared, so a win that also touched another type would fail.
        EXPECT_EQ(counts(), after);
        EXPECT_EQ(PotManager::lastBoosterWon(), c.expectedType);
    }
}

TEST_F(PotManagerTest, ThirtyFiveOrMoreIsFullWhateverTheSplit) {
    // Full is judged by the total and not type by type: with 35 hammers the other four types are
    // empty, and still nothing is added. The last record holds 40, so more than 35 must count as
    // full too.
    const json records[] = {
        json{{"booster1", 35}},
        json{{"booster2", 20}, {"booster5", 15}},
        json{{"booster1", 10}, {"booster2", 10}, {"booster3", 10}, {"booster4", 10}},
    };
    for (const auto& r : records) {
        SCOPED_TRACE(r.dump());
        record(r);
        EXPECT_TRUE(PotManager::isAllWon());
        PotManager::winNextBooster();
        EXPECT_EQ(data->potSaveData, r) << "a full pot takes nothing";
        // A direct win into a full pot marks it and adds nothing.
        PotManager::winBooster(3);
        // winNextBooster leaves a full pot's record alone, but winBooster writes this mark into
        // it. As -1 is outside 1 to 5, a later search would start at type 1 again.
        EXPECT_EQ(PotManager::lastBoosterWon(), -1);
        auto marked = r;
        marked["lastBoosterAdded"] = -1;
        EXPECT_EQ(data->potSaveData, marked);
    }
}

TEST_F(PotManagerTest, ThePotRunsOnTheFirstWinOfEachNewLevelFromLevelEleven) {
    struct Case {
        int maxDone;
        int levelNum;
        bool available;
        bool running;
    };
    // Available needs 10 levels done. Running also needs the level played to be the very next one:
    // with 10 done, level 11 runs, while level 5 is a replay and level 12 skips one. With 9 done,
    // level 10 is the next one but the pot is not available yet.
    const Case cases[] = {
        {0, 1, false, false},  {9, 10, false, false}, {10, 11, true, true},
        {10, 5, true, false},  {11, 11, true, false}, {10, 12, true, false},
        {4296, 4297, true, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.maxDone) + " / " + std::to_string(c.levelNum));
        data->setMaxDoneLevel(c.maxDone);
        data->levelNum = c.levelNum;
        EXPECT_EQ(PotManager::isAvailable(), c.available);
        EXPECT_EQ(PotManager::isRunningOnLevel(), c.running);
    }
    // Without a save store there is no pot.
    project::app::Application::instance().data.reset();
    // Only the application's pointer was reset; the fixture still holds its own. The manager has
    // to look the data up through the application and cope with finding none, giving zeros and a
    // null record.
    EXPECT_FALSE(PotManager::isAvailable());
    EXPECT_FALSE(PotManager::isRunningOnLevel());
    EXPECT_EQ(PotManager::totalBoostersWonCount(), 0);
    EXPECT_EQ(PotManager::saveData(), nullptr);
    EXPECT_EQ(PotManager::creditBoostersToStock(), (PotManager::Counts{}));
}

// Any play of new wins, replays and purchases: no type above its cap, no total above 35, one
// booster exactly per first win of a new level from level 11 while not full, and a purchase
// moves exactly the pot into the stock.
TEST_F(PotManagerTest, AnyRunOfWinsReplaysAndPurchasesKeepsThePotWithinItsCaps) {
    // Fixed seeds make a failing run repeatable, and the standard defines the output of mt19937,
    // so the raw numbers are the same on every platform.
    for (const unsigned seed : {1u, 7u, 42u, 2024u, 99991u}) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        std::mt19937 random(seed);
        record(json::object());
        // Starts with 0 to 11 levels done, so a run can begin below the level at which the pot
        // opens and cross it on the way.
        data->setMaxDoneLevel(static_cast<int>(random() % 12));
        int purchases = 0;
        for (int step = 0; step < 400; ++step) {
            // 0 to 5 is a new win, 6 to 8 a replay and 9 a purchase. With no level done there is
            // nothing to replay, and the check for that also keeps the modulo below from dividing
            // by zero; such a roll falls through to the purchase, which needs at least 25 in the
            // pot.
            const auto roll = random() % 10;
            const int before = PotManager::totalBoostersWonCount();
            if (roll < 6) {
                // The first win of the next new level.
                data->levelNum = data->maxDoneLevel() + 1;
                // Asked before the level is marked as done. Afterwards the level would no longer
                // be the next new one, and the pot would never count as running.
                const bool running = PotManager::isRunningOnLevel();
                if (running && !PotManager::isAllWon())
                    PotManager::winNextBooster();
                data->setMaxDoneLevel(data->levelNum);
                const int expected =
                    running && before < PotConfig::MAX_BOOSTERS_IN_POT ? before + 1 : before;
                ASSERT_EQ(PotManager::totalBoostersWonCount(), expected) << "step " << step;
                ASSERT_EQ(running, data->levelNum >= 11) << "step " << step;
            } else if (roll < 9 && data->maxDoneLevel() > 0) {
                // A replay of a level already done.
                data->levelNum = 1 + static_cast<int>(random() % data->maxDoneLevel());
                ASSERT_FALSE(PotManager::isRunningOnLevel()) << "step " << step;
                ASSERT_EQ(PotManager::totalBoostersWonCount(), before);
            } else if (before >= PotConfig::MIDDLE_BOOSTERS_IN_POT) {
                // Pot and stock are both copied before the credit, as the call changes the two
                // together.
                const auto pot = counts();
                const auto stockBefore = stock();
                const int flushesBefore = flushes();
                const auto credited = PotManager::creditBoostersToStock();
                ++purchases;
                for (std::size_t k = 0; k < 5; ++k) {
                    ASSERT_EQ(credited[k], pot[k]);
                    ASSERT_EQ(stock()[k], stockBefore[k] + pot[k]) << "type " << k + 1;
                }
                ASSERT_EQ(PotManager::totalBoostersWonCount(), 0);
                ASSERT_EQ(flushes(), flushesBefore + 1);
            }
            // Checked after every step, whichever branch ran, so a cap that is broken shows up at
            // the step that broke it.
            const auto now = counts();
            for (std::size_t k = 0; k < 5; ++k)
                ASSERT_LE(now[k], FULL[k]) << "type " << k + 1 << " step " << step;
            ASSERT_LE(PotManager::totalBoostersWonCount(), PotConfig::MAX_BOOSTERS_IN_POT);
        }
        // Without this a run that never filled the pot to 25 would pass while checking no
        // purchase.
        EXPECT_GT(purchases, 0) << "the run reached a purchase";
    }
}

TEST_F(PotManagerTest, APurchaseCreditsTheStockAndEmptiesThePotInOneWrite) {
    struct Case {
        int total;
        std::array<int, 5> goods;
    };
    // At 25 each type has 5. The next four wins go to types 2 to 5, which makes 29, and the 30th
    // goes to the bomb: 5, 7, 6, 6, 6.
    const Case cases[] = {
        {25, {5, 5, 5, 5, 5}},
        {30, {5, 7, 6, 6, 6}},
        {35, FULL},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.total);
        fillTo(c.total);
        PotManager::setSeenEmptyPot(true);
        PotManager::setSeenHalfFullPot(true);
        PotManager::setSeenFullPot(true);
        PotManager::setSeenFullPotDate(1'800'000'000'000);
        // The setters do not write, so this puts the flags and the date on the disk. The credit's
        // single write then has to remove them there as well.
        data->write();
        // The stock is not reset between the cases, so each one measures its gain from here.
        const auto before = stock();
        std::vector<std::string> events;
        data->hammerChanged->addListener([&] { events.push_back("hammer"); });
        data->timerChanged->addListener([&] { events.push_back("time"); });
        const int flushesBefore = flushes();

        EXPECT_EQ(PotManager::creditBoostersToStock(), c.goods);
        EXPECT_EQ(flushes(), flushesBefore + 1);
        EXPECT_EQ(events, (std::vector<std::string>{"hammer", "time"})) << "icons redraw";
        // The listeners refer to this round's events vector, so they must be gone before it is,
        // and before restart() puts a new AppData in place of this one.
        data->hammerChanged->removeAllListeners();
        data->timerChanged->removeAllListeners();
        // What the disk holds after the one write: the credited stock and an empty pot.
        const json saved = stored();
        EXPECT_EQ(saved["potSaveData"], json::object());
        const char* keys[] = {"hammerCount", "bomb1Count", "bomb2Count", "bomb3Count",
                              "timeCount"};
        for (std::size_t k = 0; k < 5; ++k)
            EXPECT_EQ(saved[keys[k]], before[k] + c.goods[k]) << keys[k];
        data = restart();
        for (std::size_t k = 0; k < 5; ++k)
            EXPECT_EQ(stock()[k], before[k] + c.goods[k]);
        EXPECT_EQ(PotManager::totalBoostersWonCount(), 0);
        EXPECT_FALSE(PotManager::seenEmptyPot());
        EXPECT_FALSE(PotManager::seenHalfFullPot());
        EXPECT_FALSE(PotManager::seenFullPot());
        EXPECT_EQ(PotManager::seenFullPotDate(), 2010);
    }
}

TEST_F(PotManagerTest, AFailedPurchaseWriteNeverLeavesAnEmptiedPotWithoutItsBoosters) {
    fillTo(35);
    data->write();
    const auto before = stock();
    // Lets exactly one write fail. The credit has by then changed both the pot and the stock in
    // memory, while the disk keeps the old state of both.
    store->failNextFlushes(1);
    PotManager::creditBoostersToStock();
    // The disk still holds the pot and the old stock together ...
    json saved = stored();
    EXPECT_EQ(saved["potSaveData"]["booster5"], 9);
    EXPECT_EQ(saved["hammerCount"], before[0]);
    // ... and the next write stores both changes together.
    data->write();
    saved = stored();
    EXPECT_EQ(saved["potSaveData"], json::object());
    // A full pot gives 5 hammers and 9 of extra time. Both arrive with this write, in the same
    // save that empties the pot, so no saved state has one change without the other.
    EXPECT_EQ(saved["hammerCount"], before[0] + 5);
    EXPECT_EQ(saved["timeCount"], before[4] + 9);
}

TEST_F(PotManagerTest, ClearingEmptiesTheRecordAndWrites) {
    fillTo(30);
    PotManager::setSeenHalfFullPot(true);
    PotManager::setSeenFullPotDate(1'800'000'000'000);
    const int flushesBefore = flushes();
    const auto before = stock();
    // Unlike the credit, this throws the boosters away. It saves by itself, so the caller needs no
    // write after it.
    PotManager::clearData();
    EXPECT_EQ(flushes(), flushesBefore + 1);
    EXPECT_EQ(data->potSaveData, json::object());
    EXPECT_EQ(stock(), before) << "clearing credits nothing";
    EXPECT_EQ(PotManager::lastBoosterWon(), 0);
    EXPECT_FALSE(PotManager::seenHalfFullPot());
}

TEST_F(PotManagerTest, SeenFlagsAndDateAreKeptButNotWrittenBySetting) {
    const int flushesBefore = flushes();
    PotManager::setSeenEmptyPot(true);
    PotManager::setSeenHalfFullPot(true);
    PotManager::setSeenFullPot(true);
    PotManager::setSeenFullPotDate(1'700'000'123'456);
    // Winning saves at once, but the setters only change the record in memory. Whoever sets a flag
    // must write afterwards, or it is lost on a restart.
    EXPECT_EQ(flushes(), flushesBefore);
    data->write();
    data = restart();
    EXPECT_TRUE(PotManager::seenEmptyPot());
    EXPECT_TRUE(PotManager::seenHalfFullPot());
    EXPECT_TRUE(PotManager::seenFullPot());
    // The value does not fit into 32 bits, and its last digits are not zero, so a shortened or
    // rounded date would be noticed.
    EXPECT_EQ(PotManager::seenFullPotDate(), 1'700'000'123'456);
    EXPECT_EQ(stored()["potSaveData"]["seenFullPotDateTS"], 1'700'000'123'456);
}

TEST_F(PotManagerTest, TheMapOpensThePotOncePerStateAndAFullPotEveryThreeHours) {
    const std::int64_t ten = 1'900'000'000'000;  // the moment the full pot was first seen
    data->setMaxDoneLevel(10);
    fillTo(35);
    struct Step {
        const char* name;
        std::int64_t now;
        bool opens;
    };
    // Each opening moves the stored date on, and the next three hours count from there. The one at
    // 3 h resets it, so with the clock set back the time since the last sight is negative and
    // nothing opens, and 6 h is again exactly three hours later. Exactly three hours is enough; a
    // minute less is not.
    const Step steps[] = {
        {"first sight of the full pot", ten, true},
        {"a minute later", ten + 60'000, false},
        {"2 h 59 min later", ten + 3 * HOUR - 60'000, false},
        {"3 h later", ten + 3 * HOUR, true},
        {"just after", ten + 3 * HOUR + 1, false},
        {"clock set back before the first sight", ten - 5 * HOUR, false},
        {"3 h after the last sight", ten + 6 * HOUR, true},
    };
    for (const auto& s : steps) {
        SCOPED_TRACE(s.name);
        clock->setNowMs(s.now);
        const auto before = PotManager::seenFullPotDate();
        EXPECT_EQ(PotManager::takeAutomaticOpening(clock->nowMs()), s.opens);
        EXPECT_TRUE(PotManager::seenFullPot());
        // The date may move only with an opening. If a refused entry moved it too, a player who
        // looked in often would never see the pot open again.
        EXPECT_EQ(PotManager::seenFullPotDate(), s.opens ? s.now : before);
    }
}

TEST_F(PotManagerTest, TheMapsAutomaticOpeningTakesTheFirstRuleThatHolds) {
    struct Case {
        const char* name;
        int maxDone;
        int total;
        bool seenEmpty, seenHalf, seenFull;
        std::int64_t fullSeenAgo;  // -1: never
        bool opens;
        const char* flagSet;       // the flag the opening sets
    };
    // The total picks the rule: 0 looks at the empty flag, 25 to 34 at the half flag and 35 at the
    // full one. So 30 with nothing seen sets only the half flag, and 35 goes straight to the full
    // one. A full flag without a date opens as well, since the date then reads as 2010, far more
    // than three hours ago.
    const Case cases[] = {
        {"below level 10", 9, 0, false, false, false, -1, false, ""},
        {"empty, not seen", 10, 0, false, false, false, -1, true, "seenEmptyPot"},
        {"24, seen empty", 10, 24, true, false, false, -1, false, ""},
        {"25, not seen half", 10, 25, true, false, false, -1, true, "seenHalfFullPot"},
        {"half, nothing seen: half first", 12, 30, false, false, false, -1, true, "seenHalfFullPot"},
        {"34, seen half", 10, 34, true, true, false, -1, false, ""},
        {"full, not seen full", 10, 35, false, false, false, -1, true, "seenFullPot"},
        {"full, seen 2 h ago", 10, 35, true, true, true, 2 * HOUR, false, ""},
        {"full, seen 3 h ago", 10, 35, true, true, true, 3 * HOUR, true, "seenFullPot"},
        {"full, seen flag but no date", 10, 35, true, true, true, -1, true, "seenFullPot"},
    };
    const std::int64_t now = 1'900'000'000'000;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        data->setMaxDoneLevel(c.maxDone);
        // Comes before the setters, because it empties the record. For the same reason a
        // fullSeenAgo of -1 leaves the date truly missing.
        fillTo(c.total);
        PotManager::setSeenEmptyPot(c.seenEmpty);
        PotManager::setSeenHalfFullPot(c.seenHalf);
        PotManager::setSeenFullPot(c.seenFull);
        if (c.fullSeenAgo >= 0)
            PotManager::setSeenFullPotDate(now - c.fullSeenAgo);
        json before = data->potSaveData;
        const int flushesBefore = flushes();
        EXPECT_EQ(PotManager::takeAutomaticOpening(now), c.opens);
        // takeAutomaticOpening changes the flags in memory only; saving them is left to its
        // caller.
        EXPECT_EQ(flushes(), flushesBefore) << "the map writes";
        if (!c.opens) {
            EXPECT_EQ(data->potSaveData, before);
            continue;
        }
        EXPECT_EQ(data->potSaveData[c.flagSet], true);
        if (std::string(c.flagSet) == "seenFullPot") {
            EXPECT_EQ(PotManager::seenFullPotDate(), now);
        }
        // The same entry again finds nothing new.
        EXPECT_FALSE(PotManager::takeAutomaticOpening(now));
    }
}

TEST_F(PotManagerTest, AfterBuyingAtTwentyFiveTheEmptyPotGreetsAgain) {
    const std::int64_t now = 1'900'000'000'000;
    data->setMaxDoneLevel(40);
    record(json::object());
    EXPECT_TRUE(PotManager::takeAutomaticOpening(now)) << "the empty pot";
    for (int i = 0; i < 25; ++i)
        PotManager::winNextBooster();
    EXPECT_TRUE(PotManager::takeAutomaticOpening(now)) << "buyable";
    EXPECT_FALSE(PotManager::takeAutomaticOpening(now));
    // The credit empties the whole record, the flag of the empty pot included. That is why the
    // next entry opens once more, though that flag was set at the start of this test.
    EXPECT_EQ(PotManager::creditBoostersToStock(), (PotManager::Counts{5, 5, 5, 5, 5}));
    EXPECT_TRUE(PotManager::takeAutomaticOpening(now)) << "empty again, once";
    EXPECT_FALSE(PotManager::takeAutomaticOpening(now));
}

TEST(PotConfigTest, TheCapsMustMakeAFullPot) {
    EXPECT_NO_THROW(PotConfig::checkIfCorrect());
    struct Case {
        std::vector<std::int32_t> caps;
        const char* message;  // nullptr: passes
    };
    // Only the sum from element 1 on is checked against 35: 5 + 7 + 7 + 7 + 8 is 34 and fails. The
    // number of types is not checked, so a single cap of 35 passes. The message gives the wanted
    // sum first and the found one second.
    const Case cases[] = {
        {{0, 5, 7, 7, 7, 9}, nullptr},
        {{99, 5, 7, 7, 7, 9}, nullptr},  // element 0 holds no type
        {{0, 5, 7, 7, 7, 8}, "Pot Config sum does not match 35 34"},
        {{0, 5, 7, 7, 7, 10}, "Pot Config sum does not match 35 36"},
        {{0}, "Pot Config sum does not match 35 0"},
        {{0, 35}, nullptr},
    };
    for (const auto& c : cases) {
        if (!c.message) {
            EXPECT_NO_THROW(PotConfig::checkIfCorrect(c.caps));
            continue;
        }
        try {
            PotConfig::checkIfCorrect(c.caps);
            ADD_FAILURE() << "no failure for " << c.message;
        } catch (const std::exception& e) {
            EXPECT_STREQ(e.what(), c.message);
        }
    }
}

}  // namespace
