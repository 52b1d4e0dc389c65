#include "platform/notifications/NotificationServices.h"

namespace platform::notifications {

namespace {
std::shared_ptr<LocalNotificationService>& localSlot() {
    static std::shared_ptr<LocalNotificationService> s;
    return s;
}
std::shared_ptr<PushNotificationService>& pushSlot() {
    static std::shared_ptr<PushNotificationService> s;
    return s;
}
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
void NotificationServices::reset() {
    localSlot().reset();
    pushSlot().reset();
}

}  // namespace platform::notifications
