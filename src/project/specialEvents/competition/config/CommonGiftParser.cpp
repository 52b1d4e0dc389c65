/*
 * Converts booster counts from a configuration object into gifts, then assigns each gift a start
 * position by its place in the list.
 */
#include "project/specialEvents/competition/config/CommonGiftParser.h"

#include "orrinFramework/util/DynamicValue.h"
#include "project/dialog/bonusAnimator/BonusAnimator.h"

namespace project::specialEvents::competition::config {

using orrinFramework::util::DynamicValue;

std::vector<project::data::GiftBoosterData> CommonGiftParser::parseGiftFromConfig(
    const nlohmann::json& giftConf) {
    std::vector<project::data::GiftBoosterData> gifts;
    if (!giftConf.is_object())
        return gifts;
    // The order of these names decides which gift takes which slot.
    for (const char* name : {"bomb1", "bomb2", "bomb3", "hammer", "time"}) {
        if (!DynamicValue::has(giftConf, name))
            continue;
        const std::int32_t count = DynamicValue::toInt(DynamicValue::get(giftConf, name));
        if (count > 0)
            gifts.emplace_back(name, count);
    }
    const auto& layouts = dialog::bonusAnimator::BonusAnimator::REWARD_ELEMENTS_POSITIONS;
    // Layout n - 1 serves n gifts: {"bomb1": 2, "hammer": 0, "time": 1} yields two gifts, placed
    // in slots 0 and 1 of layouts[1]. With more gifts than layouts, no position is set here.
    if (!gifts.empty() && gifts.size() <= layouts.size()) {
        const auto& row = layouts[gifts.size() - 1];
        for (std::size_t i = 0; i < gifts.size() && i < row.size(); ++i) {
            gifts[i].startPosX = row[i].x;
            gifts[i].startPosY = row[i].y;
        }
    }
    return gifts;
}

}  // namespace project::specialEvents::competition::config
