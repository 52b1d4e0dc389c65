/*
 * Shapes what the competition reports to the cloud: it builds the economy row of a prize, adds the
 * last played level and passes the row on. The managers are looked up afresh on each call and
 * nothing is stored here. prizeEconomyRow only builds, so nothing is sent until a row goes through
 * logEconomy. A lookup that finds nothing falls back to a fixed value, so a row can be made
 * without a competition manager.
 */
#include "project/specialEvents/competition/util/CompetitionLog.h"

#include <stdexcept>
#include <string>

#include "project/app/Application.h"
#include "project/app/LevelModes.h"
#include "project/cloud/CloudManager.h"
#include "project/specialEvents/SpecialEventsManager.h"
#include "project/util/LogHelper.h"

namespace project::specialEvents::competition::util {

namespace {
std::shared_ptr<managers::CompetitionManager> manager() {
    const auto& events = app::Application::instance().eventsManager;
    return events ? events->competitions : nullptr;
}
}  // namespace

CompetitionLog::CompetitionLog() {
    throw std::logic_error("Static class");
}

// The row is taken by value, so the added level does not show in the caller's object; a "levelNum"
// already in it is overwritten.
void CompetitionLog::logEconomy(nlohmann::json data) {
    auto& application = app::Application::instance();
    data["levelNum"] = application.logHelper ? application.logHelper->lastPlayedLevel : 0;
    if (application.cloudManager)
        application.cloudManager->logGameEconomy(data);
}

nlohmann::json CompetitionLog::prizeEconomyRow(std::int32_t chestType) {
    const auto& events = app::Application::instance().eventsManager;
    const auto santa = events ? events->XmasEvent : nullptr;
    const auto event = santa && santa->IsEventReady() ? santa->CurrentEvent() : nullptr;
    const bool questOpen = event && event->IsEventValid();
    const auto m = manager();
    const std::int32_t league = m ? m->getCurrentLeague() : 1;
    // Chest type 3 gives item type 31 + 3 = 34. Without a competition manager the location reads
    // "compet_league1_-1": league 1 and id -1 are the fallbacks.
    return {{"itemType", ITEM_TYPE_OFFSET + chestType},
            {"itemAmount", 1},
            {"action", 3},
            {"levelMode", questOpen ? app::LevelModes::COMPETITION_SANTA_QUEST
                                    : app::LevelModes::COMPETITION_NORMAL},
            {"location",
             "compet_league" + std::to_string(league) + "_" + std::to_string(lastEventID())}};
}

std::int32_t CompetitionLog::eventID() {
    const auto m = manager();
    if (!m || !m->configManager() || !m->configManager()->config())
        return -1;
    return m->configManager()->config()->eventId;
}

std::int32_t CompetitionLog::lastEventID() {
    const auto m = manager();
    if (!m || !m->configManager())
        return -1;
    // The order decides the id: the current config wins over the previous one, and the joined
    // iteration counts only when neither is there.
    if (const auto& current = m->configManager()->config())
        return current->eventId;
    if (const auto& previous = m->configManager()->prevConfig())
        return previous->eventId;
    // Offline at the end the cloud's rows of the ended iteration are not known, but the
    // iteration the player joined is.
    if (const auto& progress = m->progressData(); progress && progress->currentIterationId >= 0)
        return progress->currentIterationId;
    return -1;
}

std::int32_t CompetitionLog::convertLevelMode(std::int32_t mode) {
    return mode == app::LevelModes::SANTA_QUEST ? app::LevelModes::COMPETITION_SANTA_QUEST
                                                : app::LevelModes::COMPETITION_NORMAL;
}

void CompetitionLog::logDialogShowing(const char*, const char*) {}

}  // namespace project::specialEvents::competition::util
