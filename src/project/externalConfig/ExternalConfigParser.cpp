/*
 * Distributes one remote configuration reply to static settings and managers across the game. The
 * one-argument ParseConfig() looks up whether developer overrides are allowed and calls the
 * two-argument one, which stores each section, notifies the owners that need it, applies the
 * overrides and finally calls the registered receiver. The order matters, because the receiver
 * must see the Android section after any override.
 */
#include "project/externalConfig/ExternalConfigParser.h"

#include "Main.h"
#include "project/app/Application.h"
#include "project/app/CheatsConfigs.h"
#include "project/managers/endlessLevels/EndlessLevelsModel.h"
#include "project/managers/rewardedAds/RewardedAdsManager.h"
#include "project/specialEvents/competition/config/CompConfigManager.h"
#include "project/specialEvents/levelUp/LevelUpManager.h"

namespace project::externalConfig {

namespace {

// A function-local static is built on first use, so the receiver can be registered at any point of
// start-up.
ExternalConfigParser::RemoteConfigReceiver& receiver() {
    static ExternalConfigParser::RemoteConfigReceiver r;
    return r;
}

}  // namespace

void ExternalConfigParser::setRemoteConfigReceiver(RemoteConfigReceiver r) {
    receiver() = std::move(r);
}

void ExternalConfigParser::ParseConfig(const nlohmann::json& result) {
    ParseConfig(result, app::CheatsConfigs::isAllowed());
}

void ExternalConfigParser::ParseConfig(const nlohmann::json& result, bool overridesAllowed) {
    using managers::endlessLevels::EndlessLevelsModel;
    using specialEvents::competition::config::CompConfigManager;
    using specialEvents::levelUp::LevelUpManager;

    // Both shape checks come before the first assignment, so an unusable reply leaves the earlier
    // settings untouched.
    if (!result.is_object())
        return;
    auto paramsIt = result.find("params");
    if (paramsIt == result.end() || !paramsIt->is_object())
        return;
    const auto& params = *paramsIt;

    // A reply without the Android section leaves it absent.
    auto android = params.find("config_android");
    Main::REMOTE_CONFIG = android != params.end() ? *android : nlohmann::json(nullptr);

    // The gift quest's section survives replies that lack it (false, 0 and "" count as lacking).
    auto santa = params.find("santa_event_config");
    // An empty map or list is not in this list of lacking values, so it does replace the stored
    // section.
    if (santa != params.end() && !santa->is_null() && !(santa->is_boolean() && !*santa) &&
        !(santa->is_number() && *santa == 0) &&
        !(santa->is_string() && santa->get_ref<const std::string&>().empty()))
        Main::SantaEventConfig = *santa;

    // A missing key keeps the earlier settings, while a key that is present replaces them even
    // when its value is null.
    if (auto it = params.find("competition_config"); it != params.end())
        CompConfigManager::ExternalSettings = *it;

    if (auto it = params.find("endlessLevels"); it != params.end()) {
        EndlessLevelsModel::ExternalConfig = *it;
        // The config is stored in either case, but the model is refreshed only once the save data
        // exists.
        if (app::Application::instance().data)
            EndlessLevelsModel::getInstance().updateConfig();
    }

    if (auto manager = app::Application::instance().rewardedAdsManager)
        manager->setExternalConfig();

    if (auto it = params.find("levelUp_config"); it != params.end())
        LevelUpManager::ParseConfig = *it;

    // The developer overrides come last, so the publisher utility gets what they leave.
    if (overridesAllowed) {
        // An override replaces the whole section and is not merged: {"a":1,"b":2} overridden by
        // {"a":5} ends as {"a":5}. A null override counts as not set.
        auto replace = [](nlohmann::json& kept, const nlohmann::json& override) {
            if (!override.is_null())
                kept = override;
        };
        replace(Main::REMOTE_CONFIG, app::CheatsConfigs::mainConfig);
        replace(CompConfigManager::ExternalSettings, app::CheatsConfigs::competitionConfig);
        replace(Main::SantaEventConfig, app::CheatsConfigs::santaQuestConfig);
        replace(LevelUpManager::ParseConfig, app::CheatsConfigs::levelUpConfig);
    }

    // Calling an empty std::function throws, hence the check. The receiver is called for a null
    // section too.
    if (receiver())
        receiver()(Main::REMOTE_CONFIG);
}

}  // namespace project::externalConfig
