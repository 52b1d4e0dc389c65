/*
 * Reads the level-up record from saved JSON and writes it back, judging settings and state
 * separately, so that a bad one does not cost the other.
 */
#include "project/specialEvents/levelUp/LevelUpSavableData.h"

#include "project/specialEvents/levelUp/LevelUpConfig.h"

namespace project::specialEvents::levelUp {

using nlohmann::json;

std::shared_ptr<LevelUpSavableData> LevelUpSavableData::fromObject(const json& map) {
    auto out = std::make_shared<LevelUpSavableData>();
    if (!map.is_object())
        return out;
    // Settings outside the limits are left out here, so hasConfig() is then false and toObject()
    // writes null in their place.
    if (const auto it = map.find("config"); it != map.end() && it->is_object() &&
                                            LevelUpConfig::isWithinLimits(*it))
        out->config = *it;
    if (const auto it = map.find("data"); it != map.end() && it->is_object())
        out->data = LevelUpData::parseFromObject(*it);
    return out;
}

json LevelUpSavableData::toObject() const {
    return {{"config", hasConfig() ? config : json(nullptr)},
            {"data", data ? data->toObject() : json(nullptr)}};
}

}  // namespace project::specialEvents::levelUp
