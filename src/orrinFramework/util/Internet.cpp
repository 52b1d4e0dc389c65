/*
 * Keeps the latest recorded outcome, its time and the running tallies in file-level variables
 * shared by all callers. setIsConnected writes an outcome; checkConnection answers from it while
 * it is fresh and otherwise asks the device, without recording that answer. The tallies therefore
 * count recorded outcomes, not checks.
 */
#include "orrinFramework/util/Internet.h"

#include <cmath>
#include <limits>

#include "orrinFramework/managers/DeviceNetworkManager.h"
#include "platform/core/Clock.h"
#include "platform/core/ServiceContext.h"

namespace orrinFramework::util {

namespace {
double g_lastCheckTimeStamp = std::numeric_limits<double>::quiet_NaN();
bool g_isConnectedAtLastCheck = false;
std::uint32_t g_successes = 0;
std::uint32_t g_failures = 0;
std::uint32_t g_failuresStreak = 0;
}  // namespace

void Internet::setIsConnected(bool value) {
    g_isConnectedAtLastCheck = value;
    g_lastCheckTimeStamp = static_cast<double>(platform::core::Clock::device().nowMs());
    if (value) {
        ++g_successes;
        // A success ends the streak but keeps the failure total: fail, fail, success leaves streak
        // 0, failures 2 and ratio 1/3.
        g_failuresStreak = 0;
    } else {
        ++g_failures;
        ++g_failuresStreak;
    }
}

void Internet::checkConnection(const std::function<void()>& success,
                               const std::function<void()>& fail, double thresholdSec) {
    if (thresholdSec > 0) {
        const double now = static_cast<double>(platform::core::Clock::device().nowMs());
        const double age = (now - g_lastCheckTimeStamp) / 1000.0;  // NaN while nothing recorded
        // Comparisons with NaN are false, so with nothing recorded the device is asked. With
        // threshold 10, an outcome 4000 ms old has age 4 and is used; at 12000 ms the age is 12
        // and the device decides.
        if (age > 0 && age <= thresholdSec) {
            if (g_isConnectedAtLastCheck) {
                if (success)
                    success();
            } else if (fail) {
                fail();
            }
            return;
        }
    }
    if (managers::DeviceNetworkManager::instance().isReachable()) {
        if (success)
            success();
    } else if (fail) {
        fail();
    }
}

double Internet::successRatio() {
    // Widened before adding, since a 32-bit sum of the two counters could wrap.
    const double total = static_cast<double>(g_successes) + static_cast<double>(g_failures);
    if (total == 0)
        return std::numeric_limits<double>::quiet_NaN();
    return static_cast<double>(g_successes) / total;
}

std::uint32_t Internet::failStreak() {
    return g_failuresStreak;
}
std::uint32_t Internet::successes() {
    return g_successes;
}
std::uint32_t Internet::failures() {
    return g_failures;
}

void Internet::resetFields() {
    g_lastCheckTimeStamp = std::numeric_limits<double>::quiet_NaN();
    g_isConnectedAtLastCheck = false;
    g_successes = g_failures = g_failuresStreak = 0;
}

// The fields go back to their start with every other service, or alone by
// ServiceContext::reset<Internet>().
const bool Internet::_resetRegistered =
    platform::core::ServiceContext::atReset<Internet>(&Internet::resetFields);

}  // namespace orrinFramework::util
