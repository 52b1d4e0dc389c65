/*
 * Keeps at most one pending local notification for the key's return, rebuilt from the event's
 * state at each refresh. A refresh first cancels, then schedules only if the event allows it and
 * the time is still ahead.
 */
#include "project/specialEvents/levelUp/LevelUpNotificationManager.h"

#include <cstdint>

#include "DIZeroroRezor.h"
#include "project/app/Application.h"
#include "project/config/NotificationsConfig.h"
#include "project/localization/Language.h"
#include "project/specialEvents/SpecialEventsManager.h"
#include "project/specialEvents/levelUp/LevelUpConfig.h"
#include "project/specialEvents/levelUp/LevelUpManager.h"

namespace project::specialEvents::levelUp {

using config::NotificationsConfig;
using localization::Language;

std::shared_ptr<LevelUpNotificationManager> LevelUpNotificationManager::create() {
    auto manager = std::make_shared<LevelUpNotificationManager>();
    manager->refreshNotifications();
    return manager;
}

void LevelUpNotificationManager::refreshNotifications() {
    // Cancelling comes before the checks, so each early return leaves no outdated reminder behind.
    DIZeroroRezor::cancelCustomNotification(NotificationsConfig::ID_LevelUp);
    const auto& events = app().eventsManager;
    const auto levelUp = events ? events->levelUp : nullptr;
    if (!levelUp || !levelUp->isReadyForLocalNotifications() || !levelUp->eventData())
        return;
    const double at = levelUp->eventData()->getTimeWhenKeyRestoresMs();
    // A return time equal to the present one schedules nothing, and the negated comparison turns
    // away a NaN as well.
    if (!(at > static_cast<double>(LevelUpConfig::nowDate())))
        return;
    DIZeroroRezor::scheduleCustomNotification(
        static_cast<std::int64_t>(at), Language::getText(Language::LOCAL_NOTIF_TITLE),
        Language::getText(Language::LEVEL_UP_NOTIFICATION_NEW_KEY), "",
        NotificationsConfig::ID_LevelUp);
}

}  // namespace project::specialEvents::levelUp
