#include "project/managers/statistic/StatisticManager.h"

#include <cmath>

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
}  // namespace

StatisticManager::StatisticManager() {
    readRecord();
}

void StatisticManager::readRecord() {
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

data::OneDayData& StatisticManager::today() {
    followStore();
    for (auto& day : _days)
        if (isToday(day))
            return day;
    _days.emplace_back();
    if (_days.size() > DAYS_TO_STORE)
        _days.erase(_days.begin());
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
    ++today().winCount;
    save();
}

void StatisticManager::onCommonLevelFail() {
    ++today().looseCount;
    save();
}

void StatisticManager::onEventLevelWon() {
    ++today().winCountEvents;
    save();
}

void StatisticManager::onEventLevelFail() {
    ++today().looseCountEvents;
    save();
}

double StatisticManager::getAveragePassedLevelsCount(bool includeCurrentDay, int daysLimit) {
    followStore();
    int counted = 0;
    double sum = 0;
    for (auto it = _days.rbegin(); it != _days.rend() && counted < daysLimit; ++it) {
        if (!includeCurrentDay && isToday(*it))
            continue;
        sum += it->totalWinCount();
        ++counted;
    }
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
