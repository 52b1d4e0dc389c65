#pragma once
// The rewarded-ads manager: one rewarded video from the player's tap to the reward. It hides the
// game behind the game blocker, shows the ad through the publisher utility (an interstitial
// stands in when no video is ready), pauses the application while the ad plays, counts and
// reports a completed view, and answers a failure, an unfinished view or a missing network
// with a message window. It also keeps the daily limit of pre-defeat views and the share of
// the countdown such a view gives back.
//
// Both values start at the game's defaults, not at "nothing yet": a countdown refill asked for
// before any remote reply must never read a share that is not a number. The pre-defeat offer
// waits for the first remote configuration all the same (isConfigTaken).
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "orrinFramework/util/EventSender.h"
#include "project/abstract/Controller.h"
#include "project/config/GamePlayConfig.h"

namespace project::dialog {
class Dialog;
}

namespace project::managers::rewardedAds {

class RewardedAdsManager : public abstract::Controller {
public:
    static constexpr const char* Ad_Placement_PreDefeat = "pre_defeat_dialog";
    static constexpr const char* Ad_Placement_Cheats = "cheats";
    static constexpr const char* FAILED_TITLE = "account_deletion_information_title";
    static constexpr const char* FAILED_TEXT = "not_got_reward_desc";

    // Resets the day's count when the day changed, and takes a remote configuration that
    // arrived before the manager existed.
    RewardedAdsManager();

    std::int32_t rvAttemptsPreDefeat = config::GamePlayConfig::DEFAULT_RV_ATTEMPTS_PRE_DEFEAT;
    double rwRecastPercent = config::GamePlayConfig::DEFAULT_RV_RECAST_PERCENT;

    // When Main::REMOTE_CONFIG holds a section: rwRecastPercent and rvAttemptsPreDefeat from it,
    // a key that is missing, null or not a usable number giving the default. Without a section
    // nothing changes.
    void setExternalConfig();

    // The pre-defeat offer's free button shows only when all hold: a rewarded video is
    // available, the day's views are below rvAttemptsPreDefeat, maxDoneLevel is at least
    // REWARD_ADS_FROM_LEVEL and the remote values have been taken.
    bool isAvailablePreDefeatRewardedAds() const;
    static bool isAdAvailable();
    // Sets the day's pre-defeat count to 0 (and writes the store) when today is not the
    // calendar day of the last counted view.
    static void refreshRVAttempts();

    // One attempt: adsWatchedEvent after a completed view was counted; otherwise a message
    // window, then adsWatchFailedEvent, and adsInfoDialogRemoved when the window goes.
    void tryToShowRewardedAd(const std::string& placement);

    // Set once setExternalConfig has run (also without a section: the defaults then hold).
    bool isConfigTaken = false;
    const std::string& currentPlacement() const { return _currentPlacement; }
    const std::shared_ptr<dialog::Dialog>& infoDialog() const { return _infoDialog; }

    const std::shared_ptr<orrinFramework::util::EventSender> adsWatchedEvent =
        orrinFramework::util::EventSender::create(this);
    const std::shared_ptr<orrinFramework::util::EventSender> adsWatchFailedEvent =
        orrinFramework::util::EventSender::create(this);
    const std::shared_ptr<orrinFramework::util::EventSender> adsInfoDialogRemoved =
        orrinFramework::util::EventSender::create(this);
    // Never raised; the pre-defeat dialog listens to it.
    const std::shared_ptr<orrinFramework::util::EventSender> adsNotActiveEvent =
        orrinFramework::util::EventSender::create(this);

private:
    void release();
    void onCompleted();
    void onNotRewarded();
    void onNoNetwork();
    void showMessage(std::shared_ptr<dialog::Dialog> message);

    std::string _currentPlacement;
    std::shared_ptr<dialog::Dialog> _infoDialog;
};

}  // namespace project::managers::rewardedAds
