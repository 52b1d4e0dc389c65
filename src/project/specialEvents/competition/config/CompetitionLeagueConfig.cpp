/*
 * Converts one league row between JSON and four integers, using the same keys in both directions
 * so that a written row can be read back.
 */
#include "project/specialEvents/competition/config/CompetitionLeagueConfig.h"

#include "orrinFramework/util/DynamicValue.h"

namespace project::specialEvents::competition::config {

using orrinFramework::util::DynamicValue;

CompetitionLeagueConfig CompetitionLeagueConfig::fromObject(const nlohmann::json& o) {
    CompetitionLeagueConfig out;
    if (!o.is_object())
        return out;
    // Writes the field only if the key is there, so {"league": 2} gives league 2 and leaves the
    // group size and both places at 0.
    auto take = [&o](const char* key, std::int32_t& field) {
        if (DynamicValue::has(o, key))
            field = DynamicValue::toInt(DynamicValue::get(o, key));
    };
    take("league", out.league);
    take("groupMaxCount", out.groupMaxCount);
    take("downgradePlace", out.downgradePlace);
    take("upgradePlace", out.upgradePlace);
    return out;
}

nlohmann::json CompetitionLeagueConfig::toObject() const {
    return {{"league", league},
            {"groupMaxCount", groupMaxCount},
            {"downgradePlace", downgradePlace},
            {"upgradePlace", upgradePlace}};
}

}  // namespace project::specialEvents::competition::config
