#pragma once
// The level-up manager, as far as the remote configuration reaches it: the holder of the
// "levelUp_config" section, read when the event takes its configuration. The event itself
// arrives with the level-up subsystem.
#include <nlohmann/json.hpp>

namespace project::specialEvents::levelUp {

class LevelUpManager {
public:
    // The last "levelUp_config" value of a reply that had the key; a reply without it leaves it.
    static inline nlohmann::json ParseConfig = nullptr;
};

}  // namespace project::specialEvents::levelUp
