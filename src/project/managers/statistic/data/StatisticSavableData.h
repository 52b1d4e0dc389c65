#pragma once
// The play statistics' saved days (save-store key "statisticData"), oldest first, as an object
// whose "pastDaysData" lists one object per day.
#include <cstddef>
#include <memory>
#include <vector>

#include <nlohmann/json.hpp>

#include "project/managers/statistic/data/OneDayData.h"

namespace project::managers::statistic::data {

class StatisticSavableData {
public:
    // More than this many stored days are bad input: only the newest are read.
    static constexpr std::size_t MAX_READ_DAYS = 64;

    std::vector<OneDayData> pastDaysData;

    // Reads "pastDaysData" when it is a list, skipping null entries; anything else gives no days.
    static std::shared_ptr<StatisticSavableData> fromObject(const nlohmann::json& map);
    nlohmann::json toObject() const;
};

}  // namespace project::managers::statistic::data
