/*
 * Turns a booster name into a read and a set on the one matching AppData counter; the result tells
 * the caller whether the name was known, which FlyingBonus2 uses to decide on writing the store.
 */
#include "project/dialog/bonusAnimator/BoosterCredit.h"

#include "project/data/AppData.h"

namespace project::dialog::bonusAnimator {

bool BoosterCredit::add(data::AppData& data, std::string_view name, std::int32_t count) {
    if (name == "hammer")
        data.setHammerCount(data.hammerCount() + count);
    else if (name == "bomb1")
        data.setBomb1Count(data.bomb1Count() + count);
    else if (name == "bomb2")
        data.setBomb2Count(data.bomb2Count() + count);
    else if (name == "bomb3")
        data.setBomb3Count(data.bomb3Count() + count);
    else if (name == "time")
        data.setTimeCount(data.timeCount() + count);
    else
        return false;
    return true;
}

}  // namespace project::dialog::bonusAnimator
