/*
 * Sets up a level-up event from three inputs: the player's highest finished level, a saved state
 * record and a remote configuration. All three are in place before the manager is made and
 * refreshed, so the refresh works from them. The application must already hold its data; a missing
 * events manager is created here. The configuration is static and outlives the call.
 */
#include "support/game/LevelUpWorld.h"

#include "project/app/Application.h"
#include "project/data/AppData.h"
#include "project/specialEvents/SpecialEventsManager.h"
#include "project/specialEvents/levelUp/LevelUpSavableData.h"

namespace support::game {

using nlohmann::json;

json LevelUpWorld::settings(const LevelUpSettings& s) {
    json o = {{"name", "levelUp"},
              {"enabled", s.enabled ? 1 : 0},
              {"availableFromLevel", s.availableFromLevel},
              {"levelsFoundChest", s.levelsFoundChest},
              {"levelsFoundKey", s.levelsFoundKey},
              {"chestDelay", s.chestDelayHours},
              {"keyFoundDuration", s.keyHours},
              {"keyRestore", s.restoreHours},
              {"giftConfig", {{"bomb1", 5}}},
              {"minIos", 300},
              {"minAndroid", 300}};
    // The first gift set is always present; the second and third come together or not at all.
    if (s.threeSets) {
        o["giftConfig2"] = {{"bomb2", 5}};
        o["giftConfig3"] = {{"bomb3", 5}};
    }
    if (s.segmentation) {
        o["segmentationEnabled"] = true;
        o["groupsConfig"] = json::object();
        // Both tables are indexed by the number in the key, 0 to 6, so they must keep seven
        // entries each. For example, "wins3lvl" gets goal 5 and timer 90.
        const int goals[] = {3, 3, 4, 5, 6, 6, 6};
        const int timers[] = {60, 90, 90, 90, 90, 75, 30};
        for (int i = 0; i <= 6; ++i)
            o["groupsConfig"]["wins" + std::to_string(i) + "lvl"] = {{"goal", goals[i]},
                                                                     {"timer", timers[i]}};
    }
    return o;
}

// The tweak runs after the state is set, so it can fill in other fields or override the state
// itself; an empty one is skipped.
LevelUpWorld::Data LevelUpWorld::record(std::int32_t state, const std::function<void(Data&)>& tweak) {
    Data d;
    d.chestState = state;
    if (tweak)
        tweak(d);
    return d;
}

std::shared_ptr<LevelUpWorld::Manager> LevelUpWorld::make(std::int32_t maxDoneLevel,
                                                          const Data& state, const json& remote) {
    auto& application = project::app::Application::instance();
    const auto& data = application.data;
    data->setMaxDoneLevel(maxDoneLevel);
    if (!data->levelUp)
        data->levelUp = std::make_shared<project::specialEvents::levelUp::LevelUpSavableData>();
    // A fresh copy, so later changes to the saved record do not reach the caller's object.
    data->levelUp->data = std::make_shared<Data>(state);
    data->write();
    Manager::ParseConfig = remote;
    if (!application.eventsManager)
        application.eventsManager = std::make_shared<project::specialEvents::SpecialEventsManager>();
    auto manager = std::make_shared<Manager>();
    // Registered before the refresh, so code that looks the manager up through the application
    // meanwhile finds this one.
    application.eventsManager->levelUp = manager;
    manager->refreshEventDataFromConfig();
    return manager;
}

}  // namespace support::game
