#pragma once
// The competition manager, as far as a level reaches it. The league competition arrives with the
// special events; until then no iteration is offered: nothing is available, nothing activated.
namespace project::specialEvents::competition {

class CompetitionManager {
public:
    struct ProgressData {
        bool iterationActivated = false;
        bool leaguesDialogShown = false;
        bool iterationInFinalizationProcess = false;
        bool multiplierDialogShown = false;
    };

    bool isEventAvailable() const { return false; }
    bool isOfflineConfigAndEventExist() const { return false; }
    ProgressData progressData;
};

}  // namespace project::specialEvents::competition
