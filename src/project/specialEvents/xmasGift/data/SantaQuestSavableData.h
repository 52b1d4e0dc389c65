#pragma once
// The gift quest's saved record (save key "xmasGiftEventData") and its slot records.
//
// Sections: EventLevelData (one event level slot), EventChestData (one chest slot),
// SantaQuestSavableData (the whole record). Times are local date-time texts; "" (or "0") means
// never. The slot rules (tries, waits, icon states) arrive with the gift quest.
#include <cstdint>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace project::specialEvents::xmasGift::data {

struct EventLevelData {
    std::string lastPlayTime;
    std::int32_t playCount = 0;
    std::int32_t levelIndx = 0;
    bool isCompleted = false;
    std::int32_t currentScore = 0;

    nlohmann::json toObject() const {
        return {{"lastPlayTime", lastPlayTime},
                {"playCount", playCount},
                {"levelIndx", levelIndx},
                {"isCompleted", isCompleted},
                {"currentScore", currentScore}};
    }
};

struct EventChestData {
    std::string lastOpenTime;
    std::int32_t chestIndx = 0;

    nlohmann::json toObject() const {
        return {{"lastOpenTime", lastOpenTime}, {"chestIndx", chestIndx}};
    }
};

struct SantaQuestSavableData {
    bool wasEventAutoOpened = false;
    bool isTipsShowed = false;
    std::string board1RecordId;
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
};

}  // namespace project::specialEvents::xmasGift::data
