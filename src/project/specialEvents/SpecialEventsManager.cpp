#include "project/specialEvents/SpecialEventsManager.h"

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
        const auto& events = app::Application::instance().eventsManager;
        return events && events->competitions && events->competitions->isRunningForPlayer();
    };
}

std::vector<std::shared_ptr<abstract::IEventsManager>> SpecialEventsManager::managers() const {
    std::vector<std::shared_ptr<abstract::IEventsManager>> out;
    if (!_initialized)
        return out;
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
    for (const auto& manager : managers())
        manager->refreshEventDataFromConfig();
}

}  // namespace project::specialEvents
