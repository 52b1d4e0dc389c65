#pragma once
// The competition manager, as far as a level reaches it. The league competition arrives with the
// special events; until then no iteration is offered: nothing is available, nothing activated,
// and what a won level hands in is only kept.
#include <vector>

namespace project::specialEvents::competition {

class CompetitionManager {
public:
    struct ProgressData {
        bool iterationActivated = false;
        bool leaguesDialogShown = false;
        bool iterationInFinalizationProcess = false;
        bool multiplierDialogShown = false;
    };

    bool isEventAvailable() const { return eventAvailable; }
    void addGrabbedResource(int count) { grabbed += count; }
    struct PlayedLevel {
        int level;
        int gameMode;
        bool won;
    };
    void registerPlayedLevel(int level, int gameMode, bool won) {
        playedLevels.push_back({level, gameMode, won});
    }
    bool eventAvailable = false;
    int grabbed = 0;
    std::vector<PlayedLevel> playedLevels;
    bool isOfflineConfigAndEventExist() const { return false; }
    ProgressData progressData;
};

}  // namespace project::specialEvents::competition
