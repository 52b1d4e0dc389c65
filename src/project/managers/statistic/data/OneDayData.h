#pragma once
// One calendar day of level results: normal and event levels won and lost. Only the local
// calendar day of `date` matters.
#include <cstdint>

#include <nlohmann/json.hpp>

namespace project::managers::statistic::data {

class OneDayData {
public:
    // A day dated now (the device clock).
    OneDayData();
    explicit OneDayData(std::int64_t dateMs) : date(dateMs) {}

    std::int64_t date;  // milliseconds since the epoch
    std::int32_t winCount = 0;
    std::int32_t looseCount = 0;
    std::int32_t winCountEvents = 0;
    std::int32_t looseCountEvents = 0;

    // Wider than the counters: two stored counters near the int limit must not overflow.
    std::int64_t totalWinCount() const { return std::int64_t{winCount} + winCountEvents; }
    std::int64_t totalLooseCount() const { return std::int64_t{looseCount} + looseCountEvents; }

    // Each key present is taken (a date as the store's date value or as milliseconds); a key
    // that is missing, or a date that is neither, keeps the default, so a day without a
    // date is dated now.
    static OneDayData fromObject(const nlohmann::json& o);
    nlohmann::json toObject() const;
};

}  // namespace project::managers::statistic::data
