#pragma once
// The registry of timed events. init() creates the event managers, refreshData() asks each, in
// registration order, to refresh its data from its configuration. Only the gift quest's manager
// is registered here; the competition and the level-up event are registered by their subsystems
// (until then both fields stay null, which every caller reads as "no such event").
#include <memory>

#include "project/specialEvents/competition/CompetitionManager.h"
#include "project/specialEvents/levelUp/LevelUpManager.h"
#include "project/specialEvents/xmasGift/SantaQuestEventManager.h"

namespace project::specialEvents {

class SpecialEventsManager {
public:
    void init() { XmasEvent = std::make_shared<xmasGift::SantaQuestEventManager>(); }
    void refreshData() {
        ++refreshes;
        if (XmasEvent)
            XmasEvent->refreshEventDataFromConfig();
    }
    std::shared_ptr<xmasGift::SantaQuestEventManager> XmasEvent;
    std::shared_ptr<competition::CompetitionManager> competitions;
    std::shared_ptr<levelUp::LevelUpManager> levelUp;
    int refreshes = 0;
};

}  // namespace project::specialEvents
