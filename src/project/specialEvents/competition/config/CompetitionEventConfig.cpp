/*
 * Reads the settings from JSON and writes them back under the same keys, so a saved copy goes
 * through the same reader. A missing part switches the competition off instead of raising an
 * error.
 */
#include "project/specialEvents/competition/config/CompetitionEventConfig.h"

#include "orrinFramework/util/DynamicValue.h"

namespace project::specialEvents::competition::config {

using orrinFramework::util::DynamicValue;

namespace {
// More leagues than this is not a settings object (six are named).
constexpr std::size_t MAX_LEAGUES = 64;
}  // namespace

CompetitionEventConfig CompetitionEventConfig::fromObject(const nlohmann::json& o) {
    CompetitionEventConfig out;
    if (!o.is_object())
        return out;
    if (DynamicValue::has(o, "enabled"))
        out.enabled = DynamicValue::toBool(DynamicValue::get(o, "enabled"));
    // Must follow the read of "enabled", because a missing level overrides it: {"enabled": true}
    // alone ends up off.
    if (DynamicValue::has(o, "maxDoneLevel"))
        out.maxDoneLevel = DynamicValue::toInt(DynamicValue::get(o, "maxDoneLevel"));
    else
        out.enabled = false;
    const auto& leagues = DynamicValue::get(o, "leagues");
    if (leagues.is_array() && !leagues.empty() && leagues.size() <= MAX_LEAGUES) {
        for (const auto& row : leagues)
            out.leagues.push_back(CompetitionLeagueConfig::fromObject(row));
    } else {
        // A list that is too long is not cut: 65 entries leave no leagues at all and the settings
        // off.
        out.enabled = false;
    }
    return out;
}

nlohmann::json CompetitionEventConfig::toObject() const {
    nlohmann::json rows = nlohmann::json::array();
    for (const auto& l : leagues)
        rows.push_back(l.toObject());
    return {{"enabled", enabled}, {"maxDoneLevel", maxDoneLevel}, {"leagues", rows}};
}

// The first row wins if a league is repeated. The pointer leads into the leagues vector, so it
// must not outlive this object or a change to that vector.
const CompetitionLeagueConfig* CompetitionEventConfig::leagueRow(std::int32_t league) const {
    for (const auto& l : leagues)
        if (l.league == league)
            return &l;
    return nullptr;
}

}  // namespace project::specialEvents::competition::config
