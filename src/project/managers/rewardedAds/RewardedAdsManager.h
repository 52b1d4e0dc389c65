#pragma once
// The rewarded-ads manager, as far as the remote configuration reaches it: the daily limit of
// pre-defeat rewarded views and the share of the countdown that such a view gives back. Showing
// the ads arrives with the platform-services subsystem.
//
// Both values start at the game's defaults, not at "nothing yet": a countdown refill asked for
// before any remote reply must never read a share that is not a number.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "orrinFramework/util/EventSender.h"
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

    // The pre-defeat offer's free button shows only when all hold: an ad is ready, the day's
    // views are below rvAttemptsPreDefeat, maxDoneLevel is at least REWARD_ADS_FROM_LEVEL and the
    // remote values have been taken.
    bool isAvailablePreDefeatRewardedAds() const;
    // Shows a rewarded ad of the placement: adsWatchedEvent when it paid out, else
    // adsWatchFailedEvent and the message "not_got_reward_desc", whose removal raises
    // adsInfoDialogRemoved. Until the ads subsystem brings the mediation, `showAd` (when set)
    // decides the outcome; without it no ad is ever ready and none pays out.
    void tryToShowRewardedAd(const std::string& placement);

    // Whether the mediation has an ad loaded (the ads subsystem sets it).
    bool isAdReady = false;
    // Set once setExternalConfig has run (also without a section: the defaults then hold).
    bool isConfigTaken = false;
    std::function<bool(const std::string& placement)> showAd;

    const std::shared_ptr<orrinFramework::util::EventSender> adsWatchedEvent =
        orrinFramework::util::EventSender::create(this);
    const std::shared_ptr<orrinFramework::util::EventSender> adsWatchFailedEvent =
        orrinFramework::util::EventSender::create(this);
    const std::shared_ptr<orrinFramework::util::EventSender> adsInfoDialogRemoved =
        orrinFramework::util::EventSender::create(this);
};

}  // namespace project::managers::rewardedAds
