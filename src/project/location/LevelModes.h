#pragma once
// The level-mode constants that analytics rows carry as "levelMode" (0, the level map, has no
// constant of its own).
#include <cstdint>

namespace project::location {

class LevelModes {
public:
    LevelModes() = delete;  // a static class: construction is refused at compile time

    static constexpr std::int32_t NORMAL = 1;
    static constexpr std::int32_t SANTA_QUEST = 2;
    static constexpr std::int32_t COMPETITION_NORMAL = 31;
    static constexpr std::int32_t COMPETITION_SANTA_QUEST = 32;
    static constexpr std::int32_t LEVEL_UP_NORMAL_CHEST = 51;
    static constexpr std::int32_t LEVEL_UP_COMPETITION_CHEST = 52;
    static constexpr std::int32_t LEVEL_UP_NORMAL_KEY = 53;
    static constexpr std::int32_t LEVEL_UP_COMPETITION_KEY = 54;
};

}  // namespace project::location
