#pragma once
// The level-up event's saved record (save-store key "levelUp"): the adopted remote settings,
// kept exactly as received so that a later build parses them afresh, and the event's state.
// Both are null until the event's manager first stores them.
#include <memory>

#include <nlohmann/json.hpp>

#include "project/specialEvents/levelUp/LevelUpData.h"

namespace project::specialEvents::levelUp {

class LevelUpSavableData {
public:
    // The adopted "levelUp_config" object; null until one was adopted.
    nlohmann::json config = nullptr;
    // The state; null until the manager first saves.
    std::shared_ptr<LevelUpData> data;

    bool hasConfig() const { return config.is_object(); }
    bool hasData() const { return data != nullptr; }

    // Copies "config" when it is an object within the settings' limits and reads "data" when it
    // is an object; anything else leaves the member null. Never throws.
    static std::shared_ptr<LevelUpSavableData> fromObject(const nlohmann::json& map);
    // {"config": ..., "data": ...}, null for an unset member.
    nlohmann::json toObject() const;
};

}  // namespace project::specialEvents::levelUp
