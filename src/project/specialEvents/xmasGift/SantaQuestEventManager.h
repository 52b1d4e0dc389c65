#pragma once
// The gift quest's entry in the event registry: it turns "santa_event_config" (kept in
// Main::SantaEventConfig) into the current event object, a new one at every refresh, and reads
// the iteration's top ten.
#include <memory>
#include <vector>

#include "orrinFramework/util/EventSender.h"
#include "project/specialEvents/abstract/EventsAppHelper.h"
#include "project/specialEvents/abstract/IEventsManager.h"
#include "project/specialEvents/xmasGift/data/LeaderboardData.h"
#include "project/specialEvents/xmasGift/data/SantaEventData.h"

namespace project::specialEvents::xmasGift {

class SantaQuestEventManager : public abstract::EventsAppHelper,
                               public abstract::IEventsManager,
                               public std::enable_shared_from_this<SantaQuestEventManager> {
public:
    static constexpr std::size_t TOP_ROWS = 10;
    // The owed-boosters record of the chests' gifts (PendingGrants).
    static constexpr const char* CHEST_GRANT_SOURCE = "santaQuest";

    // Ready once a refresh parsed a usable configuration.
    bool IsEventReady() const override { return _ready; }
    // Without a configuration nothing changes. A configuration without a non-empty "levelsId"
    // or without a "freeGift" list leaves the quest not ready and without an event (logged
    // once per object). Otherwise a new event replaces the current one; only the first one
    // made while not ready has its timing computed here.
    void refreshEventDataFromConfig() override;

    // The current event; refreshes first when there is none; null without a configuration.
    std::shared_ptr<data::SantaEventData> CurrentEvent();
    // The current event of the application's gift quest manager, or null.
    static std::shared_ptr<data::SantaEventData> currentOfApp();

    // Reads the top ten of the iteration (the current one when ready, else the one before);
    // a reply with rows replaces leaderboardList and raises Event_LeaderReady.
    void loadEventLeaderboard();
    std::vector<data::LeaderboardData> leaderboardList;
    const std::shared_ptr<orrinFramework::util::EventSender> Event_LeaderReady =
        orrinFramework::util::EventSender::create();

    // Chest boosters a process that ended mid-flight still owes, credited at once (once per
    // start, before any dialog can fly more); the store is written when anything was owed.
    static void payOwedChestGifts();

    // How often refreshEventDataFromConfig ran.
    int refreshes = 0;

private:
    bool _ready = false;
    bool _loggedUnusable = false;
    std::shared_ptr<data::SantaEventData> _current;
};

}  // namespace project::specialEvents::xmasGift
