/*
 * Works out the level mode in a fixed order: the level map ends the search, then the gift quest
 * replaces the normal mode, then the competition and last the level-up event refine what the
 * earlier steps left. Swapping steps would change the result, since the later ones branch on the
 * mode so far.
 */
#include "project/util/LogHelper.h"

#include "project/app/Application.h"
#include "project/data/AppData.h"
#include "project/location/GameLocation.h"
#include "project/location/LevelModes.h"
#include "project/preloader/ScreenNames.h"
#include "project/screen/Screen.h"
#include "project/screen/ScreenManager.h"
#include "project/specialEvents/xmasGift/data/SantaQuestSavableData.h"

namespace project::util {

using location::LevelModes;

std::int32_t LogHelper::getLevelMode() const {
    auto& app = app::Application::instance();
    if (app.screenManager && app.screenManager->currentScreen &&
        app.screenManager->currentScreen->name == preloader::ScreenNames::LEVEL_PACK)
        return 0;

    std::int32_t mode = LevelModes::NORMAL;
    if (app.data && app.data->santaQuestEventData &&
        app.data->santaQuestEventData->isSantaQuestLevelLaunched)
        mode = LevelModes::SANTA_QUEST;

    auto* location = location::GameLocation::instance();
    // The hook is called last, so it runs only when a location with a competition controller
    // exists.
    if (competitionAvailable && location && location->competitionController &&
        competitionAvailable())
        mode = mode == LevelModes::SANTA_QUEST ? LevelModes::COMPETITION_SANTA_QUEST
                                                : LevelModes::COMPETITION_NORMAL;

    if (levelUpState && app.data) {
        if (auto state = levelUpState()) {
            const std::int32_t n = app.data->levelNum;
            // The chest state selects which range is checked, so at most one flag becomes true; an
            // unset range function counts as out of range.
            bool chest = false, key = false;
            if (state->chestState == STATE_CHEST_ON_STAGE ||
                state->chestState == STATE_CHEST_READY_TO_HIDE)
                chest = state->isLevelInChestRange && state->isLevelInChestRange(n);
            else if (state->chestState == STATE_KEY_ON_STAGE ||
                     state->chestState == STATE_KEY_FOUND)
                key = state->isLevelInKeyRange && state->isLevelInKeyRange(n);
            if (chest || key) {
                // Gift-quest modes match neither branch and stay as they are. COMPETITION_NORMAL
                // with a key level becomes LEVEL_UP_COMPETITION_KEY.
                if (mode == LevelModes::NORMAL)
                    mode = chest ? LevelModes::LEVEL_UP_NORMAL_CHEST : LevelModes::LEVEL_UP_NORMAL_KEY;
                else if (mode == LevelModes::COMPETITION_NORMAL)
                    mode = chest ? LevelModes::LEVEL_UP_COMPETITION_CHEST
                                 : LevelModes::LEVEL_UP_COMPETITION_KEY;
            }
        }
    }
    return mode;
}

}  // namespace project::util
