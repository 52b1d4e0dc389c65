/*
 * Takes the device clock's time and has the framework find that day's local midnight.
 */
#include "project/util/TimeUtils.h"

#include "platform/core/Clock.h"

namespace project::util {

std::int64_t TimeUtils::getTodaysMidnight() {
    return Fw::localMidnight(platform::core::Clock::device().nowMs());
}

}  // namespace project::util
