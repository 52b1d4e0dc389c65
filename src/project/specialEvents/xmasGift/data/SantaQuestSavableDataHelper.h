#pragma once
// Making and reading back the gift quest's saved record.
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "project/specialEvents/xmasGift/data/SantaQuestSavableData.h"

namespace project::specialEvents::xmasGift::data {

class SantaQuestSavableDataHelper {
public:
    SantaQuestSavableDataHelper() = delete;

    static constexpr int SLOT_COUNT = 3;
    // A stored list longer than this is read from its first entries; texts are cut.
    static constexpr std::size_t MAX_SLOTS = 16;
    static constexpr std::size_t MAX_TEXT = 256;

    // A fresh record: flags false, no board row, no level played, no keys or scores, three
    // fresh level slots and three fresh chest slots.
    static std::shared_ptr<SantaQuestSavableData> DefineDefaultData();
    // The record rebuilt from the stored map, every missing or null value (and every value of
    // the wrong kind) taking its default.
    static std::shared_ptr<SantaQuestSavableData> Parse(const nlohmann::json& shared);
    static std::vector<EventLevelData> ClearEventLevelsData();
    static std::vector<EventChestData> ClearEventChestsData();
    // The text cut to at most MAX_TEXT bytes at a character boundary (a cut inside a UTF-8
    // sequence would make the record unwritable).
    static std::string cutText(std::string text);
    // The default when value is missing (discarded) or null, else value.
    static const nlohmann::json& safeSetShared(const nlohmann::json& value,
                                               const nlohmann::json& defaultValue);
};

}  // namespace project::specialEvents::xmasGift::data
