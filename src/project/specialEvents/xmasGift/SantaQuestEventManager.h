#pragma once
// The gift-quest manager. It reads Main::SantaEventConfig (nothing to do while it is null); the
// event itself arrives with the gift quest, and until then it never reports itself ready.
#include <memory>

#include "project/specialEvents/abstract/IEventsManager.h"

namespace project::specialEvents::xmasGift {

class SantaQuestEventManager : public abstract::IEventsManager {
public:
    void refreshEventDataFromConfig() override { ++refreshes; }
    bool IsEventReady() const override { return false; }
    int refreshes = 0;
    // The current event, or none (never one until the gift quest arrives).
    struct Event {
        // The lowest maxDoneLevel at which the event shows on the map.
        int availableFromLevel = 0;
        // Now lies inside the event's window.
        bool IsEventValid = false;
    };
    std::shared_ptr<Event> CurrentEvent;
};

}  // namespace project::specialEvents::xmasGift
