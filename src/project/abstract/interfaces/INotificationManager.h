#pragma once
// One event's scheduler of local notifications.
namespace project::abstract::interfaces {

class INotificationManager {
public:
    virtual ~INotificationManager() = default;
    // Cancels the scheduler's own notifications and schedules them again from the event's
    // present state.
    virtual void refreshNotifications() = 0;
};

}  // namespace project::abstract::interfaces
