#pragma once
// The rewarded-ads manager, as far as the remote configuration reaches it: the daily limit of
// pre-defeat rewarded views and the share of the countdown that such a view gives back. Showing
// the ads arrives with the platform-services subsystem.
//
// Both values start at the game's defaults, not at "nothing yet": a countdown refill asked for
// before any remote reply must never read a share that is not a number.
#include <cstdint>

#include "project/abstract/Controller.h"
#include "project/config/GamePlayConfig.h"

namespace project::managers::rewardedAds {

class RewardedAdsManager : public abstract::Controller {
public:
    static constexpr const char* Ad_Placement_PreDefeat = "pre_defeat_dialog";
    static constexpr const char* Ad_Placement_Cheats = "cheats";

    std::int32_t rvAttemptsPreDefeat = config::GamePlayConfig::DEFAULT_RV_ATTEMPTS_PRE_DEFEAT;
    double rwRecastPercent = config::GamePlayConfig::DEFAULT_RV_RECAST_PERCENT;

    // When Main::REMOTE_CONFIG holds a section: rwRecastPercent and rvAttemptsPreDefeat from it,
    // a key that is missing, null or not a usable number giving the default. Without a section
    // nothing changes.
    void setExternalConfig();
};

}  // namespace project::managers::rewardedAds
