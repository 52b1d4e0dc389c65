#include "orrinFramework/device/NativeDisplayService.h"

namespace orrinFramework::device {

namespace {
std::shared_ptr<NativeDisplayService>& slot() {
    static std::shared_ptr<NativeDisplayService> s;
    return s;
}
}  // namespace

NativeDisplayService* NativeDisplayService::installed() {
    return slot().get();
}

void NativeDisplayService::install(std::shared_ptr<NativeDisplayService> service) {
    slot() = std::move(service);
}

}  // namespace orrinFramework::device
