/*
 * Builds the saved competition record from JSON and back by handing each of its three parts to
 * that part's own reader and writer. A part whose key is absent keeps its default, so the progress
 * pointer is set after a load even when the input is empty or not an object.
 */
#include "project/specialEvents/competition/data/CompetitionSaveData.h"

#include "orrinFramework/util/DynamicValue.h"

namespace project::specialEvents::competition::data {

using orrinFramework::util::DynamicValue;

std::shared_ptr<CompetitionSaveData> CompetitionSaveData::fromObject(const nlohmann::json& map) {
    auto out = std::make_shared<CompetitionSaveData>();
    if (!map.is_object())
        return out;
    if (DynamicValue::has(map, "iterationConfig"))
        out->iterationConfig = config::CompetitionIterationConfig::fromObject(
            DynamicValue::get(map, "iterationConfig"));
    if (DynamicValue::has(map, "eventConfig"))
        out->eventConfig =
            config::CompetitionEventConfig::fromObject(DynamicValue::get(map, "eventConfig"));
    if (DynamicValue::has(map, "progressData"))
        out->progressData =
            CompetitionProgressData::fromObject(DynamicValue::get(map, "progressData"));
    return out;
}

nlohmann::json CompetitionSaveData::toObject() const {
    // A null progress pointer is written as a default record, so the "progressData" key is present
    // in the output either way.
    return {{"iterationConfig", iterationConfig.toObject()},
            {"eventConfig", eventConfig.toObject()},
            {"progressData",
             progressData ? progressData->toObject() : CompetitionProgressData().toObject()}};
}

}  // namespace project::specialEvents::competition::data
