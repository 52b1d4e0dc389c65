/*
 * Checks, reads and writes one iteration. A cloud row is meant to pass isObjectValidAsConfig
 * before fromObject, which itself tolerates missing keys and also reads the form that toObject
 * writes. Instants arrive in several shapes and are all brought to optional milliseconds by
 * readInstant, and runsAt then decides from them whether the iteration is current.
 */
#include "project/specialEvents/competition/config/CompetitionIterationConfig.h"

#include <cmath>

#include "orrinFramework/util/DynamicValue.h"
#include "orrinFramework/util/TimeUtils.h"
#include "platform/core/DateText.h"

namespace project::specialEvents::competition::config {

using orrinFramework::util::DynamicValue;
using orrinFramework::util::TimeUtils;

namespace {
// A prize list per league: six leagues are named; more entries than this is not a row.
constexpr std::size_t MAX_REWARDS = 64;

// A whole number may arrive as a float: 3.0 passes and 3.5 does not. The bound is 2^31, which
// keeps the magnitude of an accepted float within reach of the 32-bit fields.
bool isInteger(const nlohmann::json& v) {
    if (v.is_number_integer())
        return true;
    if (v.is_number_float()) {
        const double d = v.get<double>();
        return std::isfinite(d) && d == std::floor(d) && std::fabs(d) < 2147483648.0;
    }
    return false;
}

}  // namespace

bool CompetitionIterationConfig::isObjectValidAsConfig(const nlohmann::json& row) {
    if (!row.is_object())
        return false;
    for (const char* key : {"iosMinVersion", "androidMinVersion", "elementType", "eventId"})
        if (!isInteger(DynamicValue::get(row, key)))
            return false;
    if (DynamicValue::toInt64(DynamicValue::get(row, "eventId")) < 0)
        return false;
    // Only presence is tested. A text that is no date passes here and leaves its instant empty
    // later, so the row is kept but runsAt stays false for it.
    if (!DynamicValue::has(row, "endAt") || !DynamicValue::has(row, "startAt"))
        return false;
    const auto& reward = DynamicValue::get(row, "reward");
    if (!reward.is_array() || reward.empty() || reward.size() > MAX_REWARDS)
        return false;
    for (const auto& entry : reward)
        if (!CompetitionLeagueRewardConfig::isObjectValidAsConfig(entry))
            return false;
    return true;
}

// Each key is read on its own, and an absent one leaves the default. An empty object therefore has
// no start and can never run, whatever its default end is.
CompetitionIterationConfig CompetitionIterationConfig::fromObject(const nlohmann::json& o) {
    CompetitionIterationConfig out;
    if (!o.is_object())
        return out;
    auto has = [&o](const char* key) { return DynamicValue::has(o, key); };
    auto get = [&o](const char* key) -> const nlohmann::json& { return DynamicValue::get(o, key); };
    if (has("isOffline"))
        out.isOffline = DynamicValue::toBool(get("isOffline"));
    if (has("isEmpty"))
        out.isEmpty = DynamicValue::toBool(get("isEmpty"));
    if (has("iosMinVersion"))
        out.iosMinVersion = DynamicValue::toInt(get("iosMinVersion"));
    if (has("androidMinVersion"))
        out.androidMinVersion = DynamicValue::toInt(get("androidMinVersion"));
    if (has("elementType"))
        out.elementType = DynamicValue::toInt(get("elementType"));
    if (has("eventId"))
        out.eventId = DynamicValue::toInt(get("eventId"));
    // An end that is present but unreadable replaces DEFAULT_END_AT with none; only an absent key
    // keeps the default.
    if (has("endAt"))
        out.endAt = readInstant(get("endAt"));
    if (has("startAt"))
        out.startAt = readInstant(get("startAt"));
    // "reward" wins if both keys are there; "rewardConfig" is the name toObject writes.
    const auto& rewards = has("reward") ? get("reward") : get("rewardConfig");
    // The row check refuses a longer list outright, while this loop cuts it, which also bounds
    // objects that never went through that check.
    if (rewards.is_array())
        for (std::size_t i = 0; i < rewards.size() && i < MAX_REWARDS; ++i)
            out.rewardConfig.push_back(CompetitionLeagueRewardConfig::fromObject(rewards[i]));
    return out;
}

// The result is meant for fromObject and does not pass isObjectValidAsConfig, which asks for
// "reward" and not "rewardConfig". A missing instant is written as null.
nlohmann::json CompetitionIterationConfig::toObject() const {
    nlohmann::json rewards = nlohmann::json::array();
    for (const auto& r : rewardConfig)
        rewards.push_back(r.toObject());
    auto instant = [](const std::optional<std::int64_t>& v) {
        return v ? nlohmann::json(isoText(*v)) : nlohmann::json(nullptr);
    };
    return {{"isEmpty", isEmpty},
            {"isOffline", isOffline},
            {"iosMinVersion", iosMinVersion},
            {"androidMinVersion", androidMinVersion},
            {"eventId", eventId},
            {"endAt", instant(endAt)},
            {"startAt", instant(startAt)},
            {"elementType", elementType},
            {"rewardConfig", rewards}};
}

// With start 100 and end 200, 199 runs and 200 no longer does. A missing instant on either side
// gives false.
bool CompetitionIterationConfig::runsAt(std::int64_t now) const {
    return startAt && endAt && *startAt <= now && now < *endAt;
}

std::string CompetitionIterationConfig::isoText(std::int64_t ms) {
    return platform::core::DateText::utcIso(ms);
}

// The shape of the value picks the parser. Infinite or NaN numbers are turned away before the
// integer conversion, and null, booleans and arrays fall through to none.
std::optional<std::int64_t> CompetitionIterationConfig::readInstant(const nlohmann::json& v) {
    if (v.is_object())
        return TimeUtils::parseObjectToDate(v);
    if (v.is_string())
        return TimeUtils::ParseDateStringToDate(v.get<std::string>());
    if (v.is_number() && std::isfinite(v.get<double>()))
        return DynamicValue::toInt64(v);
    return std::nullopt;
}

}  // namespace project::specialEvents::competition::config
