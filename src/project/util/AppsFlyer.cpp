/*
 * Sends attribution events with the player's current state merged into their parameters.
 * logAdView() goes through logEvent(), which adds the defaults last and then hands the event over.
 */
#include "project/util/AppsFlyer.h"

#include "DIZeroroRezor.h"
#include "platform/core/Clock.h"
#include "project/app/Application.h"
#include "project/data/AppData.h"
#include "project/data/RewardedAdsSaveData.h"
#include "project/util/TimeUtils.h"

namespace project::util {

void AppsFlyer::logAdView(const std::string& format, const std::string& placement) {
    logEvent("ad_view", {{"format", format}, {"placement", placement}});
}

void AppsFlyer::addDefaultParameters(nlohmann::json& params) {
    // Null, a list or a plain value is replaced by an empty object, because the string keys below
    // need one.
    if (!params.is_object())
        params = nlohmann::json::object();
    const auto& data = app::Application::instance().data;
    const std::int32_t rvTotal = data && data->rewardedAdsData ? data->rewardedAdsData->rvTotalCount : 0;
    std::int32_t days = 0;
    // The days stay 0 when the install date is empty or does not parse.
    if (data && !data->installDateTime.empty())
        if (auto installed = TimeUtils::ParseDateStringToDate(data->installDateTime))
            days = TimeUtils::getDaysBetween(*installed, platform::core::Clock::device().nowMs());
    params["1"] = data ? data->wasAnyPurchase : false;
    params["3"] = rvTotal;
    params["4"] = data ? data->iapsCounter : 0;
    params["5"] = days;
    params["7"] = data ? data->bomb1Count() : 0;
    params["8"] = data ? data->bomb2Count() : 0;
    params["9"] = data ? data->bomb3Count() : 0;
    params["11"] = data ? data->getTotalStarCount() : 0;
    params["12"] = data ? data->maxDoneLevel() : 0;
    params["17"] = rvTotal > 0;
    // The function is tested before it is called, since calling an empty std::function throws.
    params["18"] = competitionActive && competitionActive() ? nlohmann::json::array({"competition"})
                                                              : nlohmann::json::array();
    params["19"] = data ? data->isFacebookConnected : false;
    params["20"] = "production";
}

// params is a copy, so the default keys do not appear in the caller's object.
void AppsFlyer::logEvent(const std::string& message, nlohmann::json params) {
    addDefaultParameters(params);
    DIZeroroRezor::registerAttributionEvent(message, params);
}

}  // namespace project::util
