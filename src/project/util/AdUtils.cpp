/*
 * Runs a fullscreen ad request and returns control through a stored callback. The ad manager
 * receives three handlers: two raise and remove the game blocker, and the last takes the answer,
 * schedules the reminder check and then calls the callback.
 */
#include "project/util/AdUtils.h"

#include "orrinFramework/managers/AdManager.h"
#include "platform/core/ServiceContext.h"
#include "platform/tween/Juggler.h"
#include "project/app/Application.h"
#include "project/app/GameBlocker.h"
#include "project/config/GamePlayConfig.h"
#include "project/data/AppData.h"
#include "project/location/GameLocation.h"

namespace project::util {

// Slot is local to this function, so the callback has its own entry in the service context. A new
// request replaces the previous callback.
std::function<void()>& AdUtils::callBack() {
    struct Slot {
        std::function<void()> callBack;
    };
    return platform::core::ServiceContext::current().get<Slot>().callBack;
}

void AdUtils::showFullscreenAd(std::function<void()> aCallBack, bool levelCheck) {
    callBack() = std::move(aCallBack);
    auto& app = app::Application::instance();
    const auto& data = app.data;
    const bool due = !levelCheck ||
                     (data && data->maxDoneLevel() >= config::GamePlayConfig::FULLSCREEN_AD_FROM_LEVEL);
    if (!due || !app.ads) {
        // The function is copied out before the call, so a callback that starts another request
        // can replace the stored one without destroying the function still running.
        if (auto call = callBack())
            call();
        return;
    }
    // The blocker may be gone by the time the answer comes (the application ended).
    const std::weak_ptr<app::GameBlocker> blocker = app.gameBlocker;
    app.ads->showFullscreenAd(
        PLACEMENT,
        [blocker] {
            if (auto b = blocker.lock())
                b->createBlock();
        },
        [blocker] {
            if (auto b = blocker.lock())
                b->destroyBlock();
        },
        [](bool shown) {
            adsWasShown(shown);
            if (auto call = callBack())
                call();
        });
}

void AdUtils::adsWasShown(bool wasShown) {
    auto* level = location::GameLocation::instance();
    if (!wasShown || !level || !level->levelClock)
        return;
    level->levelClock->delayCall(
        [] { app::Application::instance().tryToDisplayNoAdsDialog(); }, REMINDER_DELAY);
}

}  // namespace project::util
