#include "platform/core/Workers.h"

#include <atomic>
#include <mutex>
#include <utility>
#include <vector>

#include "platform/core/Log.h"
#include "platform/core/ServiceContext.h"

namespace platform::core {

namespace {
struct Registry {
    std::mutex mutex;
    std::vector<std::pair<std::string, Workers::Stop>> stops;
    std::atomic<bool> stopped{false};
};
// Never destroyed: a worker may still register or ask during the process's static teardown.
Registry& registry() {
    static Registry* r = new Registry;
    return *r;
}
[[maybe_unused]] const bool registered =
    ServiceContext::atReset<Workers>([] { registry().stopped = false; });
}  // namespace

void Workers::add(std::string name, Stop stopAndJoin) {
    auto& r = registry();
    std::lock_guard lock(r.mutex);
    r.stops.emplace_back(std::move(name), std::move(stopAndJoin));
}

void Workers::stopAll() {
    auto& r = registry();
    r.stopped = true;
    std::vector<std::pair<std::string, Stop>> stops;
    {
        std::lock_guard lock(r.mutex);
        stops = r.stops;
    }
    // Outside the lock: a stop may make a worker of another kind register.
    for (auto& [name, stop] : stops) {
        Log::debug("workers", "stopping " + name);
        if (stop)
            stop();
    }
}

bool Workers::stopped() {
    return registry().stopped;
}

}  // namespace platform::core
