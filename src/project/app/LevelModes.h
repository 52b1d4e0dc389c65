#pragma once
// The play-context numbers that analytics rows carry (the level map itself is 0).
namespace project::app {

class LevelModes {
public:
    LevelModes() = delete;
    static constexpr int NORMAL = 1;
    static constexpr int SANTA_QUEST = 2;
    static constexpr int COMPETITION_NORMAL = 31;
    static constexpr int COMPETITION_SANTA_QUEST = 32;
    static constexpr int LEVEL_UP_NORMAL_CHEST = 51;
    static constexpr int LEVEL_UP_COMPETITION_CHEST = 52;
    static constexpr int LEVEL_UP_NORMAL_KEY = 53;
    static constexpr int LEVEL_UP_COMPETITION_KEY = 54;
};

}  // namespace project::app
