#pragma once
// Reads a gift object ({"bomb1": n, "bomb2": n, "bomb3": n, "hammer": n, "time": n}) into booster
// gifts, laid out for the booster reward animation. Shared by the competition's prizes and the
// level-up event's gift sets.
#include <vector>

#include <nlohmann/json.hpp>

#include "project/data/GiftBoosterData.h"

namespace project::specialEvents::competition::config {

class CommonGiftParser {
public:
    CommonGiftParser() = delete;
    // One gift per booster with a count above 0, in the order bomb1, bomb2, bomb3, hammer, time,
    // each at its slot of the reward layout for that many gifts. Empty for anything else.
    static std::vector<project::data::GiftBoosterData> parseGiftFromConfig(
        const nlohmann::json& giftConf);
};

}  // namespace project::specialEvents::competition::config
