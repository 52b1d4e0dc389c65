/*
 * Answers push registrations on a desktop with events posted to the main thread. setUp records
 * whether the named service is supported; registerService checks that flag, then the permission
 * and the installation id, and hands the outcome to raise, which calls the listeners. Permission
 * calls are forwarded to the local notification service given at construction. A token therefore
 * needs setUp with a supported service, and a granted permission, before registerService.
 */
#include "platform/notifications/DesktopPushNotifications.h"

#include <cstdint>
#include <cstdio>

#include "platform/core/Log.h"
#include "platform/core/MainThread.h"
#include "platform/notifications/LocalNotificationService.h"

namespace platform::notifications {

DesktopPushNotifications::DesktopPushNotifications(
    std::shared_ptr<LocalNotificationService> permission, std::string installationId)
    : _permission(std::move(permission)), _installationId(std::move(installationId)) {}

std::string DesktopPushNotifications::tokenFor(const std::string& installationId) {
    // Two FNV-1a hashes of the installation id: a stable, opaque 32-digit token.
    auto fnv = [&](std::uint64_t seed) {
        std::uint64_t h = seed;
        // Read as unsigned char so that a byte above 0x7f is not sign-extended into the upper bits
        // of the hash.
        for (unsigned char c : installationId) {
            h ^= c;
            h *= 1099511628211ull;
        }
        return h;
    };
    char text[40];
    std::snprintf(text, sizeof text, "%016llx%016llx",
                  static_cast<unsigned long long>(fnv(14695981039346656037ull)),
                  static_cast<unsigned long long>(fnv(0x9e3779b97f4a7c15ull)));
    return std::string("desktop-") + text;
}

void DesktopPushNotifications::setUp(const std::string& service, bool, const Channel&) {
    _setUp = supports(service);
}

Authorisation DesktopPushNotifications::authorisationStatus() const {
    // Without a local service the status is Denied, so registerService answers RegistrationFailed.
    return _permission ? _permission->authorisationStatus() : Authorisation::Denied;
}

void DesktopPushNotifications::requestAuthorisation() {
    if (_permission)
        _permission->requestAuthorisation();
}

void DesktopPushNotifications::addAuthorisationListener(AuthorisationListener listener) {
    if (_permission)
        _permission->addAuthorisationListener(std::move(listener));
}

void DesktopPushNotifications::addListener(Listener listener) {
    if (listener)
        _listeners.push_back(std::move(listener));
}

void DesktopPushNotifications::raise(Event event, const std::string& text) {
    // The posted task may run after this object is gone, so it holds only a weak reference.
    // weak_from_this needs a shared_ptr owner; without one the lock fails and the event is
    // dropped.
    const std::weak_ptr<DesktopPushNotifications> weak = weak_from_this();
    core::MainThread::post([weak, event, text] {
        auto self = weak.lock();
        if (!self)
            return;
        // Iterates over a copy, because a listener that calls addListener could reallocate the
        // vector during the loop.
        const auto listeners = self->_listeners;
        for (const auto& l : listeners)
            l(event, text);
    });
}

void DesktopPushNotifications::registerService() {
    if (!_setUp) {
        raise(Event::RegistrationError, "not set up");
        return;
    }
    if (authorisationStatus() != Authorisation::Authorised || _installationId.empty()) {
        raise(Event::RegistrationFailed, "not authorised");
        return;
    }
    core::Log::info("notifications", "push registration");
    raise(Event::RegistrationSucceeded, tokenFor(_installationId));
}

}  // namespace platform::notifications
