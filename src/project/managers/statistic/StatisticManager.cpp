/*
 * Counts won and lost levels per calendar day, with common and event levels apart, and averages
 * the wins of recent days. Each count takes the current day's entry from today, then save copies
 * the whole list into the store and writes it. The member list is the working copy, reloaded when
 * the store's clear counter has moved.
 */
#include "project/managers/statistic/StatisticManager.h"

#include <cmath>
#include <limits>

#include "orrinFramework/util/TimeUtils.h"
#include "platform/core/Clock.h"
#include "project/data/AppData.h"
#include "project/managers/statistic/data/StatisticSavableData.h"

namespace project::managers::statistic {

using orrinFramework::util::TimeUtils;

namespace {
bool isToday(const data::OneDayData& day) {
    return TimeUtils::isTheSameDays(day.date, platform::core::Clock::device().nowMs());
}
// A counter read from a damaged record may already stand at the limit: it stays there.
void countOne(std::int32_t& counter) {
    if (counter < std::numeric_limits<std::int32_t>::max())
        ++counter;
}
}  // namespace

StatisticManager::StatisticManager() {
    readRecord();
}

void StatisticManager::readRecord() {
    // Emptied first, so a store without a statistics record leaves no days from before the clear.
    _days.clear();
    const auto store = appData();
    if (!store)
        return;
    _readAtClear = store->clearCount;
    if (store->statisticData)
        _days = store->statisticData->pastDaysData;
}

void StatisticManager::followStore() {
    const auto store = appData();
    if (store && store->clearCount != _readAtClear)
        readRecord();
}

// The returned reference points into the vector and holds only until the list next changes, so
// callers use it at once.
data::OneDayData& StatisticManager::today() {
    followStore();
    for (auto& day : _days)
        if (isToday(day))
            return day;
    _days.emplace_back();
    // A stored record may hold more days than are kept: the oldest go at the next count.
    if (_days.size() > DAYS_TO_STORE)
        _days.erase(_days.begin(), _days.end() - DAYS_TO_STORE);
    return _days.back();
}

void StatisticManager::save() {
    const auto store = appData();
    if (!store)
        return;
    if (!store->statisticData)
        store->statisticData = std::make_shared<data::StatisticSavableData>();
    store->statisticData->pastDaysData = _days;
    store->write();
}

void StatisticManager::onCommonLevelWon() {
    countOne(today().winCount);
    save();
}

void StatisticManager::onCommonLevelFail() {
    countOne(today().looseCount);
    save();
}

void StatisticManager::onEventLevelWon() {
    countOne(today().winCountEvents);
    save();
}

void StatisticManager::onEventLevelFail() {
    countOne(today().looseCountEvents);
    save();
}

double StatisticManager::getAveragePassedLevelsCount(bool includeCurrentDay, int daysLimit) {
    followStore();
    int counted = 0;
    double sum = 0;
    // New days are appended at the end, so walking backwards takes the latest entries first.
    for (auto it = _days.rbegin(); it != _days.rend() && counted < daysLimit; ++it) {
        // A skipped current day does not use up daysLimit.
        if (!includeCurrentDay && isToday(*it))
            continue;
        sum += it->totalWinCount();
        ++counted;
    }
    // Rounds halves up: 3 and 4 wins average 3.5 and give 4, while 1, 1 and 2 give 1. No counted
    // day gives 0 instead of a division by zero.
    return counted == 0 ? 0.0 : std::floor(sum / counted + 0.5);
}

int StatisticManager::getSavedDaysCount(bool includeCurrentDay) {
    followStore();
    int n = 0;
    for (const auto& day : _days)
        n += includeCurrentDay || !isToday(day);
    return n;
}

const std::vector<data::OneDayData>& StatisticManager::pastDaysData() {
    followStore();
    return _days;
}

}  // namespace project::managers::statistic
