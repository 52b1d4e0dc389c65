#pragma once
// The registry of timed events. init() creates the event managers, refreshData() asks each, in
// registration order, to refresh its data from its configuration. Only the gift quest's manager
// stands here; the competition and the level-up event arrive with the special events.
#include <memory>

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
    int refreshes = 0;
};

}  // namespace project::specialEvents
