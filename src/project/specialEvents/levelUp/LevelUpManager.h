#pragma once
// The level-up manager, as far as the remote configuration and a level reach it: the holder of
// the "levelUp_config" section, read when the event takes its configuration, and the key check
// of a level start. The event itself arrives with the level-up subsystem; until then no key is
// ever active.
#include <nlohmann/json.hpp>

namespace project::specialEvents::levelUp {

class LevelUpManager {
public:
    // The last "levelUp_config" value of a reply that had the key; a reply without it leaves it.
    static inline nlohmann::json ParseConfig = nullptr;

    bool IsEventReady() const { return eventReady; }
    // A won level tells the event's controller that the next level was reached.
    void nextLevelReached() { ++levelsReached; }
    bool eventReady = false;
    int levelsReached = 0;
    bool isKeyActive(bool /*afterLevelCompleted*/) const { return false; }
};

}  // namespace project::specialEvents::levelUp
