/*
 * Creates the three event managers and refreshes them together from the configuration. init() must
 * come first: until it has finished, managers() is empty and refreshData() only counts the call.
 * init() also installs two hooks in LogHelper, through which analytics can ask about the events
 * without holding the managers.
 */
#include "project/specialEvents/SpecialEventsManager.h"

#include <exception>
#include <string>

#include "platform/core/Log.h"
#include "project/app/Application.h"
#include "project/util/LogHelper.h"

namespace project::specialEvents {

void SpecialEventsManager::init() {
    XmasEvent = std::make_shared<xmasGift::SantaQuestEventManager>();
    competitions = competition::managers::CompetitionManager::create();
    levelUp = std::make_shared<levelUp::LevelUpManager>();
    _initialized = true;
    // The analytics level mode asks whether the competition runs for the player.
    util::LogHelper::competitionAvailable = [] {
        // Looked up at each call, so the hook answers false while the application has no events
        // manager.
        const auto& events = app::Application::instance().eventsManager;
        return events && events->competitions && events->competitions->isRunningForPlayer();
    };
    util::LogHelper::levelUpState = []() -> std::optional<util::LogHelper::LevelUpState> {
        const auto& events = app::Application::instance().eventsManager;
        const auto manager = events ? events->levelUp : nullptr;
        if (!manager || !manager->eventData())
            return std::nullopt;
        // The state may outlive the manager, so its range checks hold it weakly and answer false
        // once it is gone. chestState is a value taken now, whereas the range checks ask the
        // manager when called.
        const std::weak_ptr<levelUp::LevelUpManager> weak = manager;
        util::LogHelper::LevelUpState state;
        state.chestState = manager->chestState();
        state.isLevelInChestRange = [weak](std::int32_t n) {
            const auto m = weak.lock();
            return m && m->isLevelInChestRange(n);
        };
        state.isLevelInKeyRange = [weak](std::int32_t n) {
            const auto m = weak.lock();
            return m && m->isLevelInKeyRange(n);
        };
        return state;
    };
}

std::vector<std::shared_ptr<abstract::IEventsManager>> SpecialEventsManager::managers() const {
    std::vector<std::shared_ptr<abstract::IEventsManager>> out;
    if (!_initialized)
        return out;
    // The order here is the order of refreshing; unset managers are left out.
    for (std::shared_ptr<abstract::IEventsManager> m :
         {std::shared_ptr<abstract::IEventsManager>(XmasEvent),
          std::shared_ptr<abstract::IEventsManager>(competitions),
          std::shared_ptr<abstract::IEventsManager>(levelUp)})
        if (m)
            out.push_back(m);
    return out;
}

void SpecialEventsManager::refreshData() {
    ++refreshes;
    // A copy: a refresh may finish an iteration and refresh again from inside.
    // One event's fault (a broken configuration, a bad record) must not keep the others from
    // refreshing.
    for (const auto& manager : managers()) {
        // The try sits inside the loop, so after a std::exception the next manager still gets its
        // turn.
        try {
            manager->refreshEventDataFromConfig();
        } catch (const std::exception& error) {
            platform::core::Log::error("events", std::string("refresh failed: ") + error.what());
        }
    }
}

}  // namespace project::specialEvents
