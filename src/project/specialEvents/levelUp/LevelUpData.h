#pragma once
// The level-up event's saved state: which of the twenty states the cycle is in, where the chest
// and the key stand on the level map, and when the key's search time, a lost key's restore wait
// and the chest delay end. Every time rule reads the device clock (LevelUpConfig::nowDate) and
// the settings of the event's host (its manager), which also hears every state change.
//
// Sections: states; fields; host; derived levels and times; changes; stored form.
#include <cstdint>
#include <memory>
#include <string>

#include <nlohmann/json.hpp>

namespace project::specialEvents::levelUp {

class LevelUpConfig;

class LevelUpData {
public:
    // ---- states ---------------------------------------------------------------------------
    static constexpr std::int32_t STATE_NONE = -1;
    static constexpr std::int32_t STATE_NORMAL = 0;
    static constexpr std::int32_t STATE_ACTIVE = 1;
    static constexpr std::int32_t STATE_CHEST_ON_STAGE = 2;
    static constexpr std::int32_t STATE_CHEST_READY_TO_HIDE = 3;
    static constexpr std::int32_t STATE_CHEST_START_HIDE = 4;
    static constexpr std::int32_t STATE_CHEST_HIDED = 5;
    static constexpr std::int32_t STATE_KEY_START_SHOW = 6;
    static constexpr std::int32_t STATE_KEY_ON_STAGE = 7;
    static constexpr std::int32_t STATE_KEY_FOUND = 8;
    static constexpr std::int32_t STATE_KEY_START_HIDE = 9;
    static constexpr std::int32_t STATE_KEY_HIDED = 10;
    static constexpr std::int32_t STATE_CHEST_START_OPEN = 11;
    static constexpr std::int32_t STATE_CHEST_READY_GAVE_BOOSTERS = 12;
    static constexpr std::int32_t STATE_GIFT_START_TAKE = 13;
    static constexpr std::int32_t STATE_GIFT_TOOK = 14;
    static constexpr std::int32_t STATE_KEY_LOST = 15;
    static constexpr std::int32_t STATE_WAIT_NEXT_CHEST = 16;
    static constexpr std::int32_t STATE_KEY_START_LOST = 17;
    static constexpr std::int32_t STATE_KEY_LOST_INFO = 18;

    // The cleared values.
    static constexpr std::int32_t CLEARED_LEVEL_START = 2147483647;
    // 2010 ms after the epoch: a date long past.
    static constexpr std::int64_t CLEARED_DATE = 2010;
    static constexpr const char* CORRECTION_ERROR = "orrin: config calculations went wrong";
    static constexpr std::size_t MAX_RECORD_ID_LENGTH = 64;

    // ---- fields (in the stored record's order) ---------------------------------------------
    std::int32_t levelStartNum = CLEARED_LEVEL_START;
    std::int32_t chestState = STATE_NONE;
    std::int32_t chestLevel = 0;  // kept, never read: the chest's level is computed
    std::int32_t keyLevel = 0;    // the highest completed level when the key was anchored
    std::int64_t chestOpenTime = CLEARED_DATE;
    std::int64_t keyShowTime = CLEARED_DATE;
    std::int64_t keyStartRestoreTime = CLEARED_DATE;
    bool welcomeShowed = false;
    std::int32_t userSegment = -1;
    std::int64_t userSegmentDate = CLEARED_DATE;
    std::string userSegmentRecordId;
    std::int32_t prizeSetId = 0;

    // ---- host --------------------------------------------------------------------------------
    // What the record reads of its surroundings; the manager is the host of its live record.
    class Host {
    public:
        virtual ~Host() = default;
        // None while no configuration was parsed: the key and restore times count as 0.
        virtual const LevelUpConfig* currentConfig() const = 0;
        virtual std::int32_t maxDoneLevel() const = 0;
        virtual std::int32_t maxLevelCount() const = 0;
        virtual void onStateChanged() = 0;
    };
    void setHost(std::weak_ptr<Host> host) { _host = std::move(host); }

    // ---- derived levels and times (milliseconds; "now" is LevelUpConfig::nowDate) -----------
    // levelStartNum + levelsFoundChest, -1 above maxLevelCount.
    std::int64_t getChestLevelNumber() const;
    // keyLevel + levelsFoundKey + 1, -1 above maxLevelCount.
    std::int64_t getKeyLevelNumber() const;
    // -1 while now is not after keyShowTime; the time left of the key's search; 0 after it.
    double getTimeTillKeyEnd() const;
    bool isKeyValidByTime() const { return getTimeTillKeyEnd() > 0; }
    double getTimeWhenKeyEndsMs() const;
    double getTimeWhenKeyRestoresMs() const;
    double getTimeTillKeyRestore() const;
    bool isKeyRestored() const;
    bool isChestRestore() const;
    // A date on or before 2010-01-01 00:00 local time is unset for the long-absence correction.
    static bool isUnsetDate(std::int64_t date);

    // ---- changes ----------------------------------------------------------------------------
    // Sets the state and tells the host; saving is the caller's.
    void changeState(std::int32_t newState);
    // The cleared values, keyLevel and chestLevel kept; no state-changed notice.
    void clearProgress();
    // The long-absence correction: moves keyShowTime and keyStartRestoreTime forward by whole
    // cycles (key time plus restore time) until each lies less than a cycle before now; unset
    // dates and dates ahead stay. True when a date moved. Fails with CORRECTION_ERROR, changing
    // nothing, when a date is set and the cycle is not positive.
    bool updateTimeValues();

    // ---- stored form -----------------------------------------------------------------------
    // A cleared record with each readable key of o copied; null or a non-object gives a
    // cleared record. Values a record never holds (a state outside -1..18, a segment outside
    // -1..6, a gift set outside 0..2, an over-long row id) read as their cleared values.
    static std::shared_ptr<LevelUpData> parseFromObject(const nlohmann::json& o);
    nlohmann::json toObject() const;

private:
    double keyDurationMs() const;
    double restoreMs() const;
    double chestDelayMs() const;

    std::weak_ptr<Host> _host;
};

}  // namespace project::specialEvents::levelUp
