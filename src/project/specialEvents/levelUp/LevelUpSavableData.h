#pragma once
// The level-up event's saved record (key "levelUp"): the adopted configuration and the event's
// state, both unset in a fresh record and kept as their stored values.
#include <memory>

#include <nlohmann/json.hpp>

namespace project::specialEvents::levelUp {

class LevelUpSavableData {
public:
    // Unset (discarded) until the event stores them.
    nlohmann::json config = nlohmann::json(nlohmann::json::value_t::discarded);
    nlohmann::json data = nlohmann::json(nlohmann::json::value_t::discarded);

    bool hasConfig() const { return !config.is_discarded(); }
    bool hasData() const { return !data.is_discarded(); }

    // Copies each of the two keys that the map has.
    static std::shared_ptr<LevelUpSavableData> fromObject(const nlohmann::json& map) {
        auto out = std::make_shared<LevelUpSavableData>();
        if (!map.is_object())
            return out;
        if (auto it = map.find("config"); it != map.end())
            out->config = *it;
        if (auto it = map.find("data"); it != map.end())
            out->data = *it;
        return out;
    }
    // The set fields only.
    nlohmann::json toObject() const {
        auto out = nlohmann::json::object();
        if (hasConfig())
            out["config"] = config;
        if (hasData())
            out["data"] = data;
        return out;
    }
};

}  // namespace project::specialEvents::levelUp
