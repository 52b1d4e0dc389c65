/*
 * Builds the reward variant of the refill overlay outside the constructor, so that build() runs on
 * an object a shared_ptr already owns.
 */
#include "project/location/menu/TimeRewardEffect.h"

namespace project::location::menu {

std::shared_ptr<TimeRewardEffect> TimeRewardEffect::create(StarProgress::Column bar) {
    auto effect = std::make_shared<TimeRewardEffect>(bar);
    effect->build();
    return effect;
}

void TimeRewardEffect::createTimeIcon() { arrive("shop_time_icon1", 1.8, 2.8); }

}  // namespace project::location::menu
