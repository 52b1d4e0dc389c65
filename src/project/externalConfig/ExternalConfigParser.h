#pragma once
// Hands the parts of the remote configuration reply to their owners: the Android section to
// Main::REMOTE_CONFIG and then to the publisher utility, and one section each to the gift
// quest, the competition, the endless levels and the level-up event. Each section is taken as
// it comes; its owner reads its fields with the game's defaults.
#include <functional>

#include <nlohmann/json.hpp>

namespace project::externalConfig {

class ExternalConfigParser {
public:
    ExternalConfigParser() = delete;

    // The decoded reply of a successful configuration request. Nothing at all happens for a
    // reply that is not a map or has no map under "params".
    static void ParseConfig(const nlohmann::json& result);
    // The same with the developer overrides' switch given (CheatsConfigs::isAllowed() above):
    // when on, each kept section is replaced by its override where one is set.
    static void ParseConfig(const nlohmann::json& result, bool overridesAllowed);

    // Who takes the Android section last of all (the publisher utility's setRemoteConfig, which
    // the start-up connects; null means "no configuration came").
    using RemoteConfigReceiver = std::function<void(const nlohmann::json& section)>;
    static void setRemoteConfigReceiver(RemoteConfigReceiver receiver);
};

}  // namespace project::externalConfig
