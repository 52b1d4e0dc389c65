/*
 * Chooses where a flying booster lands: a name listed in COLUMN keeps the base class's target, and
 * any other gets a point at y 0, so it still has somewhere to fly.
 */
#include "project/specialEvents/competition/CompetitionBonusAnimator.h"

#include <algorithm>

#include "Main.h"
#include "RandomUtil.h"

namespace project::specialEvents::competition {

std::shared_ptr<CompetitionBonusAnimator> CompetitionBonusAnimator::create(
    std::shared_ptr<platform::display::Sprite> parentContent,
    std::shared_ptr<platform::display::Sprite> parentPanel) {
    auto animator = std::make_shared<CompetitionBonusAnimator>(std::move(parentContent),
                                                               std::move(parentPanel));
    return animator;
}

std::optional<platform::display::Point> CompetitionBonusAnimator::getEndPoint(
    const std::string& name) {
    if (std::find(COLUMN.begin(), COLUMN.end(), name) != COLUMN.end())
        return BonusAnimator::getEndPoint(name);
    // Drawn anew at each call, so two boosters of the same name can land apart.
    return platform::display::Point{
        static_cast<double>(RandomUtil::generateRandom(0, static_cast<int>(Main::stageWidth))), 0};
}

}  // namespace project::specialEvents::competition
