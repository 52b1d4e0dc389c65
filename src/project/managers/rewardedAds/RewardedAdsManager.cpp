#include "project/managers/rewardedAds/RewardedAdsManager.h"

#include <cmath>

#include "Main.h"
#include "orrinFramework/util/DynamicValue.h"

namespace project::managers::rewardedAds {

using orrinFramework::util::DynamicValue;

void RewardedAdsManager::setExternalConfig() {
    const auto& section = Main::REMOTE_CONFIG;
    if (!section.is_object())
        return;
    const auto& percent = DynamicValue::get(section, "rwRecastPercent");
    double share = percent.is_number() ? DynamicValue::toNumber(percent) : std::nan("");
    rwRecastPercent =
        std::isfinite(share) ? share : config::GamePlayConfig::DEFAULT_RV_RECAST_PERCENT;
    const auto& attempts = DynamicValue::get(section, "rvAttemptsPreDefeat");
    rvAttemptsPreDefeat = attempts.is_number()
                              ? DynamicValue::toInt(attempts)
                              : config::GamePlayConfig::DEFAULT_RV_ATTEMPTS_PRE_DEFEAT;
}

}  // namespace project::managers::rewardedAds
