#include "project/managers/rewardedAds/RewardedAdsManager.h"

#include <cmath>

#include "Main.h"
#include "orrinFramework/util/DynamicValue.h"
#include "project/app/Application.h"
#include "project/data/AppData.h"
#include "project/data/RewardedAdsSaveData.h"
#include "project/dialog/InfoDialog.h"
#include "project/screen/Screen.h"
#include "project/screen/ScreenManager.h"

namespace project::managers::rewardedAds {

using orrinFramework::util::DynamicValue;

void RewardedAdsManager::setExternalConfig() {
    isConfigTaken = true;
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

bool RewardedAdsManager::isAvailablePreDefeatRewardedAds() const {
    const auto& data = appData();
    if (!data || !isConfigTaken || !isAdReady)
        return false;
    const int views = data->rewardedAdsData ? data->rewardedAdsData->rvPreDefeatCount : 0;
    return views < rvAttemptsPreDefeat &&
           data->maxDoneLevel() >= config::GamePlayConfig::REWARD_ADS_FROM_LEVEL;
}

void RewardedAdsManager::tryToShowRewardedAd(const std::string& placement) {
    if (showAd && showAd(placement)) {
        adsWatchedEvent->dispatch();
        return;
    }
    adsWatchFailedEvent->dispatch();
    auto message = dialog::Dialog::create<dialog::InfoDialog>("", "not_got_reward_desc");
    std::weak_ptr<Controller> self = weak_from_this();
    message->removeEvent->addListener([self] {
        if (auto manager = std::static_pointer_cast<RewardedAdsManager>(self.lock()))
            manager->adsInfoDialogRemoved->dispatch();
    });
    const auto& screens = app().screenManager;
    if (screens && screens->currentScreen)
        screens->currentScreen->addDialog(message);
    else
        adsInfoDialogRemoved->dispatch();
}

}  // namespace project::managers::rewardedAds
