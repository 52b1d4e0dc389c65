#pragma once
// The live state of the gift quest: the settings read from "santa_event_config", the iteration
// and its window worked out from the device clock, the iteration's event level, the key count
// with its change events, a won event level, and the player's score row of the iteration in the
// cloud class "Event1Board". The saved progress is read afresh from the save store at each use.
//
// Sections: settings (ParseEventData), timing (ITimeredEvent), levels, keys, victory and the
// cloud row, static lookups over the saved record.
#include <cstdint>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "orrinFramework/util/EventSender.h"
#include "project/specialEvents/abstract/EventsAppHelper.h"
#include "project/specialEvents/abstract/ITimeredEvent.h"
#include "project/specialEvents/xmasGift/config/EventGiftData.h"
#include "project/specialEvents/xmasGift/data/SantaQuestSavableData.h"

namespace project::specialEvents::xmasGift::data {

class SantaEventData : public abstract::EventsAppHelper,
                       public abstract::ITimeredEvent,
                       public std::enable_shared_from_this<SantaEventData> {
public:
    using Event = std::shared_ptr<orrinFramework::util::EventSender>;
    static constexpr double NaN = std::numeric_limits<double>::quiet_NaN();
    // Limits of the reader (the remote object is outside input).
    static constexpr std::size_t MAX_LEVELS = 1000;
    static constexpr std::size_t MAX_GIFTS = 64;

    SantaEventData();

    // ---- settings ---------------------------------------------------------------------
    std::string name;
    std::string idPrefix;
    double startTime = NaN;  // ms since 1970; not a number: the event never starts
    std::string serverTimeStamp;
    std::int32_t duration = 0;  // hours of the active window
    std::int32_t delay = 0;     // hours of the pause after it
    std::int32_t availableFromLevel = 0;
    std::int32_t repeatCount = 0;
    std::vector<std::int32_t> levelsId;
    bool useFirst = false;
    bool useGift = false;
    std::vector<config::EventGiftData> freeGift;
    bool hasLevelsId = false;   // the object carried a "levelsId" list
    bool hasFreeGift = false;   // the object carried a "freeGift" list
    double levels_delay = NaN;  // hours
    std::int32_t level_repeats = 0;
    double chests_delay = NaN;  // hours

    // Never fails: integers truncate (texts of digits convert, a missing key is 0), reals are
    // not a number when missing; "startTime" is a date-time text (platform::core::DateText) or
    // a number of milliseconds. The timing is not computed until updateData().
    static std::shared_ptr<SantaEventData> ParseEventData(const nlohmann::json& configObj);
    // The object can run: a non-empty "levelsId" and a "freeGift" list.
    bool isUsable() const { return !levelsId.empty() && hasFreeGift; }

    // ---- timing -----------------------------------------------------------------------
    double TimeForNewMs() const override { return _timeForNew; }
    double TimeLeftMs() const override { return _timeLeft; }
    std::int32_t CurrentIteration() const override { return _iteration; }
    bool IsEventValid() const override { return _valid; }
    void updateData() override;

    // ---- levels -----------------------------------------------------------------------
    // The event levels of the iteration (one level number); none before the first
    // updateData() and for an empty "levelsId".
    const std::vector<std::int32_t>& Levels() const { return _levels; }

    // ---- keys ---------------------------------------------------------------------------
    static std::int32_t KeysCount();
    // Raises increasingKeysEvent or decreasingKeysEvent (before the count is stored), stores
    // and writes, then raises keysCountChanged.
    void setKeysCount(std::int32_t value);
    const Event increasingKeysEvent;
    const Event decreasingKeysEvent;
    const Event keysCountChanged;

    // ---- victory and the cloud row ------------------------------------------------------
    // Scores 30, 20, 20 by try.
    static std::int32_t GetScoreByRepeats(std::int32_t repeats);
    // The last played slot won with that score; one key more (no key event); written; the
    // score sent to the row of the slot's iteration.
    void SetLevelVictory(std::int32_t levelScore);
    // Sends the score to the saved row of its iteration, or makes one.
    void updateEventRecord();
    // A higher iteration than the saved one starts its progress: fresh level slots and a new
    // row; keys, chests and flags carry over.
    void CheckIteration();

    // ---- lookups over the saved record ------------------------------------------------
    static EventLevelData* GetEventLevelDataByIndex(std::int32_t levelIndx);
    static EventChestData* GetEventChestDataByIndex(std::int32_t indx);
    static EventLevelData* GetLastPlayedEventLevelData();
    static bool IsAllEventLevelsDone();

private:
    static std::shared_ptr<SantaQuestSavableData> record();
    static void writeStore();
    // The iteration a score of the saved progress belongs to.
    std::int32_t progressIteration() const;
    void createRow(std::int32_t iteration);
    void chooseLevels(std::int64_t iterationIndex);

    std::int32_t _iteration = 0;
    double _timeLeft = 0;
    double _timeForNew = 0;
    bool _valid = false;
    std::vector<std::int32_t> _levels;
};

}  // namespace project::specialEvents::xmasGift::data
