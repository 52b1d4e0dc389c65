/*
 * Answers questions about time and multipliers from the state of the running application, keeping
 * only the developers' preset time itself. Each answer is worked out anew at the call, so it can
 * change as a level starts, is lost or is won.
 */
#include "project/specialEvents/competition/config/CompetitionSettings.h"

#include "platform/core/Clock.h"
#include "project/app/Application.h"
#include "project/app/GameMode.h"
#include "project/data/AppData.h"
#include "project/location/GameLocation.h"
#include "project/managers/OnlineTimeManager.h"

namespace project::specialEvents::competition::config {

std::int64_t CompetitionSettings::getNowTime() {
    // The preset changes only the time returned here; isServerTimeKnown does not look at it.
    if (PresetTime != -1)
        return PresetTime;
    const auto& time = app::Application::instance().onlineTimeManager;
    return time ? time->getTimeNow() : platform::core::Clock::device().nowMs();
}

bool CompetitionSettings::isServerTimeKnown() {
    const auto& time = app::Application::instance().onlineTimeManager;
    return time && time->isOnlineTimeReceived();
}

std::int32_t CompetitionSettings::getMultiplierForNormalLevel(std::int32_t levelNum) {
    const auto data = app::Application::instance().data;
    if (!data)
        return MULTIPLIER_FIRST_TRY;
    const std::int32_t maxDone = data->maxDoneLevel();
    if (levelNum <= maxDone)
        return MULTIPLIER_REPLAY_ALREADY_COMPLETED;
    // The start of a level raises the count before the level's controller asks, so during the
    // first attempt it already reads 1.
    const auto* level = location::GameLocation::instance();
    // With ten levels won, level 11 at play count 1 gives 50 while it is played. Once that attempt
    // is defeated, playingIt turns false and the same count gives 14.
    const bool playingIt = level && levelNum == data->levelNum && !level->isDefeated;
    const bool tried = playingIt ? data->maxDonePlayCount > 1 : data->maxDonePlayCount > 0;
    if (levelNum == maxDone + 1 && tried)
        return MULTIPLIER_OTHER_TRY;
    return MULTIPLIER_FIRST_TRY;
}

// The game mode is asked even when an event id is given, so while it runs every id gets 25.
std::int32_t CompetitionSettings::getMultiplierForEvent(std::int32_t eventId) {
    return eventId == 1 || app::GameMode::isSantaDailyQuest() ? MULTIPLIER_SANTA_QUEST : 0;
}

}  // namespace project::specialEvents::competition::config
