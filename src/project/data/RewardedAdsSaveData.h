#pragma once
// The rewarded-video counters, saved whole under the save-record key "rewardedAdsData".
#include <cstdint>
#include <memory>

#include <nlohmann/json.hpp>

namespace project::data {

class RewardedAdsSaveData {
public:
    // "Long ago": 2010 milliseconds after the epoch.
    static constexpr std::int64_t LONG_AGO_MS = 2010;

    // The day of the last completed pre-defeat rewarded view (a date, milliseconds).
    std::int64_t lastWatchRewardedAdDate1 = LONG_AGO_MS;
    // Pre-defeat views completed on that day.
    std::int32_t rvPreDefeatCount = 0;
    // Completed views of any placement, all time.
    std::int32_t rvTotalCount = 0;

    // Takes each of the three fields that the map holds in a usable form; the fresh values for
    // the others (a value of the wrong kind counts as absent, so a damaged record still reads).
    static std::shared_ptr<RewardedAdsSaveData> fromObject(const nlohmann::json& map);
    // The stored form: the date as a store date.
    nlohmann::json toObject() const;
};

}  // namespace project::data
