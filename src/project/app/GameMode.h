#pragma once
// The play mode of the level being played: 1 while a gift-quest level runs and the gift quest
// reports itself ready, else 0.
namespace project::app {

class GameMode {
public:
    GameMode() = delete;
    static constexpr int NORMAL = 0;
    static constexpr int SANTA_DAILY_QUEST = 1;

    static int GetMode();
    static bool isSantaDailyQuest() { return GetMode() == SANTA_DAILY_QUEST; }
    static bool isNormal() { return GetMode() == NORMAL; }
};

}  // namespace project::app
