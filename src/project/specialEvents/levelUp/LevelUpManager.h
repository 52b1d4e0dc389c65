#pragma once
// The level-up manager, as far as the remote configuration and a level reach it: the holder of
// the "levelUp_config" section, read when the event takes its configuration, and the key check
// of a level start. The event itself arrives with the level-up subsystem; until then no key is
// ever active.
#include <functional>
#include <memory>

#include <nlohmann/json.hpp>

#include "orrinFramework/util/EventSender.h"
#include "project/specialEvents/abstract/IEventsManager.h"
#include "project/util/ServerDate.h"

namespace platform::display {
class DisplayObject;
class DisplayObjectContainer;
}  // namespace platform::display
namespace orrinFramework::interfaces {
class IDestroyable;
}

namespace project::specialEvents::levelUp {

class LevelUpManager : public abstract::IEventsManager {
public:
    // The last "levelUp_config" value of a reply that had the key; a reply without it leaves it.
    static inline nlohmann::json ParseConfig = nullptr;

    bool IsEventReady() const override { return eventReady; }
    // The event reads its configuration once it arrives; until then a refresh is only counted.
    void refreshEventDataFromConfig() override { ++refreshes; }
    int refreshes = 0;
    // A won level tells the event's controller that the next level was reached.
    void nextLevelReached() { ++levelsReached; }
    bool eventReady = false;
    int levelsReached = 0;
    bool isKeyActive(bool afterLevelCompleted) const {
        return afterLevelCompleted ? keyActiveNow : keyActiveAtStart;
    }
    bool keyActiveAtStart = false;
    bool keyActiveNow = false;
    // The event's data: the levels of its chest and key (-1 beyond the last level or without
    // data) and the key's time left (ms; -1 while its start lies ahead).
    bool hasData = false;
    int chestLevel = -1;
    int keyLevel = -1;
    double timeTillKeyEnd = -1;
    int getChestLevelNumber() const { return chestLevel; }
    int getKeyLevelNumber() const { return keyLevel; }
    double getTimeTillKeyEnd() const { return timeTillKeyEnd; }
    // The event's button on the level map: whether it is offered now, and what makes it (the
    // event's own map button; none until the event exists).
    bool isLevelMapIconAvailable() const { return levelMapIconAvailable; }
    bool levelMapIconAvailable = false;
    std::function<std::shared_ptr<platform::display::DisplayObject>()> mapButtonFactory;

    // The chest and the key on the map's path: the event's map element, made on the map's
    // scrolling overlay (none until the event exists), and the hide animations it runs when the
    // player reaches them. Every change of chestState is told on stateChangedEvent.
    static constexpr int STATE_CHEST_READY_TO_HIDE = 3;
    static constexpr int STATE_CHEST_START_HIDE = 4;
    static constexpr int STATE_KEY_START_SHOW = 6;
    static constexpr int STATE_KEY_FOUND = 8;
    static constexpr int STATE_KEY_START_HIDE = 9;
    std::function<std::shared_ptr<orrinFramework::interfaces::IDestroyable>(
        const std::shared_ptr<platform::display::DisplayObjectContainer>& overlay)>
        mapElementFactory;
    const std::shared_ptr<orrinFramework::util::EventSender> stateChangedEvent =
        orrinFramework::util::EventSender::create();
    bool canHideChest() const { return chestState == STATE_CHEST_READY_TO_HIDE; }
    bool canHideKey() const { return chestState == STATE_KEY_FOUND; }
    void setChestState(int state) {
        chestState = state;
        stateChangedEvent->dispatch();
    }
    void startHideChestAnimation() { setChestState(STATE_CHEST_START_HIDE); }
    void startHideKeyNormalAnimation() { setChestState(STATE_KEY_START_HIDE); }
    // The key-gone notice of the event's controller: over the level screen, or queued on the map.
    void showKeyLostDialog() { ++keyLostDialogs; }
    int keyLostDialogs = 0;

    // The event's state (chestState) and what the level map's start-up asks of it.
    static constexpr int STATE_CHEST_HIDED = 5;
    static constexpr int STATE_KEY_HIDED = 10;
    static constexpr int STATE_CHEST_START_OPEN = 11;
    static constexpr int STATE_KEY_LOST = 15;
    static constexpr int STATE_KEY_LOST_INFO = 18;
    int chestState = 0;
    // The player's progress has reached the event.
    bool levelReached = false;
    bool welcomeShown = false;
    // Whether the event's controller exists.
    bool hasController = true;
    // Milliseconds until a lost key returns.
    double timeTillKeyRestore = 0;
    bool isOnAndReached() const { return eventReady && levelReached; }
    bool canShowLostKeyDialog() const {
        return isOnAndReached() && chestState == STATE_KEY_LOST_INFO;
    }
    bool canShowOpenChestDialog() const {
        return isOnAndReached() &&
               (chestState == STATE_KEY_HIDED || chestState == STATE_CHEST_START_OPEN);
    }
    bool canShowFindKeyDialog() const {
        return isOnAndReached() && chestState == STATE_CHEST_HIDED;
    }
    bool canShowWelcomeDialog(int maxDoneLevel, int maxLevelCount) const {
        return isOnAndReached() && !welcomeShown && maxDoneLevel < maxLevelCount - 7;
    }
    double getTimeTillKeyRestore() const { return timeTillKeyRestore > 0 ? timeTillKeyRestore : 0; }
    // The key-lost information counts as shown (saved by the event).
    void keyLostInfoShowed() { chestState = STATE_KEY_LOST; }

    // Reminders: whether the event is on for local notifications, when a lost key comes back
    // (ms since the epoch in the event's time; 0 for none) and the event's present time.
    bool readyForLocalNotifications = false;
    double timeWhenKeyRestoresMs = 0;
    bool isReadyForLocalNotifications() const { return readyForLocalNotifications; }
    double getTimeWhenKeyRestoresMs() const { return timeWhenKeyRestoresMs; }
    double getNowTime() const { return util::ServerDate().getTime(); }
};

}  // namespace project::specialEvents::levelUp
