#include "project/data/rateUs/RateUsData.h"

#include "orrinFramework/util/DynamicValue.h"

namespace project::data::rateUs {

std::shared_ptr<RateUsData> RateUsData::fromJSON(const nlohmann::json& map) {
    if (!map.is_object())
        return nullptr;
    auto state = map.find("state");
    auto level = map.find("lastShowAtLevel");
    if (state == map.end() || !state->is_string() || level == map.end() || !level->is_number())
        return nullptr;
    auto out = std::make_shared<RateUsData>();
    out->state = state->get<std::string>();
    out->lastShowAtLevel = orrinFramework::util::DynamicValue::toInt(*level);
    return out;
}

nlohmann::json RateUsData::toJSON() const {
    return {{"state", state}, {"lastShowAtLevel", lastShowAtLevel}};
}

}  // namespace project::data::rateUs
