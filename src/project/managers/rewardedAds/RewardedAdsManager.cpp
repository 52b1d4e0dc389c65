/*
 * Runs a rewarded-video attempt and answers whether the pre-defeat offer may be shown. An attempt
 * raises the blocker, checks the network and hands callbacks to the publisher utility; each ending
 * handled here calls release before its events go out. A completed view is counted in the store,
 * reported to the cloud and AppsFlyer, then announced, while the other endings share showMessage.
 * The offer depends on the remote limit, the stored daily count and the highest level done.
 */
#include "project/managers/rewardedAds/RewardedAdsManager.h"

#include <cmath>
#include <ctime>

#include "DIZeroroRezor.h"
#include "Main.h"
#include "orrinFramework/managers/DeactivationManager.h"
#include "orrinFramework/managers/DeviceNetworkManager.h"
#include "orrinFramework/util/DynamicValue.h"
#include "platform/core/Clock.h"
#include "project/app/Application.h"
#include "project/app/GameBlocker.h"
#include "project/cloud/ParseDB.h"
#include "project/data/AppData.h"
#include "project/data/RewardedAdsSaveData.h"
#include "project/dialog/InfoDialog.h"
#include "project/dialog/NoInternetDialog.h"
#include "project/screen/Screen.h"
#include "project/screen/ScreenManager.h"
#include "project/util/AppsFlyer.h"

namespace project::managers::rewardedAds {

using orrinFramework::util::DynamicValue;

namespace {
// Local year, month and day of a moment (ms since the epoch).
int localDay(std::int64_t ms) {
    const std::time_t t = static_cast<std::time_t>(ms / 1000);
    std::tm parts{};
    localtime_r(&t, &parts);
    // Packs the day into one comparable number: tm_year counts from 1900 and tm_mon from 0, so
    // 100, 2 and 7 give 20000307.
    return (parts.tm_year + 1900) * 10000 + (parts.tm_mon + 1) * 100 + parts.tm_mday;
}
}  // namespace

RewardedAdsManager::RewardedAdsManager() {
    refreshRVAttempts();
    // A configuration that came before the manager is taken now, not only with the next one.
    if (Main::REMOTE_CONFIG.is_object())
        setExternalConfig();
}

void RewardedAdsManager::setExternalConfig() {
    isConfigTaken = true;
    const auto& section = Main::REMOTE_CONFIG;
    if (!section.is_object())
        return;
    const auto& percent = DynamicValue::get(section, "rwRecastPercent");
    // NaN stands for a value that is not a number, so the single isfinite test sends missing,
    // non-numeric and infinite values to the default.
    double share = percent.is_number() ? DynamicValue::toNumber(percent) : std::nan("");
    rwRecastPercent =
        std::isfinite(share) ? share : config::GamePlayConfig::DEFAULT_RV_RECAST_PERCENT;
    const auto& attempts = DynamicValue::get(section, "rvAttemptsPreDefeat");
    rvAttemptsPreDefeat = attempts.is_number()
                              ? DynamicValue::toInt(attempts)
                              : config::GamePlayConfig::DEFAULT_RV_ATTEMPTS_PRE_DEFEAT;
}

bool RewardedAdsManager::isAdAvailable() {
    return DIZeroroRezor::isRewardedAdAvailable();
}

bool RewardedAdsManager::isAvailablePreDefeatRewardedAds() const {
    const auto& data = appData();
    if (!data || !isConfigTaken || !isAdAvailable())
        return false;
    const int views = data->rewardedAdsData ? data->rewardedAdsData->rvPreDefeatCount : 0;
    // With a limit of 3, counts 0 to 2 leave the offer open and 3 closes it; a limit of 0 closes
    // it from the start.
    return views < rvAttemptsPreDefeat &&
           data->maxDoneLevel() >= config::GamePlayConfig::REWARD_ADS_FROM_LEVEL;
}

void RewardedAdsManager::refreshRVAttempts() {
    const auto& data = app::Application::instance().data;
    if (!data)
        return;
    if (!data->rewardedAdsData)
        data->rewardedAdsData = std::make_shared<data::RewardedAdsSaveData>();
    auto& record = *data->rewardedAdsData;
    const std::int64_t now = platform::core::Clock::device().nowMs();
    // The days are tested for being different, not later, so a device clock set back to an earlier
    // day also resets the count.
    if (localDay(now) == localDay(record.lastWatchRewardedAdDate1))
        return;
    record.rvPreDefeatCount = 0;
    data->write();
}

void RewardedAdsManager::tryToShowRewardedAd(const std::string& placement) {
    // Kept in a member because the completion callback carries no arguments and onCompleted needs
    // the placement for its report.
    _currentPlacement = placement;
    if (const auto& blocker = app().gameBlocker)
        blocker->createBlock();
    if (!orrinFramework::managers::DeviceNetworkManager::instance().isReachable()) {
        onNoNetwork();
        return;
    }
    std::weak_ptr<Controller> weak = weak_from_this();
    // Wraps a member function as a callback. The manager is looked up only when the callback runs,
    // and the locked pointer keeps it alive until the step returns.
    auto with = [weak](void (RewardedAdsManager::*step)()) {
        return [weak, step] {
            if (auto self = std::static_pointer_cast<RewardedAdsManager>(weak.lock()))
                ((*self).*step)();
        };
    };
    // Two of the callbacks lead to onNotRewarded, so those endings look the same to the player.
    // The pausing callback captures nothing and finds the application itself, so it does not
    // depend on the manager.
    DIZeroroRezor::showRewardedAd(
        with(&RewardedAdsManager::onCompleted), with(&RewardedAdsManager::onNotRewarded),
        with(&RewardedAdsManager::onNotRewarded),
        [] {
            if (const auto& d = app::Application::instance().deactivateManager)
                d->deactivateByAds();
        },
        true);
}

void RewardedAdsManager::release() {
    if (const auto& blocker = app().gameBlocker)
        blocker->destroyBlock();
    // This also runs when the network check failed, where no ad had paused the application.
    if (const auto& d = app().deactivateManager)
        d->activateByAds();
}

void RewardedAdsManager::onCompleted() {
    // The blocker goes first, so listeners of the event below find the game unblocked.
    release();
    if (const auto& data = appData()) {
        if (!data->rewardedAdsData)
            data->rewardedAdsData = std::make_shared<data::RewardedAdsSaveData>();
        // Views from every placement add to this total; the daily pre-defeat count is not changed
        // here.
        data->rewardedAdsData->rvTotalCount += 1;
        data->write();
    }
    if (auto* db = app().parseDB)
        db->updatePlayer({{"totalAdsWatched", cloud::ParseDB::increment(1)}});
    util::AppsFlyer::logAdView("rewarded_ad", _currentPlacement);
    adsWatchedEvent->dispatch();
}

void RewardedAdsManager::onNotRewarded() {
    release();
    showMessage(dialog::Dialog::create<dialog::InfoDialog>(FAILED_TITLE, FAILED_TEXT));
}

void RewardedAdsManager::onNoNetwork() {
    release();
    showMessage(dialog::Dialog::create<dialog::NoInternetDialog>());
}

void RewardedAdsManager::showMessage(std::shared_ptr<dialog::Dialog> message) {
    const auto& screens = app().screenManager;
    if (screens && screens->currentScreen) {
        _infoDialog = message;
        std::weak_ptr<Controller> weak = weak_from_this();
        std::weak_ptr<dialog::Dialog> shown = message;
        // The listener holds the window weakly because the window owns the event: a strong pointer
        // would make it keep itself alive.
        message->removeEvent->addListener([weak, shown] {
            auto self = std::static_pointer_cast<RewardedAdsManager>(weak.lock());
            if (!self)
                return;
            // A newer message may have taken the member's place, and removing the older window
            // must not clear it.
            if (self->_infoDialog == shown.lock())
                self->_infoDialog.reset();
            self->adsInfoDialogRemoved->dispatch();
        });
        screens->currentScreen->addDialog(message);
    } else {
        // Without a screen nothing is shown, and no removal will follow.
        message->destroy();
    }
    // Raised as soon as the window has been added, not when it closes, and also when there was no
    // screen to show it on.
    adsWatchFailedEvent->dispatch();
}

}  // namespace project::managers::rewardedAds
