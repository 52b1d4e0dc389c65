/*
 * The code under test schedules, cancels and registers through the service interface, while the
 * test reads the public fields and counters directly. Permission moves only when the test sets
 * status or calls answer(), which also tells the listeners. Notifications stay in _pending until
 * they are cancelled or replaced; no clock fires them.
 */
#pragma once
// A local notification service for tests: the permission and its answer are set by the test,
// the schedule is kept in memory, and every call is counted.
#include <algorithm>
#include <vector>

#include "platform/notifications/LocalNotificationService.h"

namespace support::notifications {

class FakeLocalNotifications final : public platform::notifications::LocalNotificationService {
public:
    using Authorisation = platform::notifications::Authorisation;
    using LocalNotification = platform::notifications::LocalNotification;

    Authorisation status = Authorisation::NotDetermined;
    std::string channelId, channelName;
    int setUps = 0, requests = 0, registrations = 0;
    bool registered = false;

    void setUp(const std::string& id, const std::string& name) override {
        ++setUps;
        channelId = id;
        channelName = name;
    }
    Authorisation authorisationStatus() const override { return status; }
    // Only counts the request: status stays as it was and no listener hears anything until
    // answer() is called.
    void requestAuthorisation() override { ++requests; }
    void addAuthorisationListener(AuthorisationListener l) override {
        _authorisationListeners.push_back(std::move(l));
    }
    void registerService() override {
        ++registrations;
        registered = true;
    }
    bool isRegistered() const override { return registered; }
    void schedule(const LocalNotification& n) override {
        // An id is pending at most once, and rescheduling moves it to the end: scheduling 1, 2, 1
        // leaves 2, 1.
        std::erase_if(_pending, [&](const auto& p) { return p.id == n.id; });
        _pending.push_back(n);
    }
    void cancel(int id) override {
        std::erase_if(_pending, [&](const auto& p) { return p.id == id; });
    }
    void cancelAll() override { _pending.clear(); }
    std::vector<LocalNotification> pending() const override { return _pending; }
    void addNotificationListener(NotificationListener l) override {
        // These listeners are stored and counted, but nothing here calls them.
        _shown.push_back(std::move(l));
    }
    void addSelectedListener(NotificationListener l) override { _selected.push_back(std::move(l)); }

    // The player answers the permission.
    void answer(Authorisation a) {
        status = a;
        // Iterating over a copy lets a listener add another one without invalidating the loop; the
        // newcomer first hears the next answer.
        const auto listeners = _authorisationListeners;
        for (const auto& l : listeners)
            l(a);
    }
    std::size_t authorisationListeners() const { return _authorisationListeners.size(); }
    std::size_t notificationListeners() const { return _shown.size() + _selected.size(); }
    // The pointer leads into _pending, so it must not be used after a later schedule(), cancel()
    // or cancelAll().
    const LocalNotification* find(int id) const {
        for (const auto& p : _pending)
            if (p.id == id)
                return &p;
        return nullptr;
    }

private:
    std::vector<AuthorisationListener> _authorisationListeners;
    std::vector<NotificationListener> _shown, _selected;
    std::vector<LocalNotification> _pending;
};

}  // namespace support::notifications
