#pragma once
// The play statistics' saved days (key "statisticData"): oldest first. Each day is kept as its
// stored map (keys "date", "winCount", "looseCount", "winCountEvents", "looseCountEvents") until
// the statistics manager brings its day record.
#include <memory>
#include <vector>

#include <nlohmann/json.hpp>

namespace project::managers::statistic::data {

class StatisticSavableData {
public:
    std::vector<nlohmann::json> pastDaysData;

    // Reads "pastDaysData" when it is a list, skipping null entries; anything else gives no days.
    static std::shared_ptr<StatisticSavableData> fromObject(const nlohmann::json& map) {
        auto out = std::make_shared<StatisticSavableData>();
        if (!map.is_object())
            return out;
        auto it = map.find("pastDaysData");
        if (it == map.end() || !it->is_array())
            return out;
        for (const auto& day : *it)
            if (!day.is_null())
                out->pastDaysData.push_back(day);
        return out;
    }
    nlohmann::json toObject() const { return {{"pastDaysData", nlohmann::json(pastDaysData)}}; }
};

}  // namespace project::managers::statistic::data
