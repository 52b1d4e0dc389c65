#pragma once
// The state that picks the end dialogs of a level: 1 while the saved gift-quest record says a
// quest level is launched (whether or not the event is ready), else 0.
namespace project::app {

class GameStates {
public:
    GameStates() = delete;
    static constexpr int NORMAL = 0;
    static constexpr int SANTA_EVENT = 1;

    static int GetGameState();
};

}  // namespace project::app
