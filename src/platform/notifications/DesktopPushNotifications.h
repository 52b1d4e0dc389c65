#pragma once
// The desktop stand-in of a phone's push service ("fcm" only). It shares the permission of the
// local notification service it is given, as one permission covers both on a phone. A
// registration while authorised answers, on the next frame, with this installation's token
// (the same for every registration of one installation); without the permission it answers a
// failure. Nothing is ever pushed to a desktop, so Received and Selected never come.
#include <memory>
#include <vector>

#include "platform/notifications/PushNotificationService.h"

namespace platform::notifications {

class LocalNotificationService;

class DesktopPushNotifications final
    : public PushNotificationService,
      public std::enable_shared_from_this<DesktopPushNotifications> {
public:
    DesktopPushNotifications(std::shared_ptr<LocalNotificationService> permission,
                             std::string installationId);

    bool supports(const std::string& service) const override { return service == "fcm"; }
    void setUp(const std::string& service, bool showWhileActive, const Channel& channel) override;
    Authorisation authorisationStatus() const override;
    void requestAuthorisation() override;
    void addAuthorisationListener(AuthorisationListener listener) override;
    void registerService() override;
    void addListener(Listener listener) override;

    // The token a registration of this installation gets.
    static std::string tokenFor(const std::string& installationId);
    bool isSetUp() const { return _setUp; }

private:
    void raise(Event event, const std::string& text);

    std::shared_ptr<LocalNotificationService> _permission;
    std::string _installationId;
    bool _setUp = false;
    std::vector<Listener> _listeners;
};

}  // namespace platform::notifications
