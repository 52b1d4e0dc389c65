#pragma once
// The gift quest's saved record (save key "xmasGiftEventData") and its slot records.
//
// Sections: IconStates (the four looks of an event level's icon), EventLevelData (one event
// level slot: tries, waits, icon state), EventChestData (one chest slot: its wait),
// SantaQuestSavableData (the whole record).
//
// Moments are written as ISO 8601 texts with the device's offset (platform::core::DateText);
// older local texts such as "2020/12/01 18:30:00" still read. "" (or "0") means never. The
// rules read the gift quest's current event from the application's manager.
#include <cstdint>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace project::specialEvents::xmasGift::data {

class IconStates {
public:
    IconStates() = delete;
    static constexpr std::int32_t Disable = -1;
    static constexpr std::int32_t DisableAndTimer = 0;
    static constexpr std::int32_t Active = 1;
    static constexpr std::int32_t Done = 2;
};

struct EventLevelData {
    std::string lastPlayTime;
    std::int32_t playCount = 0;
    std::int32_t levelIndx = 0;
    bool isCompleted = false;
    std::int32_t currentScore = 0;

    nlohmann::json toObject() const;

    // A try starts: stamped now, one try more, the store written.
    void SetLevelStartTime();
    // The try was lost: not completed, stamped now, the store written.
    void SetTimeForLevelFailure();
    // The try was won: completed, stamped now; the caller writes.
    void SetTimeForLevelVictory();
    // A current event exists and fewer than its level_repeats tries were started.
    bool IsHaveAnotherTry() const;
    // Milliseconds until the next try may start: -1 without a current event, 0 when never
    // played, when the wait has passed, for a stamp in the future or one that does not read;
    // not a number when the event's wait is not a number.
    double GetTimeForStartLevel() const;
    // The icon state of the slot with that index. Fails with "No have EventLevelData with
    // index: <index>" when the record has none.
    static std::int32_t GetLevelIconState(std::int32_t levelIndex = 0);
};

struct EventChestData {
    std::string lastOpenTime;
    std::int32_t chestIndx = 0;

    nlohmann::json toObject() const;

    // Opened now; the store written.
    void SetOpenTime();
    // Opened now; the caller writes (with the rest of a purchase, in one write).
    void MarkOpenTime();
    // Milliseconds until the chest may open again, by the rule of the level slot's wait over
    // chests_delay.
    double GetTimeForOpenChest() const;
};

struct SantaQuestSavableData {
    // The iteration of board1RecordId when it is not known (records written before it was kept).
    static constexpr std::int32_t UNKNOWN_ITERATION = -1;

    bool wasEventAutoOpened = false;
    bool isTipsShowed = false;
    std::string board1RecordId;
    // The iteration whose Event1Board row board1RecordId is.
    std::int32_t board1RecordIteration = UNKNOWN_ITERATION;
    std::vector<EventLevelData> levelsData;
    std::vector<EventChestData> chestsData;
    std::int32_t lastPlayedEventLevelIndex = -1;
    std::int32_t goldKeysCount = 0;
    std::int32_t totalUserScore = 0;
    std::int32_t lastIterationPlay = 0;
    std::string cloudEventId;
    std::string eventPlayerName = "player_1_def";
    // Written with the record, never read back: false after every start.
    bool isSantaQuestLevelLaunched = false;

    nlohmann::json toObject() const;
    // The sum of the level slots' scores (saturating).
    std::int32_t GetOneEventScore() const;
};

}  // namespace project::specialEvents::xmasGift::data
