#pragma once
// The level-up event's reminder: "the key is back" at the time a lost key returns.
#include <memory>

#include "project/abstract/Controller.h"
#include "project/abstract/interfaces/INotificationManager.h"

namespace project::specialEvents::levelUp {

class LevelUpNotificationManager : public project::abstract::Controller,
                                   public project::abstract::interfaces::INotificationManager {
public:
    // Refreshes once as it is built.
    static std::shared_ptr<LevelUpNotificationManager> create();
    // Cancels the reminder; schedules it again when the event is on for reminders and the key's
    // return lies after the event's present time.
    void refreshNotifications() override;
};

}  // namespace project::specialEvents::levelUp
