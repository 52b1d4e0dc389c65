#pragma once
// The registry of the timed events: the gift quest, the league competition and the level-up
// event. init() makes one manager of each, in that order; refreshData() asks each, in the same
// order, to refresh from its configuration, without waiting for one before the next.
#include <memory>
#include <vector>

#include "project/specialEvents/abstract/IEventsManager.h"
#include "project/specialEvents/competition/managers/CompetitionManager.h"
#include "project/specialEvents/levelUp/LevelUpManager.h"
#include "project/specialEvents/xmasGift/SantaQuestEventManager.h"

namespace project::specialEvents {

class SpecialEventsManager {
public:
    // Called once, during start-up, when the save store and the cloud services exist.
    void init();
    // Does nothing before init().
    void refreshData();

    // Each null before init().
    std::shared_ptr<xmasGift::SantaQuestEventManager> XmasEvent;
    std::shared_ptr<competition::managers::CompetitionManager> competitions;
    std::shared_ptr<levelUp::LevelUpManager> levelUp;

    // The registered managers in registration order (empty before init()). Read from the three
    // fields, so a manager put in a field's place is the one refreshed.
    std::vector<std::shared_ptr<abstract::IEventsManager>> managers() const;
    // How often refreshData() ran (the start-up and the return paths are tested on it).
    int refreshes = 0;

private:
    bool _initialized = false;
};

}  // namespace project::specialEvents
