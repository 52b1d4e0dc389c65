#pragma once
// The device's push notification service. Registration answers with a token (success or a
// later change) or a failure; received and selected push notifications carry their payload as
// text. Every event arrives on the main thread.
#include <functional>
#include <string>

#include "platform/notifications/Authorisation.h"

namespace platform::notifications {

class PushNotificationService {
public:
    enum class Event {
        RegistrationSucceeded,  // text: the token
        RegistrationChanged,    // text: the new token
        RegistrationFailed,     // text: the reason
        RegistrationError,      // text: the reason
        Received,               // text: the payload
        Selected                // text: the payload
    };
    using Listener = std::function<void(Event, const std::string& text)>;
    using AuthorisationListener = std::function<void(Authorisation)>;

    struct Channel {
        std::string id;
        std::string name;
        std::string sound;
    };

    virtual ~PushNotificationService() = default;

    // "fcm" for Firebase Cloud Messaging.
    virtual bool supports(const std::string& service) const = 0;
    virtual void setUp(const std::string& service, bool showWhileActive,
                       const Channel& channel) = 0;
    virtual Authorisation authorisationStatus() const = 0;
    virtual void requestAuthorisation() = 0;
    virtual void addAuthorisationListener(AuthorisationListener listener) = 0;
    virtual void registerService() = 0;
    virtual void addListener(Listener listener) = 0;
};

}  // namespace platform::notifications
