/*
 * Converts the rate-us record to and from its stored JSON map; toJSON writes the same two keys
 * that fromJSON requires, so a written map can be read back.
 */
#include "project/data/rateUs/RateUsData.h"

#include "orrinFramework/util/DynamicValue.h"
#include "zentrope/mold/Require.h"

namespace project::data::rateUs {

std::shared_ptr<RateUsData> RateUsData::fromJSON(const nlohmann::json& map) {
    const auto& state = zentrope::mold::require(map, "state");
    const auto& level = zentrope::mold::require(map, "lastShowAtLevel");
    auto out = std::make_shared<RateUsData>();
    // Text is taken directly; a number, for instance, goes through toText.
    out->state = state.is_string() ? state.get<std::string>()
                                   : orrinFramework::util::DynamicValue::toText(state);
    out->lastShowAtLevel = orrinFramework::util::DynamicValue::toInt(level);
    return out;
}

nlohmann::json RateUsData::toJSON() const {
    return {{"state", state}, {"lastShowAtLevel", lastShowAtLevel}};
}

}  // namespace project::data::rateUs
