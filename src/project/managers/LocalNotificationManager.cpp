/*
 * Ties a list of notification schedulers to the deactivation event. The listener and the manager
 * refer to each other's owner only weakly, so neither keeps the other alive. destroy() cuts the
 * link and empties the list, and a refresh after that does nothing.
 */
#include "project/managers/LocalNotificationManager.h"

#include "project/specialEvents/competition/CompetitionNotificationManager.h"
#include "project/specialEvents/levelUp/LevelUpNotificationManager.h"

namespace project::managers {

std::shared_ptr<LocalNotificationManager> LocalNotificationManager::create(
    const std::shared_ptr<orrinFramework::util::EventSender>& onDeActivated) {
    auto manager = std::make_shared<LocalNotificationManager>();
    manager->_schedulers.push_back(
        specialEvents::competition::CompetitionNotificationManager::create());
    manager->_schedulers.push_back(specialEvents::levelUp::LevelUpNotificationManager::create());
    if (onDeActivated) {
        std::weak_ptr<LocalNotificationManager> weak = manager;
        manager->_listener = onDeActivated->addListener([weak] {
            if (auto m = weak.lock(); m && !m->isDisposed)
                m->refreshNotifications();
        });
        manager->_onDeActivated = onDeActivated;
    }
    return manager;
}

void LocalNotificationManager::refreshNotifications() {
    if (isDisposed)
        return;
    for (const auto& scheduler : _schedulers)
        scheduler->refreshNotifications();
}

void LocalNotificationManager::destroy() {
    if (isDisposed)
        return;
    // The sender may be gone already, or create() may have been given none; then nothing is left
    // to unregister and only the fields are cleared.
    if (auto sender = _onDeActivated.lock(); sender && _listener)
        sender->removeListener(*_listener);
    _listener.reset();
    _onDeActivated.reset();
    _schedulers.clear();
    Controller::destroy();
}

}  // namespace project::managers
