#pragma once
// One booster gift: which booster and how many. The four positions are filled by whoever shows
// the gift (start: the slot in the reward row, design units from the panel centre; open: where
// the gift opens, in screen units).
#include <cstdint>
#include <string>
#include <utility>

namespace project::data {

struct GiftBoosterData {
    GiftBoosterData(std::string bonusName, std::int32_t count)
        : bonusName(std::move(bonusName)), count(count) {}

    // "bomb1", "bomb2", "bomb3", "hammer" or "time".
    std::string bonusName;
    std::int32_t count = 0;
    std::int32_t startPosX = 0;
    std::int32_t startPosY = 0;
    std::int32_t openBoosterPosX = 0;
    std::int32_t openBoosterPosY = 0;
};

}  // namespace project::data
