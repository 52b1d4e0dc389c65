#pragma once
// The overlay of the rewarded refill: the base's, with the shop's clock picture arriving larger.
#include <memory>

#include "project/location/menu/TimeEffect.h"

namespace project::location::menu {

class TimeRewardEffect : public TimeEffect {
public:
    using TimeEffect::TimeEffect;
    static std::shared_ptr<TimeRewardEffect> create(StarProgress::Column bar);

protected:
    void createTimeIcon() override;
};

}  // namespace project::location::menu
