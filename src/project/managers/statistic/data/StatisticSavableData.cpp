/*
 * Converts the list of saved days to and from its JSON form, handing each entry to OneDayData; a
 * read returns an object even for bad input, then with no days.
 */
#include "project/managers/statistic/data/StatisticSavableData.h"

namespace project::managers::statistic::data {

std::shared_ptr<StatisticSavableData> StatisticSavableData::fromObject(const nlohmann::json& map) {
    auto out = std::make_shared<StatisticSavableData>();
    if (!map.is_object())
        return out;
    const auto it = map.find("pastDaysData");
    if (it == map.end() || !it->is_array())
        return out;
    // With 70 stored entries first is 6, so entries 6 to 69 are read; comparing before subtracting
    // keeps the unsigned size from wrapping. Nulls in that range count towards the 64.
    const std::size_t first = it->size() > MAX_READ_DAYS ? it->size() - MAX_READ_DAYS : 0;
    for (std::size_t i = first; i < it->size(); ++i)
        if (!(*it)[i].is_null())
            out->pastDaysData.push_back(OneDayData::fromObject((*it)[i]));
    return out;
}

nlohmann::json StatisticSavableData::toObject() const {
    auto days = nlohmann::json::array();
    for (const auto& day : pastDaysData)
        days.push_back(day.toObject());
    return {{"pastDaysData", std::move(days)}};
}

}  // namespace project::managers::statistic::data
