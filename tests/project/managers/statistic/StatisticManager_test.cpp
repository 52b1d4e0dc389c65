/*
 * Checks the tally of levels won and lost per day, which feeds an average of levels passed. Each
 * result goes to the entry of the current local day, which is added if there is none, and the list
 * is then cut to the newest four and saved. Averages and day counts read the same list, with or
 * without today's entry. The tests move the clock by hand, reload the save and feed in damaged
 * records to see that dates, limits and counters hold.
 */
#include "project/managers/statistic/StatisticManager.h"

#include <gtest/gtest.h>

#include <ctime>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "orrinFramework/util/TimeUtils.h"
#include "platform/store/Date.h"
#include "project/data/AppDataFixture.h"
#include "project/managers/statistic/data/StatisticSavableData.h"

namespace {

using nlohmann::json;
using project::managers::statistic::StatisticManager;
using project::managers::statistic::data::OneDayData;

// Local noon of 2026-01-05 (a Monday) plus `days`.
std::int64_t noon(int days) {
    std::tm parts{};
    parts.tm_year = 2026 - 1900;
    parts.tm_mon = 0;
    // May leave the month on either side, as mktime carries it over: -10 gives day -5 of January,
    // which is 26 December 2025.
    parts.tm_mday = 5 + days;
    // Noon is far from both midnights, so a test can add an hour without slipping into another
    // day.
    parts.tm_hour = 12;
    parts.tm_isdst = -1;
    return std::int64_t(std::mktime(&parts)) * 1000;
}

// The weekday (0 Sunday) of a moment, local time.
int weekday(std::int64_t ms) {
    // Uses local time like noon(), so the two agree in any time zone.
    std::time_t t = std::time_t(ms / 1000);
    std::tm parts{};
    localtime_r(&t, &parts);
    return parts.tm_wday;
}

class StatisticManagerTest : public support::appdata::AppDataFixture {
protected:
    void SetUp() override {
        AppDataFixture::SetUp();
        // Set before the data is started, so that nothing is dated by another clock. Day 0 is
        // today unless a test moves on.
        clock->setNowMs(noon(0));
        data = start();
    }
    // Held days as (days from the Monday, wins) pairs, oldest first, then a manager over them.
    std::shared_ptr<StatisticManager> over(const std::vector<std::pair<int, int>>& days) {
        // The list is emptied first, so a table row never sees the days of the row before. The
        // order given is the order stored; nothing here sorts it.
        data->statisticData->pastDaysData.clear();
        for (const auto& [day, wins] : days) {
            OneDayData d(noon(day));
            d.winCount = wins;
            data->statisticData->pastDaysData.push_back(d);
        }
        return std::make_shared<StatisticManager>();
    }
    // Keeps the stored order, so a comparison checks which days are held and also how they are
    // arranged.
    std::vector<int> heldWeekdays(StatisticManager& m) {
        std::vector<int> out;
        for (const auto& d : m.pastDaysData())
            out.push_back(weekday(d.date));
        return out;
    }

    std::shared_ptr<project::data::AppData> data;
};

// Five days are played and four kept, so Monday drops out. Wednesday has no entry, since days
// without play take no place in the list.
TEST_F(StatisticManagerTest, AWeekKeepsTheLastFourDaysPlayed) {
    ASSERT_EQ(weekday(noon(0)), 1);
    auto m = std::make_shared<StatisticManager>();
    // Monday, Tuesday, Thursday, Friday, Saturday; Wednesday without play.
    for (int day : {0, 1, 3, 4, 5}) {
        clock->setNowMs(noon(day));
        m->onCommonLevelWon();
        // An hour later is still the same day, so the loss must join the win's entry. Compared by
        // exact time, it would make a second entry.
        clock->advanceMs(3600 * 1000);
        m->onCommonLevelFail();
    }
    EXPECT_EQ(heldWeekdays(*m), (std::vector<int>{2, 4, 5, 6}));
    for (const auto& d : m->pastDaysData()) {
        EXPECT_EQ(d.winCount, 1);
        EXPECT_EQ(d.looseCount, 1);
    }
    // Saved as kept, and read back so by the next start.
    data = restart();
    auto again = std::make_shared<StatisticManager>();
    EXPECT_EQ(heldWeekdays(*again), (std::vector<int>{2, 4, 5, 6}));
    const json saved = stored()["statisticData"]["pastDaysData"];
    ASSERT_EQ(saved.size(), 4u);
    EXPECT_EQ(platform::store::dateMs(saved[0]["date"]), m->pastDaysData()[0].date);
    // The event counters are zero here and are still written, so a reader finds all four keys.
    for (const char* key : {"winCount", "looseCount", "winCountEvents", "looseCountEvents"})
        EXPECT_TRUE(saved[3].contains(key)) << key;
}

// Takes the newest days up to the limit and divides by the number found. In the first row (2 + 5 +
// 4) / 3 = 3.67 gives 4; with today asked for, the newest three are 5, 4 and 9, which gives 6.
// With fewer days than the limit the divisor shrinks: (3 + 4) / 2 = 3.5 gives 4. The 2.5 row tells
// rounding up from rounding to even, which would give 2.
TEST_F(StatisticManagerTest, TheAverageLeavesTodayOutAndRoundsHalvesUp) {
    struct Case {
        const char* name;
        std::vector<std::pair<int, int>> days;  // (day, wins); today is day 6
        bool includeToday;
        // With 0 or less no day is chosen, and the average must be 0 and not a division by zero.
        int limit;
        double average;
        int held, heldWithToday;
    };
    const Case cases[] = {
        {"three days and today", {{2, 2}, {3, 5}, {4, 4}, {6, 9}}, false, 3, 4, 3, 4},
        {"today asked for", {{2, 2}, {3, 5}, {4, 4}, {6, 9}}, true, 3, 6, 3, 4},
        {"3.5 is 4", {{3, 3}, {4, 4}}, false, 3, 4, 2, 2},
        {"the newest only", {{1, 10}, {3, 3}, {4, 4}}, false, 2, 4, 3, 3},
        {"a limit of 0", {{3, 3}, {4, 4}}, false, 0, 0, 2, 2},
        {"a negative limit", {{3, 3}}, false, -1, 0, 1, 1},
        {"today alone", {{6, 7}}, false, 3, 0, 0, 1},
        {"nothing held", {}, true, 3, 0, 0, 0},
        {"2.5 is 3", {{3, 2}, {4, 3}}, false, 3, 3, 2, 2},
        {"4.33 is 4", {{3, 4}, {4, 4}, {5, 5}}, false, 3, 4, 3, 3},
    };
    clock->setNowMs(noon(6));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto m = over(c.days);
        EXPECT_EQ(m->getAveragePassedLevelsCount(c.includeToday, c.limit), c.average);
        EXPECT_EQ(m->getSavedDaysCount(), c.held);
        EXPECT_EQ(m->getSavedDaysCount(true), c.heldWithToday);
    }
}

// Each row begins with one old day, so the call has to add today's entry beside it and leave the
// old one alone.
TEST_F(StatisticManagerTest, EachResultCountsOnItsOwnCounter) {
    struct Case {
        const char* name;
        // A pointer to the method, so the four calls share one set of checks.
        void (StatisticManager::*call)();
        int wins, losses, eventWins, eventLosses;
    };
    const Case cases[] = {
        {"normal win", &StatisticManager::onCommonLevelWon, 1, 0, 0, 0},
        {"normal loss", &StatisticManager::onCommonLevelFail, 0, 1, 0, 0},
        {"gift-quest win", &StatisticManager::onEventLevelWon, 0, 0, 1, 0},
        {"gift-quest loss", &StatisticManager::onEventLevelFail, 0, 0, 0, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto m = over({{-2, 3}});
        ((*m).*c.call)();
        ASSERT_EQ(m->pastDaysData().size(), 2u);
        const auto& today = m->pastDaysData().back();
        EXPECT_EQ(today.winCount, c.wins);
        EXPECT_EQ(today.looseCount, c.losses);
        EXPECT_EQ(today.winCountEvents, c.eventWins);
        EXPECT_EQ(today.looseCountEvents, c.eventLosses);
        EXPECT_EQ(today.totalWinCount(), c.wins + c.eventWins);
        EXPECT_EQ(today.totalLooseCount(), c.losses + c.eventLosses);
        // With a limit of 1 only today's entry is averaged. Wins of both kinds count, and losses
        // do not.
        EXPECT_EQ(m->getAveragePassedLevelsCount(true, 1), c.wins + c.eventWins);
        EXPECT_EQ(stored()["statisticData"]["pastDaysData"][1]["winCountEvents"], c.eventWins)
            << "saved at once";
    }
}

// A damaged record: counters at the ends of the int range, more days than are kept.
TEST_F(StatisticManagerTest, ADamagedRecordsCountsAndDaysStayWithinTheirBounds) {
    constexpr std::int32_t top = std::numeric_limits<std::int32_t>::max();
    constexpr std::int32_t bottom = std::numeric_limits<std::int32_t>::min();
    struct Case {
        const char* name;
        std::int32_t wins, eventWins;
        // Two counters at the top add up to 4,294,967,294, which 32 bits cannot hold, so the sum
        // has to be made in a wider type. At opposite ends they give exactly -1.
        double average;  // of the stored day alone
        // A counter at the top stays there when another win comes, since one more would overflow.
        // From the bottom it still goes up by one.
        std::int32_t winsAfterOneMore;
    };
    const Case cases[] = {
        {"both at the top", top, top, 2.0 * top, top},
        {"both at the bottom", bottom, bottom, 2.0 * bottom, bottom + 1},
        {"one at each end", top, bottom, -1, top},
        {"one below the top", top - 1, 0, top - 1.0, top},
    };
    clock->setNowMs(noon(6));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        data->statisticData->pastDaysData.clear();
        OneDayData day(noon(6));
        day.winCount = c.wins;
        day.winCountEvents = c.eventWins;
        data->statisticData->pastDaysData.push_back(day);
        auto m = std::make_shared<StatisticManager>();
        EXPECT_EQ(m->pastDaysData()[0].totalWinCount(), std::int64_t{c.wins} + c.eventWins);
        EXPECT_EQ(m->getAveragePassedLevelsCount(true, 1), c.average);
        m->onCommonLevelWon();
        EXPECT_EQ(m->pastDaysData()[0].winCount, c.winsAfterOneMore);
    }

    // Ten stored days: the next count keeps the newest three and today's.
    std::vector<std::pair<int, int>> ten;
    // Days -10 to -1 get 10 to 19 wins, so each entry can be told by its count.
    for (int d = -10; d < 0; ++d)
        ten.push_back({d, d + 20});
    auto m = over(ten);
    EXPECT_EQ(m->getSavedDaysCount(), 10) << "read as stored";
    // Reading does not shorten the list; the next counted result does. Seven old days go, leaving
    // 17, 18 and 19 wins and today's entry with none.
    m->onCommonLevelFail();
    ASSERT_EQ(m->pastDaysData().size(), StatisticManager::DAYS_TO_STORE);
    std::vector<int> wins;
    for (const auto& d : m->pastDaysData())
        wins.push_back(d.winCount);
    EXPECT_EQ(wins, (std::vector<int>{17, 18, 19, 0}));
    EXPECT_EQ(stored()["statisticData"]["pastDaysData"].size(), StatisticManager::DAYS_TO_STORE);
}

// A day is looked for in the whole list, not only at its end, or the second Friday would become a
// fourth entry.
TEST_F(StatisticManagerTest, AClockSetBackAppendsInRecordingOrder) {
    auto m = std::make_shared<StatisticManager>();
    for (int day : {4, 5, 2, 4}) {
        clock->setNowMs(noon(day));
        m->onCommonLevelWon();
    }
    // Friday, Saturday, then Wednesday after them; the second Friday counts on the first.
    EXPECT_EQ(heldWeekdays(*m), (std::vector<int>{5, 6, 3}));
    EXPECT_EQ(m->pastDaysData()[0].winCount, 2);
    clock->setNowMs(noon(4));
    // Today is Friday, which stands first in the list, so it must be left out by its date.
    // Dropping the last entry in its place would average Saturday's 1 and Friday's 2, and 1.5
    // would round to 2.
    EXPECT_EQ(m->getAveragePassedLevelsCount(false, 2), 1) << "Wednesday and Saturday";
}

// Bad input costs as little as possible: a null entry is skipped and its neighbour kept, and a
// wrong type gives an empty list and no exception. A count of 2.9 is cut to 2, not rounded.
TEST_F(StatisticManagerTest, StoredDaysAreReadTolerantly) {
    struct Case {
        const char* name;
        json stored;
        std::vector<int> wins;
    };
    const Case cases[] = {
        {"nulls skipped", {{"pastDaysData", json::array({nullptr, {{"winCount", 2}}})}}, {2}},
        {"not a list", {{"pastDaysData", 3}}, {}},
        {"not an object", json::array(), {}},
        {"a real count", {{"pastDaysData", json::array({{{"winCount", 2.9}}})}}, {2}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto read = project::managers::statistic::data::StatisticSavableData::fromObject(c.stored);
        std::vector<int> wins;
        for (const auto& d : read->pastDaysData)
            wins.push_back(d.winCount);
        EXPECT_EQ(wins, c.wins);
    }
    // A day without a date is dated now, so it is today's.
    auto day = OneDayData::fromObject({{"looseCount", 4}});
    EXPECT_EQ(day.date, clock->nowMs());
    EXPECT_EQ(day.looseCount, 4);
    // A stored date wins over the clock, to the millisecond.
    EXPECT_EQ(OneDayData::fromObject({{"date", platform::store::makeDate(77)}}).date, 77);
}

TEST_F(StatisticManagerTest, AClearedStoreIsReadAgainNotOverwritten) {
    auto m = over({{-3, 5}, {-2, 6}, {-1, 7}});
    ASSERT_EQ(m->getSavedDaysCount(), 3);
    // The manager is still alive while the store is cleared, so it must not go on using the three
    // days it showed before.
    data->clear(true);
    EXPECT_EQ(m->getSavedDaysCount(true), 0);
    // The first save after the clearing is the risky moment: a manager with old days in hand would
    // write them back, and there would be four.
    m->onCommonLevelWon();
    EXPECT_EQ(stored()["statisticData"]["pastDaysData"].size(), 1u) << "the old days stay cleared";
}

}  // namespace
