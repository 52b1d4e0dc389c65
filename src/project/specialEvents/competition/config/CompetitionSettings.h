#pragma once
// The competition's constants, its clock (server time) and the level multiplier rule.
#include <cstdint>

namespace project::specialEvents::competition::config {

class CompetitionSettings {
public:
    CompetitionSettings() = delete;

    static constexpr std::int32_t MULTIPLIER_FIRST_TRY = 50;
    static constexpr std::int32_t MULTIPLIER_OTHER_TRY = 14;
    static constexpr std::int32_t MULTIPLIER_REPLAY_ALREADY_COMPLETED = 1;
    static constexpr std::int32_t MULTIPLIER_SANTA_QUEST = 25;
    static constexpr std::int32_t multiplierEventsFrom = 25;
    static constexpr std::int32_t multiplierEventsTo = 25;
    // Least server time between two leaderboard requests from the interface.
    static constexpr std::int64_t UPDATE_SCORE_DELAY = 30000;
    // A fixed current time for developers; -1: none.
    static inline std::int64_t PresetTime = -1;

    // PresetTime when set, else the server time (the device time until it is measured).
    static std::int64_t getNowTime();
    // The server time has been measured since the last return to the foreground.
    static bool isServerTimeKnown();

    // 1 for a won level; for the next new level 50 on its first attempt (also while that attempt
    // is played) and 14 from the second attempt on.
    static std::int32_t getMultiplierForNormalLevel(std::int32_t levelNum);
    // 25 for the gift quest (eventId 1, or while its game mode runs), else 0.
    static std::int32_t getMultiplierForEvent(std::int32_t eventId = -1);
};

}  // namespace project::specialEvents::competition::config
