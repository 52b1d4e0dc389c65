#pragma once
// The reward animation of the competition's prize: boosters of the column fly to their icons;
// any other booster flies to a random point on the screen's top edge.
#include <optional>
#include <string>

#include "project/dialog/bonusAnimator/BonusAnimator.h"

namespace project::specialEvents::competition {

class CompetitionBonusAnimator : public dialog::bonusAnimator::BonusAnimator {
public:
    using BonusAnimator::BonusAnimator;
    static std::shared_ptr<CompetitionBonusAnimator> create(
        std::shared_ptr<platform::display::Sprite> parentContent,
        std::shared_ptr<platform::display::Sprite> parentPanel);

protected:
    std::optional<platform::display::Point> getEndPoint(const std::string& name) override;
};

}  // namespace project::specialEvents::competition
