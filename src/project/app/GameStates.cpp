/*
 * Reads the saved flag afresh at each call; while the data or its quest record is missing, the
 * answer is NORMAL.
 */
#include "project/app/GameStates.h"

#include "project/app/Application.h"
#include "project/data/AppData.h"
#include "project/specialEvents/xmasGift/data/SantaQuestSavableData.h"

namespace project::app {

int GameStates::GetGameState() {
    const auto& data = Application::instance().data;
    return data && data->santaQuestEventData && data->santaQuestEventData->isSantaQuestLevelLaunched
               ? SANTA_EVENT
               : NORMAL;
}

}  // namespace project::app
