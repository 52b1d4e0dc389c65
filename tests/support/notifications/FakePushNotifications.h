/*
 * Calls from the code under test are only recorded or counted, and nothing comes back by itself.
 * The test drives the other direction: raise() sends an event to the listeners, and answer()
 * changes the permission and reports it.
 */
#pragma once
// A push service for tests: the permission and the support of "fcm" are set by the test, and
// the test raises the service's events itself (at once, on the calling thread).
#include <vector>

#include "platform/notifications/PushNotificationService.h"

namespace support::notifications {

class FakePushNotifications final : public platform::notifications::PushNotificationService {
public:
    using Authorisation = platform::notifications::Authorisation;

    Authorisation status = Authorisation::NotDetermined;
    bool fcm = true;
    std::string setUpService;
    bool showWhileActive = false;
    Channel channel;
    int requests = 0, registrations = 0;

    // Any service name other than "fcm" is unsupported, whatever the flag says.
    bool supports(const std::string& service) const override { return fcm && service == "fcm"; }
    void setUp(const std::string& service, bool whileActive, const Channel& c) override {
        setUpService = service;
        showWhileActive = whileActive;
        channel = c;
    }
    Authorisation authorisationStatus() const override { return status; }
    // Leaves status unchanged; the test follows with answer() to play the player's reply.
    void requestAuthorisation() override { ++requests; }
    void addAuthorisationListener(AuthorisationListener l) override {
        _authorisationListeners.push_back(std::move(l));
    }
    void registerService() override { ++registrations; }
    void addListener(Listener l) override { _listeners.push_back(std::move(l)); }

    void raise(Event e, const std::string& text) {
        // The copy keeps the loop valid if a listener registers another during the event; the new
        // one misses this event.
        const auto listeners = _listeners;
        for (const auto& l : listeners)
            l(e, text);
    }
    void answer(Authorisation a) {
        // Set before the listeners run, so one that reads authorisationStatus() sees the new
        // answer.
        status = a;
        const auto listeners = _authorisationListeners;
        for (const auto& l : listeners)
            l(a);
    }
    std::size_t listeners() const { return _listeners.size(); }

private:
    std::vector<AuthorisationListener> _authorisationListeners;
    std::vector<Listener> _listeners;
};

}  // namespace support::notifications
