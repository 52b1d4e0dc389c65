#pragma once
// Today's counts of a statistics manager (all zero when nothing was counted today).
#include "orrinFramework/util/TimeUtils.h"
#include "platform/core/Clock.h"
#include "project/managers/statistic/StatisticManager.h"

namespace statistic_test {

inline project::managers::statistic::data::OneDayData today(
    project::managers::statistic::StatisticManager& manager) {
    const auto now = platform::core::Clock::device().nowMs();
    for (const auto& day : manager.pastDaysData())
        if (orrinFramework::util::TimeUtils::isTheSameDays(day.date, now))
            return day;
    return project::managers::statistic::data::OneDayData(now);
}

}  // namespace statistic_test
