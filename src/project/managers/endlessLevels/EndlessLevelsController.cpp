/*
 * Connects the player's progress to the endless levels model. start() applies the settings first,
 * then subscribes and runs one check, so that growth already uses the new gap and batch size.
 * Later progress changes reach the model through the listener until destroy() removes it.
 */
#include "project/managers/endlessLevels/EndlessLevelsController.h"

#include "orrinFramework/util/EventSender.h"
#include "project/app/Application.h"
#include "project/data/AppData.h"
#include "project/managers/endlessLevels/EndlessLevelsModel.h"

namespace project::managers::endlessLevels {

void EndlessLevelsController::start() {
    auto& model = EndlessLevelsModel::getInstance();
    model.updateConfig();
    auto appData = app::Application::instance().data;
    // The _started test keeps a repeated start() from subscribing twice, which would run the check
    // twice per change.
    if (appData && appData->onMaxDoneChangedEvent && !_started)
        appData->onMaxDoneChangedEvent->addListener(this,
                                                    &EndlessLevelsController::onMaxDoneChanged);
    _started = true;
    model.update();
}

void EndlessLevelsController::syncModel(std::int32_t maxDone) {
    EndlessLevelsModel::getInstance().syncExternal(maxDone);
}

void EndlessLevelsController::onMaxDoneChanged() {
    if (!isDisposed)
        EndlessLevelsModel::getInstance().update();
}

void EndlessLevelsController::destroy() {
    auto appData = app::Application::instance().data;
    // Unsubscribed before the base class is destroyed, so the store keeps no listener to this
    // object.
    if (appData && appData->onMaxDoneChangedEvent)
        appData->onMaxDoneChangedEvent->removeListener(this,
                                                       &EndlessLevelsController::onMaxDoneChanged);
    Controller::destroy();
}

}  // namespace project::managers::endlessLevels
