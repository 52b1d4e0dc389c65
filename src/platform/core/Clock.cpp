/*
 * Reads and replaces the clock held in the current ServiceContext, and implements the system clock
 * on std::chrono: the date from system_clock, which may jump when the device's time is set, and
 * elapsed seconds from steady_clock, which cannot go back.
 */
#include "platform/core/Clock.h"

#include <chrono>

#include "platform/core/ServiceContext.h"

namespace platform::core {

namespace {
struct Installed {
    std::shared_ptr<Clock> clock = std::make_shared<SystemClock>();
};
std::shared_ptr<Clock>& installed() {
    return ServiceContext::current().get<Installed>().clock;
}
}  // namespace

// The slot owns a share of the clock, so do not keep this reference across setDevice().
Clock& Clock::device() { return *installed(); }

void Clock::setDevice(std::shared_ptr<Clock> clock) {
    installed() = clock ? std::move(clock) : std::make_shared<SystemClock>();
}

std::int64_t SystemClock::nowMs() const {
    using namespace std::chrono;
    return duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
}

double SystemClock::realSeconds() const {
    using namespace std::chrono;
    return duration<double>(steady_clock::now().time_since_epoch()).count();
}

}  // namespace platform::core
