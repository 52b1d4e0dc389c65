#pragma once
// Time units, conversions, calendar-day comparisons, minute:second texts and ISO date texts.
// Dates are instants in milliseconds since 1970-01-01 00:00 UTC, read through the device's local
// calendar unless UTC is named.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace orrinFramework::util {

class TimeUtils {
public:
    TimeUtils() = delete;

    static constexpr std::int32_t MINUTE = 60000;
    static constexpr std::int32_t HOUR = 3600000;
    static constexpr std::int32_t DAY = 86400000;

    // Conversions, without rounding.
    static double msToSeconds(double ms) { return ms / 1000.0; }
    static double msToMinutes(double ms) { return ms / 1000.0 / 60.0; }
    static double msToHours(double ms) { return ms / 1000.0 / 60.0 / 60.0; }
    static double secondsToDays(double sec) { return msToHours(sec * 1000.0) / 24.0; }
    static double hoursToSeconds(double hours) { return hours * 60.0 * 60.0; }
    static double hoursToMinutes(double hours) { return hours * 60.0; }
    static double daystoMs(double days) { return hoursToMS(24.0 * days); }
    static double daysToMinutes(double days) { return 24.0 * days * 60.0; }
    static double minutesToSeconds(double min) { return min * 60.0; }
    static double hoursToMS(double hours) { return hours * 60.0 * 60.0 * 1000.0; }
    static double minutesToMs(double min) { return min * 60.0 * 1000.0; }
    static double secondsToMs(double sec) { return sec * 1000.0; }

    // Calendar, local time.
    static int getDaysBetween(std::int64_t d1, std::int64_t d2);
    static bool isTheSameDays(std::int64_t d1, std::int64_t d2);
    static bool isNextDay(std::int64_t d1, std::int64_t d2);
    static double getTimeBetween(std::int64_t d1, std::int64_t d2);
    // The local midnight of the day of date.
    static std::int64_t localMidnight(std::int64_t date);

    // Texts.
    static std::string getTimeString(double index, double fps);
    static std::string getTimeStringFromSeconds(std::int64_t seconds);
    static std::string getNowTime();
    static std::string formatTimeMs(double ms, std::string_view dayLng, std::string_view hourLng,
                                    std::string_view minLng, std::string_view secLng);

    // Dates from text: "yyyy-mm-ddThh:mm:ss?mmmZ" anywhere in the text, as UTC; else none.
    static std::optional<std::int64_t> ParseDateStringToDate(std::string_view utcParseString);
    // A cloud date object {"__type": "Date", "iso": text}; none for anything else.
    static std::optional<std::int64_t> parseObjectToDate(const nlohmann::json& o);

    // The instant of the given UTC fields; fields beyond their range carry into larger units.
    static std::int64_t utcInstant(std::int64_t year, std::int64_t month1to12, std::int64_t day,
                                   std::int64_t hours, std::int64_t minutes, std::int64_t seconds,
                                   std::int64_t ms);
};

}  // namespace orrinFramework::util
