#pragma once
// One iteration of the competition: a "CompetitionConfig" row of the cloud, or its saved copy
// (whose instants are kept as ISO 8601 texts in UTC).
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "project/specialEvents/competition/config/CompetitionLeagueRewardConfig.h"

namespace project::specialEvents::competition::config {

class CompetitionIterationConfig {
public:
    static constexpr std::int64_t DEFAULT_END_AT = 2010;

    bool isEmpty = true;    // holds no iteration (false once chosen as current)
    bool isOffline = true;  // not confirmed by the cloud since the start
    std::int32_t iosMinVersion = 0;
    std::int32_t androidMinVersion = 0;
    std::int32_t eventId = -1;
    // Instants in server time, milliseconds; none for a text that does not parse, which makes
    // the iteration never current.
    std::optional<std::int64_t> endAt = DEFAULT_END_AT;
    std::optional<std::int64_t> startAt;
    std::int32_t elementType = 0;
    std::vector<CompetitionLeagueRewardConfig> rewardConfig;

    // The rules a cloud row must meet, in the order iosMinVersion, androidMinVersion,
    // elementType, eventId (an integer of at least 0), endAt, startAt, a non-empty reward list
    // whose every entry is valid.
    static bool isObjectValidAsConfig(const nlohmann::json& row);
    // A cloud row (rewards under "reward") or a saved copy (under "rewardConfig"); the defaults
    // for anything but an object.
    static CompetitionIterationConfig fromObject(const nlohmann::json& o);
    nlohmann::json toObject() const;

    // start <= now < end.
    bool runsAt(std::int64_t now) const;

    // "2020-12-01T18:30:00.000Z".
    static std::string isoText(std::int64_t ms);
    // A date value ({"__type": "Date", "iso": ...}), a text holding an ISO instant, or a number of
    // milliseconds; none for anything else.
    static std::optional<std::int64_t> readInstant(const nlohmann::json& v);
};

}  // namespace project::specialEvents::competition::config
