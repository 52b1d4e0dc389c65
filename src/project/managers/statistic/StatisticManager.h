#pragma once
// Levels won and lost on each calendar day, kept for the last DAYS_TO_STORE days on which
// anything was counted (in the order they were recorded, not by date: a clock set back appends
// a day after later ones). Built once after the server clock; the level-up event reads the
// average of daily wins.
//
// The days are read from the save store's "statisticData" when the manager is built, and again
// after a clear of the store, so a cleared record is never written back from memory.
#include <cstdint>
#include <vector>

#include "project/abstract/Controller.h"
#include "project/managers/statistic/data/OneDayData.h"

namespace project::managers::statistic {

class StatisticManager : public abstract::Controller {
public:
    static constexpr std::size_t DAYS_TO_STORE = 4;

    StatisticManager();

    // One more for today's counter, then saved.
    void onCommonLevelWon();
    void onCommonLevelFail();
    void onEventLevelWon();
    void onEventLevelFail();

    // The mean of the total wins of the newest daysLimit days held (today's only when asked),
    // rounded to the nearest integer with halves up; 0 when no day is counted.
    double getAveragePassedLevelsCount(bool includeCurrentDay = false, int daysLimit = 3);
    // The days held; today's only when asked.
    int getSavedDaysCount(bool includeCurrentDay = false);
    // The days held, oldest first.
    const std::vector<data::OneDayData>& pastDaysData();

private:
    void readRecord();
    void followStore();
    data::OneDayData& today();
    void save();

    std::vector<data::OneDayData> _days;
    std::uint32_t _readAtClear = 0;
};

}  // namespace project::managers::statistic
