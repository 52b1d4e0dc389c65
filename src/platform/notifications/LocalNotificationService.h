#pragma once
// The device's local notification service: channels, the permission, and notifications
// scheduled by numeric id (one pending notification per id). Every answer and event arrives on
// the main thread.
#include <functional>
#include <string>
#include <vector>

#include "platform/notifications/Authorisation.h"
#include "platform/notifications/LocalNotification.h"

namespace platform::notifications {

class LocalNotificationService {
public:
    using AuthorisationListener = std::function<void(Authorisation)>;
    using NotificationListener = std::function<void(const LocalNotification&)>;

    virtual ~LocalNotificationService() = default;

    virtual void setUp(const std::string& channelId, const std::string& channelName) = 0;
    virtual Authorisation authorisationStatus() const = 0;
    // Asks the player; the answer comes through the authorisation listeners.
    virtual void requestAuthorisation() = 0;
    virtual void addAuthorisationListener(AuthorisationListener listener) = 0;
    // Registers the application with the service (only once authorised).
    virtual void registerService() = 0;
    virtual bool isRegistered() const = 0;

    // Replaces a pending notification of the same id.
    virtual void schedule(const LocalNotification& notification) = 0;
    // schedule() for each, in order; a service that keeps its schedule on disk writes it once.
    virtual void scheduleAll(const std::vector<LocalNotification>& notifications) {
        for (const auto& n : notifications)
            schedule(n);
    }
    virtual void cancel(int id) = 0;
    virtual void cancelAll() = 0;
    virtual std::vector<LocalNotification> pending() const = 0;

    // A notification was shown; the player selected a shown notification.
    virtual void addNotificationListener(NotificationListener listener) = 0;
    virtual void addSelectedListener(NotificationListener listener) = 0;
};

}  // namespace platform::notifications
