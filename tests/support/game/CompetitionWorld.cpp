/*
 * Builds the JSON that the competition code reads and puts a manager into a chosen state from it.
 * The order matters: settings and saved record are in place before the manager is created and
 * refreshed, and the cloud's row is handed over last. The same iteration JSON serves as saved copy
 * and as cloud row, so the two agree. The settings and the application's data are shared by the
 * whole process and stay set after the call.
 */
#include "support/game/CompetitionWorld.h"

#include "platform/core/Clock.h"
#include "project/app/Application.h"
#include "project/data/AppData.h"
#include "project/managers/OnlineTimeManager.h"
#include "project/specialEvents/SpecialEventsManager.h"
#include "project/specialEvents/competition/config/CompConfigManager.h"
#include "project/specialEvents/competition/config/CompetitionIterationConfig.h"
#include "project/specialEvents/competition/data/CompetitionSaveData.h"

namespace support::game {

using nlohmann::json;
using project::specialEvents::competition::config::CompConfigManager;
using project::specialEvents::competition::config::CompetitionIterationConfig;

json CompetitionWorld::settings(std::int32_t startLevel, bool enabled,
                                const std::vector<std::vector<std::int32_t>>& leagues) {
    // Each league must give at least four numbers; at() throws on a shorter one.
    json rows = json::array();
    for (const auto& l : leagues)
        rows.push_back({{"league", l.at(0)},
                        {"groupMaxCount", l.at(1)},
                        {"downgradePlace", l.at(2)},
                        {"upgradePlace", l.at(3)}});
    return {{"enabled", enabled}, {"maxDoneLevel", startLevel}, {"leagues", rows}};
}

// The hammer count falls by one per band: four bands give 4, 3, 2, 1. A fifth would give 0 and
// further ones negative counts.
json CompetitionWorld::reward(std::int32_t leagueId, std::int32_t bands) {
    json gifts = json::array();
    for (std::int32_t i = 0; i < bands; ++i)
        gifts.push_back({{"hammer", 4 - i}, {"time", 1}});
    return {{"leagueId", leagueId}, {"giftData", gifts}};
}

json CompetitionWorld::row(std::int32_t eventId, std::int64_t startMs, std::int64_t endMs,
                           std::int32_t elementType, json reward) {
    // Null stands for the default, a list holding the prizes of league 1 alone. The class name is
    // needed because the parameter hides the function of the same name.
    if (reward.is_null())
        reward = json::array({CompetitionWorld::reward(1)});
    return {{"objectId", "row" + std::to_string(eventId)},
            {"eventId", eventId},
            {"startAt", CompetitionIterationConfig::isoText(startMs)},
            {"endAt", CompetitionIterationConfig::isoText(endMs)},
            {"elementType", elementType},
            {"iosMinVersion", 1},
            {"androidMinVersion", 1},
            {"reward", reward}};
}

std::shared_ptr<CompetitionWorld::Manager> CompetitionWorld::make(const CompetitionOptions& o) {
    auto& application = project::app::Application::instance();
    const auto& data = application.data;
    // Read once, so both ends are measured from the same instant. By default the iteration began
    // one hour ago and ends in 24 hours.
    const std::int64_t now = platform::core::Clock::device().nowMs();
    const json iteration = row(o.eventId, now - o.startedAgoMs, now + o.endsInMs, o.elementType);
    CompConfigManager::ExternalSettings = settings(o.startLevel, o.enabled);
    if (data) {
        auto saved =
            project::specialEvents::competition::data::CompetitionSaveData::fromObject(nullptr);
        saved->iterationConfig = CompetitionIterationConfig::fromObject(iteration);
        // Marks the saved iteration as a real one rather than a blank.
        saved->iterationConfig.isEmpty = false;
        auto& p = *saved->progressData;
        p.currentLeague = o.league;
        p.currentPlace = o.place;
        p.grabbedCount = o.grabbed;
        p.wasWelcomeDialogShown = o.welcomeShown;
        p.multiplierDialogShown = o.multiplierShown;
        p.leaguesDialogShown = o.leaguesShown;
        p.iterationInFinalizationProcess = o.finalizing;
        // Finalizing implies having joined, so either option ties the progress to this iteration's
        // id and element type. With neither, those fields keep their defaults, though league and
        // place are still written.
        if (o.joined || o.finalizing) {
            p.iterationActivated = true;
            p.currentIterationId = o.eventId;
            p.elementId = o.elementType;
        }
        data->competitionData = saved;
    }
    auto manager = Manager::create();
    if (application.eventsManager)
        application.eventsManager->competitions = manager;
    manager->refreshEventDataFromConfig();
    // Runs after the refresh, in the "results" wrapper of a back end answer. Without it the
    // manager has only the saved copy to go by.
    if (o.confirmed)
        manager->configManager()->takeLoadedRows({{"results", json::array({iteration})}});
    return manager;
}

}  // namespace support::game
