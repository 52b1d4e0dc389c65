/*
 * Chooses an atlas region name by exact, case-sensitive comparison; FlyingBonus2 still checks that
 * the atlas has it.
 */
#include "project/dialog/bonusAnimator/BoosterImageMap.h"

namespace project::dialog::bonusAnimator {

std::string BoosterImageMap::getImage(std::string_view name) {
    if (name == "hammer")
        return "hammerStrike";
    if (name == "bomb2")
        return "bomb2";
    if (name == "bomb3")
        return "bomb3";
    if (name == "time")
        return "shop_time_icon";
    // Also the path of "bomb1" itself.
    return "bomb1";
}

}  // namespace project::dialog::bonusAnimator
