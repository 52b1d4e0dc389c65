/*
 * Works the mode out afresh at each call: readiness of the event is checked before the saved
 * launch flag, and a missing manager, event or record gives NORMAL, so an early call is answered
 * too.
 */
#include "project/app/GameMode.h"

#include "project/app/Application.h"
#include "project/data/AppData.h"
#include "project/specialEvents/SpecialEventsManager.h"
#include "project/specialEvents/xmasGift/data/SantaQuestSavableData.h"

namespace project::app {

int GameMode::GetMode() {
    auto& app = Application::instance();
    const auto& events = app.eventsManager;
    if (!events || !events->XmasEvent || !events->XmasEvent->IsEventReady())
        return NORMAL;
    const auto& data = app.data;
    if (!data || !data->santaQuestEventData || !data->santaQuestEventData->isSantaQuestLevelLaunched)
        return NORMAL;
    return SANTA_DAILY_QUEST;
}

}  // namespace project::app
