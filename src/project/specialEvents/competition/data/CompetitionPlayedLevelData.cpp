/*
 * Rebuilds a loss counter from the keys toObject writes. Each key is read on its own and an absent
 * one keeps its default: {"levelNum": 5} gives level 5, game mode -1 and no losses.
 */
#include "project/specialEvents/competition/data/CompetitionPlayedLevelData.h"

#include "orrinFramework/util/DynamicValue.h"

namespace project::specialEvents::competition::data {

using orrinFramework::util::DynamicValue;

CompetitionPlayedLevelData CompetitionPlayedLevelData::fromObject(const nlohmann::json& o) {
    CompetitionPlayedLevelData out;
    if (!o.is_object())
        return out;
    if (DynamicValue::has(o, "levelNum"))
        out.levelNum = DynamicValue::toInt(DynamicValue::get(o, "levelNum"));
    if (DynamicValue::has(o, "gameMode"))
        out.gameMode = DynamicValue::toInt(DynamicValue::get(o, "gameMode"));
    if (DynamicValue::has(o, "looseCount"))
        out.looseCount = DynamicValue::toInt(DynamicValue::get(o, "looseCount"));
    return out;
}

}  // namespace project::specialEvents::competition::data
