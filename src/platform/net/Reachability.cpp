/*
 * Keeps the shared reachability checker in a record taken from the current ServiceContext;
 * device() fills an empty slot and setDevice() replaces its content, both under one mutex.
 */
#include "platform/net/Reachability.h"

#include <mutex>

#include "platform/core/ServiceContext.h"
#include "platform/net/CurlReachability.h"

namespace platform::net {

namespace {
struct DeviceState {
    std::mutex mutex;
    std::shared_ptr<Reachability> reachability;
};
DeviceState& deviceState() {
    return core::ServiceContext::current().get<DeviceState>();
}
}  // namespace

std::shared_ptr<Reachability> Reachability::device() {
    auto& s = deviceState();
    std::lock_guard lock(s.mutex);
    // An empty slot means first use or a reset through setDevice(nullptr).
    if (!s.reachability)
        s.reachability = std::make_shared<CurlReachability>();
    return s.reachability;
}

void Reachability::setDevice(std::shared_ptr<Reachability> reachability) {
    auto& s = deviceState();
    std::lock_guard lock(s.mutex);
    s.reachability = std::move(reachability);
}

}  // namespace platform::net
