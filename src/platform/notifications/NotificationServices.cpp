/*
 * Keeps the local and the push service together in one record of the current ServiceContext.
 * Getters and setters go through the same slot references, so a set service is what the next
 * getter in that context returns, as a further shared owner.
 */
#include "platform/notifications/NotificationServices.h"

#include "platform/core/ServiceContext.h"
namespace platform::notifications {

namespace {
struct Installed {
    std::shared_ptr<LocalNotificationService> local;
    std::shared_ptr<PushNotificationService> push;
};
std::shared_ptr<LocalNotificationService>& localSlot() {
    return core::ServiceContext::current().get<Installed>().local;
}
std::shared_ptr<PushNotificationService>& pushSlot() {
    return core::ServiceContext::current().get<Installed>().push;
}
// Defined for its initialiser, which registers the reset callback; dropping the record releases
// both services at once.
[[maybe_unused]] const bool registered = core::ServiceContext::atReset<NotificationServices>(
    [] { core::ServiceContext::current().drop<Installed>(); });
}  // namespace

std::shared_ptr<LocalNotificationService> NotificationServices::local() {
    return localSlot();
}
std::shared_ptr<PushNotificationService> NotificationServices::push() {
    return pushSlot();
}
void NotificationServices::setLocal(std::shared_ptr<LocalNotificationService> service) {
    localSlot() = std::move(service);
}
void NotificationServices::setPush(std::shared_ptr<PushNotificationService> service) {
    pushSlot() = std::move(service);
}

}  // namespace platform::notifications
