#pragma once
// The notification services in use: none until the application installs them (a device without
// a service has none), or the doubles a test installs.
#include <memory>

#include "platform/notifications/LocalNotificationService.h"
#include "platform/notifications/PushNotificationService.h"

namespace platform::notifications {

class NotificationServices {
public:
    NotificationServices() = delete;
    static std::shared_ptr<LocalNotificationService> local();
    static std::shared_ptr<PushNotificationService> push();
    static void setLocal(std::shared_ptr<LocalNotificationService> service);
    static void setPush(std::shared_ptr<PushNotificationService> service);
    // ServiceContext::reset<NotificationServices>() forgets both (tests).
};

}  // namespace platform::notifications
