/*
 * Turns millisecond instants into calendar comparisons and display texts, and ISO texts or cloud
 * date objects back into instants. The calendar functions break an instant into local fields
 * through one shared helper, so their answers depend on the device's time zone. Parsing runs the
 * other way, from JSON object to text to UTC fields to instant, without using the local zone.
 * Nothing is kept between calls except the compiled date pattern.
 */
#include "orrinFramework/util/TimeUtils.h"

#include <cmath>
#include <ctime>
#include <regex>

#include "platform/core/CivilDate.h"
#include "platform/core/Clock.h"

namespace orrinFramework::util {

namespace {

std::tm localTm(std::int64_t ms) {
    // Rounding down matters before 1970: -1 ms belongs to second -1, while plain integer division
    // would put it in second 0.
    std::time_t t = static_cast<std::time_t>(std::floor(static_cast<double>(ms) / 1000.0));
    std::tm tm{};
    localtime_r(&t, &tm);
    return tm;
}

std::string twoDigits(std::int64_t v) {
    return (v < 10 ? "0" : "") + std::to_string(v);
}

// Halves go towards positive infinity: 2.5 gives 3 and -2.5 gives -2.
std::int64_t roundHalfUp(double v) {
    return static_cast<std::int64_t>(std::floor(v + 0.5));
}

}  // namespace

std::int64_t TimeUtils::localMidnight(std::int64_t date) {
    std::tm tm = localTm(date);
    tm.tm_hour = 0;
    tm.tm_min = 0;
    tm.tm_sec = 0;
    // A negative value makes mktime work out whether summer time holds at midnight. The flag read
    // for the original hour may be wrong there on a day when the clocks change.
    tm.tm_isdst = -1;
    return static_cast<std::int64_t>(std::mktime(&tm)) * 1000;
}

int TimeUtils::getDaysBetween(std::int64_t d1, std::int64_t d2) {
    const double diff = static_cast<double>(localMidnight(d2) - localMidnight(d1));
    // Two neighbouring midnights can be 23 or 25 hours apart when the clocks change; 23 hours is
    // 0.958 of a day and still rounds to 1. The result is negative when d2 falls on an earlier day
    // than d1.
    return static_cast<int>(roundHalfUp(diff / 86400000.0));
}

bool TimeUtils::isTheSameDays(std::int64_t d1, std::int64_t d2) {
    std::tm a = localTm(d1);
    std::tm b = localTm(d2);
    return a.tm_year == b.tm_year && a.tm_mon == b.tm_mon && a.tm_mday == b.tm_mday;
}

bool TimeUtils::isNextDay(std::int64_t d1, std::int64_t d2) {
    std::tm a = localTm(d1);
    std::tm b = localTm(d2);
    if (b.tm_year > a.tm_year)
        return true;
    if (b.tm_mon > a.tm_mon)
        return true;
    return b.tm_mday > a.tm_mday;
}

// Each instant loses its milliseconds before the subtraction, so the result is a signed multiple
// of 1000: from 1999 to 2000 it is 1000, not 1.
double TimeUtils::getTimeBetween(std::int64_t d1, std::int64_t d2) {
    auto dropMs = [](std::int64_t d) {
        return static_cast<std::int64_t>(std::floor(static_cast<double>(d) / 1000.0)) * 1000;
    };
    return static_cast<double>(dropMs(d2) - dropMs(d1));
}

std::string TimeUtils::getTimeString(double index, double fps) {
    // The frame index becomes whole seconds: frame 90 at 60 frames per second is 1.5 s, which
    // rounds to 2 and reads "00:02".
    const std::int64_t total = roundHalfUp(index / fps);
    return getTimeStringFromSeconds(total);
}

std::string TimeUtils::getTimeStringFromSeconds(std::int64_t seconds) {
    // Minutes don't carry into hours, so 3725 seconds reads "62:05".
    const std::int64_t minutes =
        static_cast<std::int64_t>(std::floor(static_cast<double>(seconds) / 60.0));
    const std::int64_t rest = seconds % 60;
    return twoDigits(minutes) + ":" + twoDigits(rest);
}

std::string TimeUtils::getNowTime() {
    std::tm tm = localTm(platform::core::Clock::device().nowMs());
    return std::to_string(tm.tm_hour) + ":" + std::to_string(tm.tm_min) + ":" +
           std::to_string(tm.tm_sec);
}

std::string TimeUtils::formatTimeMs(double ms, std::string_view dayLng, std::string_view hourLng,
                                    std::string_view minLng, std::string_view secLng) {
    // Each step takes the whole larger units out of the smaller one. 90061000 ms is 90061 s, which
    // splits into 1 day, 1 hour, 1 minute and 1 second.
    std::int64_t s = static_cast<std::int64_t>(std::trunc(ms / 1000.0));
    std::int64_t m = static_cast<std::int64_t>(std::floor(static_cast<double>(s) / 60.0));
    s -= 60 * m;
    std::int64_t h = static_cast<std::int64_t>(std::floor(static_cast<double>(m) / 60.0));
    m -= 60 * h;
    std::int64_t d = static_cast<std::int64_t>(std::floor(static_cast<double>(h) / 24.0));
    h -= 24 * d;

    std::string out;
    // The largest non-zero unit decides the form, and at most the next smaller one joins it. The
    // example above therefore shows only its day and hour, and anything under one second gives an
    // empty text.
    if (d > 0) {
        out += std::to_string(d) + std::string(dayLng);
        if (h > 0)
            out += " " + std::to_string(h) + std::string(hourLng);
    } else if (h > 0) {
        out += std::to_string(h) + std::string(hourLng);
        if (m > 0)
            out += " " + std::to_string(m) + std::string(minLng);
    } else {
        if (m > 0)
            out += std::to_string(m) + std::string(minLng) + " ";
        if (s > 0)
            out += std::to_string(s) + std::string(secLng);
    }
    return out;
}

std::int64_t TimeUtils::utcInstant(std::int64_t year, std::int64_t month1to12, std::int64_t day,
                                   std::int64_t hours, std::int64_t minutes, std::int64_t seconds,
                                   std::int64_t ms) {
    // Months beyond 1..12 carry into the year; days, hours... carry by plain addition.
    std::int64_t m0 = month1to12 - 1;
    // The negative branch rounds the year down, since C++ division would round towards zero. Month
    // 0 gives m0 = -1, so the year drops by 1 and m0 becomes 11, December; month 13 gives January
    // of the next year.
    std::int64_t y = year + (m0 >= 0 ? m0 / 12 : -((11 - m0) / 12));
    m0 -= (y - year) * 12;
    // Counting from the first of the month lets any day number carry: April 31 becomes May 1.
    const std::int64_t days =
        platform::core::CivilDate::daysFromCivil(y, unsigned(m0 + 1), 1) + (day - 1);
    return ((days * 24 + hours) * 60 + minutes) * 60000 + seconds * 1000 + ms;
}

std::optional<std::int64_t> TimeUtils::ParseDateStringToDate(std::string_view text) {
    if (text.empty())
        return std::nullopt;
    // The pattern is compiled once, on the first call with a non-empty text. It checks digit
    // counts but not ranges, so a month of 13 is accepted and carried by utcInstant.
    static const std::regex iso(R"((\d{4})-(\d{2})-(\d{2})T(\d{2}):(\d{2}):(\d{2}).(\d{3})Z)");
    std::match_results<std::string_view::const_iterator> m;
    if (!std::regex_search(text.begin(), text.end(), m, iso))
        return std::nullopt;
    // The groups hold at most four digits, so stoll can neither fail nor overflow.
    auto f = [&](int i) { return std::stoll(m[i].str()); };
    return utcInstant(f(1), f(2), f(3), f(4), f(5), f(6), f(7));
}

std::optional<std::int64_t> TimeUtils::parseObjectToDate(const nlohmann::json& o) {
    if (!o.is_object())
        return std::nullopt;
    auto type = o.find("__type");
    auto iso = o.find("iso");
    if (type == o.end() || iso == o.end())
        return std::nullopt;
    // The type is checked first because get_ref throws when the value is not a string.
    if (!type->is_string() || type->get_ref<const std::string&>() != "Date")
        return std::nullopt;
    if (!iso->is_string())
        return std::nullopt;
    return ParseDateStringToDate(iso->get_ref<const std::string&>());
}

}  // namespace orrinFramework::util
