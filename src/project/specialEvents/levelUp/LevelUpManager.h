#pragma once
// The level-up event, the third event of the registry: it adopts and parses the remote settings,
// keeps the live state record, moves the state on time and on the player's progress, chooses the
// player's segment and reports it to the cloud, hands out the chest's gift sets in turn, and
// answers what the level map, the level-end dialogs, the level and the analytics ask of it.
//
// Sections: the registry's interface; state and settings; moves; questions; gifts; the state
// record's host.
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include <nlohmann/json.hpp>

#include "orrinFramework/util/EventSender.h"
#include "project/data/GiftBoosterData.h"
#include "project/specialEvents/abstract/EventsAppHelper.h"
#include "project/specialEvents/abstract/IEventsManager.h"
#include "project/specialEvents/levelUp/LevelUpConfig.h"
#include "project/specialEvents/levelUp/LevelUpData.h"

namespace project::specialEvents::levelUp {

class LevelUpEventController;

class LevelUpManager : public abstract::EventsAppHelper,
                       public abstract::IEventsManager,
                       public LevelUpData::Host,
                       public std::enable_shared_from_this<LevelUpManager> {
public:
    // Recorded play days needed before a segment is chosen.
    static constexpr int ADAPTIVE_SYSTEM_MIN_DAYS = 3;
    static constexpr int MAX_SEGMENT = 6;

    // The last "levelUp_config" value of a remote reply that had the key; a reply without it
    // leaves it. Read at each refresh.
    static inline nlohmann::json ParseConfig = nullptr;

    LevelUpManager();
    ~LevelUpManager() override;

    // ---- the registry's interface ---------------------------------------------------------
    bool IsEventReady() const override { return _ready; }
    // Adopts ParseConfig when the build may, parses the settings and the saved state afresh,
    // applies the segment, and runs the update (before the re-read and, once ready, after it).
    void refreshEventDataFromConfig() override;

    // ---- state and settings --------------------------------------------------------------------
    // Rebuilt at every refresh; none before the first.
    const std::shared_ptr<LevelUpData>& eventData() const { return _eventData; }
    const std::shared_ptr<LevelUpConfig>& config() const { return _config; }
    // Made at the first refresh with the event switched on; kept for the life of the process.
    const std::shared_ptr<LevelUpEventController>& controller() const { return _controller; }
    // Raised without an argument on every state change.
    const std::shared_ptr<orrinFramework::util::EventSender> stateChangedEvent;

    // Settings parsed, switched on and named "levelUp", and a cycle (key time plus restore
    // time) above 0. Settings that fail the last test count as off; that is logged once.
    bool isEnabled() const;
    // The highest completed level is at least the settings' availableFromLevel.
    bool isLevelReached() const;

    // ---- moves ---------------------------------------------------------------------------------
    // Only while ready, enabled and reached: the long-absence correction, the level checks, the
    // chest delay, the restore of a lost key and the end of the key's time.
    void updateEvent();
    // Only while enabled and reached: the chest (state 2) or, in time, the key (state 7) reached.
    void nextLevelReached();
    void welcomeDialogShowed();
    void defineKeyPositionChangeState();
    void boostersTook();
    // The live record becomes the saved record's "data"; the save store is written.
    void saveData();
    // The record's cleared values, saved, without a state-changed notice (another player).
    void clearProgress();

    // ---- questions -----------------------------------------------------------------------------
    bool canShowWelcomeDialog() const;
    bool canShowFindKeyDialog() const;
    bool canShowLostKeyDialog() const;
    bool canShowOpenChestDialog() const;
    bool canHideChest() const;
    bool canHideKey() const;
    bool isLevelMapIconAvailable() const;
    bool isKeyActive(bool afterLevelCompleted) const;
    bool isLevelInChestRange(std::int64_t levelNum) const;
    bool isLevelInKeyRange(std::int64_t levelNum) const;
    bool isReadyForLocalNotifications() const;
    // The record's state, -1 without a record.
    std::int32_t chestState() const { return _eventData ? _eventData->chestState : -1; }

    // ---- gifts -----------------------------------------------------------------------------------
    // The gift set of this chest opening (logged as one economy row); the sets rotate when the
    // second and the third are both present.
    std::vector<project::data::GiftBoosterData> getGiftData();
    // The source under which the chest's gift is owed while it flies (PendingGrants).
    static constexpr const char* GRANT_SOURCE = "levelUp";
    // The chest's gift starts (state 13): a gift still owed from an opening cut short is handed
    // back as it stands; else the gift set of this opening is chosen (the sets rotating as in
    // getGiftData) and recorded as owed. State, owed gift and set number go in one write; a new
    // gift's economy row follows it.
    std::vector<project::data::GiftBoosterData> startTakeGift();

    // ---- the state record's host -------------------------------------------------------------
    const LevelUpConfig* currentConfig() const override { return _config.get(); }
    std::int32_t maxDoneLevel() const override;
    std::int32_t maxLevelCount() const override;
    void onStateChanged() override;

private:
    bool isOnAndReached() const { return isEnabled() && isLevelReached(); }
    // The key stands levelsFoundKey + 1 levels above the highest completed level, with a full
    // key time from now; saved.
    void defineKeyPositionAndTime();
    void applySegment();
    // The segment of today: the one chosen today, else a new one from the last days' wins
    // (stored and posted), else -1 with too few days recorded.
    std::int32_t chooseSegment();
    void postSegmentRow(bool activeLevelUp);
    void updateSegmentRow();
    // The gift set of this opening; the rotation moves on in memory (not saved).
    std::vector<project::data::GiftBoosterData> chooseGiftSet();
    void logChestEconomy();
    void listenCloud();
    void onMaxDoneLevelUpdated();
    void onSwitchPlayer();

    std::shared_ptr<LevelUpData> _eventData;
    std::shared_ptr<LevelUpConfig> _config;
    std::shared_ptr<LevelUpEventController> _controller;
    bool _ready = false;
    bool _listensToCloud = false;
    mutable bool _loggedBadCycle = false;
};

}  // namespace project::specialEvents::levelUp
