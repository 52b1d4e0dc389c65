#pragma once
// The play context of analytics rows: the level last opened and the level mode (0 level map,
// 1 level, 2 gift-quest level, 31/32 competition, 51 to 54 level-up), computed afresh on
// every call.
//
// The competition and the level-up event hand in what the level mode reads of them when they
// start (competitionAvailable, levelUpState); until then neither step applies.
#include <cstdint>
#include <functional>
#include <optional>

namespace project::util {

class LogHelper {
public:
    static constexpr std::int32_t DEFAULT_LEVEL_MODE = 1;

    // Written by each level screen's constructor; never reset.
    std::int32_t lastPlayedLevel = 0;

    std::int32_t getLevelMode() const;

    // What the level-up event's state tells the level mode.
    struct LevelUpState {
        std::int32_t chestState = 0;
        std::function<bool(std::int32_t)> isLevelInChestRange;
        std::function<bool(std::int32_t)> isLevelInKeyRange;
    };
    // The competition is available (isEventAvailable or an offline configuration with an
    // event); unset: no competition manager.
    static inline std::function<bool()> competitionAvailable;
    // The level-up manager's event data; unset or nullopt: none.
    static inline std::function<std::optional<LevelUpState>()> levelUpState;

    static constexpr std::int32_t STATE_CHEST_ON_STAGE = 2;
    static constexpr std::int32_t STATE_CHEST_READY_TO_HIDE = 3;
    static constexpr std::int32_t STATE_KEY_ON_STAGE = 7;
    static constexpr std::int32_t STATE_KEY_FOUND = 8;
};

}  // namespace project::util
