#pragma once
// The developer overrides of the remote configuration sections. They are read only while
// isAllowed, which no build of the game switches on.
#include <nlohmann/json.hpp>

namespace project::app {

class CheatsConfigs {
public:
    CheatsConfigs() = delete;

    static constexpr bool isAllowed = false;
    static inline nlohmann::json mainConfig = nullptr;
    static inline nlohmann::json santaQuestConfig = nullptr;
    static inline nlohmann::json competitionConfig = nullptr;
    static inline nlohmann::json levelUpConfig = nullptr;
};

}  // namespace project::app
