/*
 * Converts the rewarded-video counters to and from JSON. Reading starts from a fresh record and
 * replaces only the fields with usable values, so a partial map still yields a complete record.
 */
#include "project/data/RewardedAdsSaveData.h"

#include "orrinFramework/util/DynamicValue.h"
#include "platform/store/Date.h"

namespace project::data {

using orrinFramework::util::DynamicValue;

std::shared_ptr<RewardedAdsSaveData> RewardedAdsSaveData::fromObject(const nlohmann::json& map) {
    auto out = std::make_shared<RewardedAdsSaveData>();
    // A null or non-object value returns the defaults, not a null pointer.
    if (!map.is_object())
        return out;
    const auto& date = DynamicValue::get(map, "lastWatchRewardedAdDate1");
    // The stored date form is tried first, then a plain number taken as milliseconds.
    if (auto ms = platform::store::dateMs(date))
        out->lastWatchRewardedAdDate1 = *ms;
    else if (date.is_number())
        out->lastWatchRewardedAdDate1 = DynamicValue::toInt64(date);
    const auto& preDefeat = DynamicValue::get(map, "rvPreDefeatCount");
    if (preDefeat.is_number())
        out->rvPreDefeatCount = DynamicValue::toInt(preDefeat);
    const auto& total = DynamicValue::get(map, "rvTotalCount");
    if (total.is_number())
        out->rvTotalCount = DynamicValue::toInt(total);
    return out;
}

nlohmann::json RewardedAdsSaveData::toObject() const {
    // These keys must match the ones fromObject reads, or the values fall back to defaults.
    return {{"lastWatchRewardedAdDate1", platform::store::makeDate(lastWatchRewardedAdDate1)},
            {"rvPreDefeatCount", rvPreDefeatCount},
            {"rvTotalCount", rvTotalCount}};
}

}  // namespace project::data
