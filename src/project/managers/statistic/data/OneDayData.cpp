/*
 * Turns one day's counters into the JSON object kept in the save store and back. Reading starts
 * from a day dated now with zero counters and overwrites just what the object holds, so a partial
 * record still yields a whole day.
 */
#include "project/managers/statistic/data/OneDayData.h"

#include "orrinFramework/util/DynamicValue.h"
#include "platform/core/Clock.h"
#include "platform/store/Date.h"

namespace project::managers::statistic::data {

using orrinFramework::util::DynamicValue;

OneDayData::OneDayData() : date(platform::core::Clock::device().nowMs()) {}

OneDayData OneDayData::fromObject(const nlohmann::json& o) {
    OneDayData day;
    if (!o.is_object())
        return day;
    // The store's own date value is tried first, since toObject writes that form; a plain number
    // is taken as milliseconds.
    if (const auto it = o.find("date"); it != o.end()) {
        if (const auto ms = platform::store::dateMs(*it))
            day.date = *ms;
        else if (it->is_number())
            day.date = DynamicValue::toInt64(*it);
    }
    const auto count = [&o](const char* key, std::int32_t& field) {
        if (const auto it = o.find(key); it != o.end())
            field = DynamicValue::toInt(*it);
    };
    count("winCount", day.winCount);
    count("looseCount", day.looseCount);
    count("winCountEvents", day.winCountEvents);
    count("looseCountEvents", day.looseCountEvents);
    return day;
}

nlohmann::json OneDayData::toObject() const {
    return {{"date", platform::store::makeDate(date)},
            {"winCount", winCount},
            {"looseCount", looseCount},
            {"winCountEvents", winCountEvents},
            {"looseCountEvents", looseCountEvents}};
}

}  // namespace project::managers::statistic::data
