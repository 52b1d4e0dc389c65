#pragma once
// The developer overrides of the remote configuration: objects that replace, on this device
// only, the main configuration and the competition's, the gift quest's and the level-up event's
// sections of a reply. They are used only while isAllowed(), which no build switches on, so the
// remote values stand in every run.
#include <stdexcept>

#include <nlohmann/json.hpp>

namespace project::app {

class CheatsConfigs {
public:
    // Fails with "Static class".
    CheatsConfigs() { throw std::logic_error("Static class"); }

    // The one switch of all four overrides.
    static constexpr bool isAllowed() { return false; }

    // The level-up event as a developer tries it: a chest two levels ahead from level 14 on, a
    // key four levels on, short timers, five of one bomb per gift.
    static nlohmann::json builtInLevelUpConfig() {
        using nlohmann::json;
        auto gift = [](int bomb1, int bomb2, int bomb3) {
            return json{
                {"bomb1", bomb1}, {"bomb2", bomb2}, {"bomb3", bomb3}, {"hammer", 0}, {"time", 0}};
        };
        auto group = [](int goal, int timer) { return json{{"goal", goal}, {"timer", timer}}; };
        return {{"name", "levelUp"},
                {"enabled", 1},
                {"availableFromLevel", 14},
                {"chestDelay", 72},
                {"keyFoundDuration", 0.02},
                {"keyRestore", 0.01},
                {"levelsFoundChest", 2},
                {"levelsFoundKey", 4},
                {"giftConfig", gift(5, 0, 0)},
                {"giftConfig2", gift(0, 5, 0)},
                {"giftConfig3", gift(0, 0, 5)},
                {"minIos", 300},
                {"minAndroid", 300},
                {"notAllowedVersionsIos", json::array({299})},
                {"notAllowedVersionsAndroid", json::array()},
                {"segmentationEnabled", true},
                {"groupsConfig",
                 {{"wins0lvl", group(3, 60)},
                  {"wins1lvl", group(3, 90)},
                  {"wins2lvl", group(4, 90)},
                  {"wins3lvl", group(5, 90)},
                  {"wins4lvl", group(6, 90)},
                  {"wins5lvl", group(6, 75)},
                  {"wins6lvl", group(6, 30)}}}};
    }

    // Each replaces its kept object after a reply, when set (null: the reply's object stays).
    static inline nlohmann::json mainConfig = nullptr;  // Main::REMOTE_CONFIG
    static inline nlohmann::json competitionConfig =
        nullptr;                                              // CompConfigManager::ExternalSettings
    static inline nlohmann::json santaQuestConfig = nullptr;  // Main::SantaEventConfig
    static inline nlohmann::json levelUpConfig = builtInLevelUpConfig();  // LevelUpManager
};

}  // namespace project::app
