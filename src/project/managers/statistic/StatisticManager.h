#pragma once
// Daily play statistics; built after the save store (it reads its statistics record). The daily
// record arrives with the platform-services subsystem; until then the level ends are only
// counted for this process.
namespace project::managers::statistic {

class StatisticManager {
public:
    void onCommonLevelWon() { ++commonWins; }
    void onEventLevelWon() { ++eventWins; }
    void onCommonLevelFail() { ++commonFails; }
    void onEventLevelFail() { ++eventFails; }

    int commonWins = 0;
    int eventWins = 0;
    int commonFails = 0;
    int eventFails = 0;
};

}  // namespace project::managers::statistic
