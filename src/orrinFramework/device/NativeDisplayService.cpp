/*
 * Keeps the installed display service in the current ServiceContext, so install and installed must
 * run under the same context to meet.
 */
#include "orrinFramework/device/NativeDisplayService.h"
#include "platform/core/ServiceContext.h"

namespace orrinFramework::device {

namespace {
std::shared_ptr<NativeDisplayService>& slot() {
    struct Slot {
        std::shared_ptr<NativeDisplayService> s;
    };
    return platform::core::ServiceContext::current().get<Slot>().s;
}
}  // namespace

// A borrowed pointer, null until a service is installed; the slot keeps ownership.
NativeDisplayService* NativeDisplayService::installed() {
    return slot().get();
}

void NativeDisplayService::install(std::shared_ptr<NativeDisplayService> service) {
    slot() = std::move(service);
}

}  // namespace orrinFramework::device
