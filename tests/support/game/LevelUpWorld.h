#pragma once
// A level-up event as the game would hold it, for tests of the screens, dialogs and services
// that ask it: remote settings, the player's highest level and a saved state record go into the
// save store, and the real manager takes them by its own paths (adoption, the saved record, its
// refresh and update).
#include <cstdint>
#include <functional>
#include <memory>

#include <nlohmann/json.hpp>

#include "project/specialEvents/levelUp/LevelUpData.h"
#include "project/specialEvents/levelUp/LevelUpManager.h"

namespace support::game {

struct LevelUpSettings {
    std::int32_t availableFromLevel = 10;
    std::int32_t levelsFoundChest = 2;
    std::int32_t levelsFoundKey = 4;
    double keyHours = 2;       // "keyFoundDuration"
    double restoreHours = 2;   // "keyRestore"
    double chestDelayHours = 72;
    bool enabled = true;
    bool threeSets = true;
    bool segmentation = false;
};

class LevelUpWorld {
public:
    using Manager = project::specialEvents::levelUp::LevelUpManager;
    using Data = project::specialEvents::levelUp::LevelUpData;

    // A "levelUp_config" object as the remote configuration sends it.
    static nlohmann::json settings(const LevelUpSettings& s = {});
    // A state record in that state, every other field cleared; `tweak` may change it further.
    static Data record(std::int32_t state, const std::function<void(Data&)>& tweak = {});
    // Sets the remote settings and the save store's highest level and state record, makes the
    // manager, puts it into the application's registry (made when missing) and refreshes it.
    // The save store must exist.
    static std::shared_ptr<Manager> make(std::int32_t maxDoneLevel, const Data& state,
                                         const nlohmann::json& remote = settings());
};

}  // namespace support::game
