#pragma once
// Event notifications, made once the common assets have loaded. It refreshes the events'
// notifications each time the application goes to the background; the competition and level-up
// notification managers it refreshes arrive with the special events.
#include "orrinFramework/util/EventSender.h"

namespace project::managers {

class LocalNotificationManager {
public:
    explicit LocalNotificationManager(orrinFramework::util::EventSender& onDeActivated) {
        onDeActivated.addListener([this] { ++refreshes; });
    }
    LocalNotificationManager(const LocalNotificationManager&) = delete;
    LocalNotificationManager& operator=(const LocalNotificationManager&) = delete;
    int refreshes = 0;
};

}  // namespace project::managers
