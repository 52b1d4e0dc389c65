/*
 * Stamps, times and serializes the slots of the gift quest's saved record. Starting or losing a
 * try, or opening a chest, stores the device's current time as text in the slot. The remaining
 * wait is worked out from that text and the current event's delay whenever it is asked for, so no
 * timer has to run in between. The icon state combines the event's validity, the slot's
 * completion, its tries and that wait. toObject() builds the JSON whose keys
 * SantaQuestSavableDataHelper::Parse() looks up, so a key renamed on one side only loses its saved
 * value.
 */
#include "project/specialEvents/xmasGift/data/SantaQuestSavableData.h"

#include <cmath>
#include <limits>
#include <stdexcept>

#include "platform/core/Clock.h"
#include "platform/core/DateText.h"
#include "project/app/Application.h"
#include "project/data/AppData.h"
#include "project/specialEvents/xmasGift/SantaQuestEventManager.h"
#include "project/specialEvents/xmasGift/data/SantaEventData.h"

namespace project::specialEvents::xmasGift::data {

namespace {

std::string nowText() {
    return platform::core::DateText::localIso(platform::core::Clock::device().nowMs());
}

// Without application data this does nothing and raises no error; the change then stays in memory.
void writeStore() {
    if (auto data = app::Application::instance().data)
        data->write();
}

bool never(const std::string& stamp) {
    return stamp.empty() || stamp == "0";
}

// Milliseconds left of a wait of delayHours since stamp; see GetTimeForStartLevel.
double waitSince(const std::string& stamp, double delayHours) {
    if (never(stamp))
        return 0;
    const auto then = platform::core::DateText::parse(stamp);
    if (!then)
        return 0;  // an elapsed time that is not a number counts as no wait
    // Everything is compared in seconds and returned in milliseconds. With a delay of 2 hours and
    // a stamp 30 minutes old, elapsed is 1800 and wait is 7200, so the result is 5400 * 1000 =
    // 5400000.
    const double elapsed =
        static_cast<double>(platform::core::Clock::device().nowMs() - *then) / 1000.0;
    if (elapsed < 0)
        return 0;  // a stamp in the future
    // (A stamp of this very moment waits the whole delay.)
    const double wait = delayHours * 3600.0;
    // A delay that is not a number makes this comparison false, so it carries through to the
    // result instead of turning into 0.
    if (elapsed > wait)
        return 0;
    return (wait - elapsed) * 1000.0;
}

}  // namespace

// ---- EventLevelData ------------------------------------------------------------------------
nlohmann::json EventLevelData::toObject() const {
    return {{"lastPlayTime", lastPlayTime},
            {"playCount", playCount},
            {"levelIndx", levelIndx},
            {"isCompleted", isCompleted},
            {"currentScore", currentScore}};
}

void EventLevelData::SetLevelStartTime() {
    lastPlayTime = nowText();
    // The count stops at the largest 32-bit value, because one more would overflow a signed
    // integer, which is undefined behaviour.
    if (playCount < std::numeric_limits<std::int32_t>::max())
        ++playCount;
    writeStore();
}

// The try itself is counted in SetLevelStartTime(), so playCount is left alone here, and so is
// currentScore. The new stamp makes the wait run from the loss, not from the start.
void EventLevelData::SetTimeForLevelFailure() {
    isCompleted = false;
    lastPlayTime = nowText();
    writeStore();
}

void EventLevelData::SetTimeForLevelVictory() {
    isCompleted = true;
    lastPlayTime = nowText();
}

// With level_repeats at 3, a playCount of 0 to 2 leaves a try and 3 does not.
bool EventLevelData::IsHaveAnotherTry() const {
    const auto event = SantaQuestEventManager::currentOfApp();
    return event && playCount < event->level_repeats;
}

double EventLevelData::GetTimeForStartLevel() const {
    const auto event = SantaQuestEventManager::currentOfApp();
    if (!event)
        return -1;
    return waitSince(lastPlayTime, event->levels_delay);
}

std::int32_t EventLevelData::GetLevelIconState(std::int32_t levelIndex) {
    const auto event = SantaQuestEventManager::currentOfApp();
    // Refreshed first, because IsEventValid() and TimeLeftMs() below only return stored fields.
    if (event)
        event->updateData();
    auto* slot = SantaEventData::GetEventLevelDataByIndex(levelIndex);
    // The slot is checked before the event, so an unknown index throws even when no event is
    // current.
    if (!slot)
        throw std::runtime_error("No have EventLevelData with index: " +
                                 std::to_string(levelIndex));
    if (!event || !event->IsEventValid())
        return IconStates::Disable;
    // Completion wins over tries and waits: a level won on its last try still shows as Done.
    if (slot->isCompleted)
        return IconStates::Done;
    const bool tryLeft = slot->IsHaveAnotherTry();
    if (never(slot->lastPlayTime))
        return tryLeft ? IconStates::Active : IconStates::Disable;
    const double wait = slot->GetTimeForStartLevel();
    if (wait == 0)
        return tryLeft ? IconStates::Active : IconStates::Disable;
    // A wait that is not a number fails the comparison: Disable.
    if (event->TimeLeftMs() >= wait && tryLeft)
        return IconStates::DisableAndTimer;
    // Reached when no try is left or the wait would outlast the event: with 3600000 ms left and a
    // wait of 7200000 ms, a countdown would end too late to play.
    return IconStates::Disable;
}

// ---- EventChestData ------------------------------------------------------------------------
nlohmann::json EventChestData::toObject() const {
    return {{"lastOpenTime", lastOpenTime}, {"chestIndx", chestIndx}};
}

void EventChestData::SetOpenTime() {
    MarkOpenTime();
    writeStore();
}

void EventChestData::MarkOpenTime() {
    lastOpenTime = nowText();
}

double EventChestData::GetTimeForOpenChest() const {
    const auto event = SantaQuestEventManager::currentOfApp();
    if (!event)
        return -1;
    return waitSince(lastOpenTime, event->chests_delay);
}

// ---- SantaQuestSavableData -----------------------------------------------------------------
nlohmann::json SantaQuestSavableData::toObject() const {
    // The order of the list matters, since Parse() gives a slot without a stored index its
    // position.
    auto levels = nlohmann::json::array();
    for (const auto& l : levelsData)
        levels.push_back(l.toObject());
    auto chests = nlohmann::json::array();
    for (const auto& c : chestsData)
        chests.push_back(c.toObject());
    return {{"wasEventAutoOpened", wasEventAutoOpened},
            {"isTipsShowed", isTipsShowed},
            {"board1RecordId", board1RecordId},
            {"board1RecordIteration", board1RecordIteration},
            {"levelsData", std::move(levels)},
            {"chestsData", std::move(chests)},
            {"lastPlayedEventLevelIndex", lastPlayedEventLevelIndex},
            {"goldKeysCount", goldKeysCount},
            {"totalUserScore", totalUserScore},
            {"lastIterationPlay", lastIterationPlay},
            {"cloudEventId", cloudEventId},
            {"eventPlayerName", eventPlayerName},
            {"isSantaQuestLevelLaunched", isSantaQuestLevelLaunched}};
}

// Added up in 64 bits so that the sum can be compared with the 32-bit limits before it is
// narrowed. Two slots of 2000000000 make 4000000000, which is returned as 2147483647.
std::int32_t SantaQuestSavableData::GetOneEventScore() const {
    std::int64_t sum = 0;
    for (const auto& slot : levelsData)
        sum += slot.currentScore;
    if (sum > std::numeric_limits<std::int32_t>::max())
        return std::numeric_limits<std::int32_t>::max();
    if (sum < std::numeric_limits<std::int32_t>::min())
        return std::numeric_limits<std::int32_t>::min();
    return static_cast<std::int32_t>(sum);
}

}  // namespace project::specialEvents::xmasGift::data
