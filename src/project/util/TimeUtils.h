/*
 * Gives game code the framework's time conversions under the project's namespace. The inline
 * methods pass their arguments straight to the framework class through the private alias Fw and
 * keep no state, so ranges, rounding and failures are those of that class.
 */
#pragma once
// The game's time helpers: the same conversions as the framework's, plus today's local midnight.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "orrinFramework/util/TimeUtils.h"

namespace project::util {

class TimeUtils {
public:
    TimeUtils() = delete;

    static double msToSeconds(double ms) { return Fw::msToSeconds(ms); }
    static double msToHours(double ms) { return Fw::msToHours(ms); }
    static double hoursToSeconds(double hours) { return Fw::hoursToSeconds(hours); }
    static double hoursToMinutes(double hours) { return Fw::hoursToMinutes(hours); }
    static double minutesToSeconds(double min) { return Fw::minutesToSeconds(min); }
    static double hoursToMS(double hours) { return Fw::hoursToMS(hours); }
    static double minutesToMs(double min) { return Fw::minutesToMs(min); }
    static double secondsToMs(double sec) { return Fw::secondsToMs(sec); }

    // Both dates are 64-bit integers, the type getTodaysMidnight returns, so its result can be
    // passed here directly.
    static int getDaysBetween(std::int64_t d1, std::int64_t d2) {
        return Fw::getDaysBetween(d1, d2);
    }
    static std::string getTimeString(double index, double fps) {
        return Fw::getTimeString(index, fps);
    }
    // The result may be empty, so test it before use.
    static std::optional<std::int64_t> ParseDateStringToDate(std::string_view text) {
        return Fw::ParseDateStringToDate(text);
    }
    // The current local date at 00:00:00.000.
    static std::int64_t getTodaysMidnight();

private:
    using Fw = orrinFramework::util::TimeUtils;
};

}  // namespace project::util
