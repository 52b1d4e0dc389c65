/*
 * Turns date-time texts into UTC milliseconds and back. parse() trims the text, walks it once with
 * a Reader, checks the fields against the calendar and only then does the arithmetic, taking the
 * zone from the text or, when it names none, from TimeZone. The two writers shift the instant to
 * the wall clock they want and share wallIso() for the digits. No state is kept here.
 */
#include "platform/core/DateText.h"

#include <cctype>
#include <cstdio>

#include "platform/core/CivilDate.h"
#include "platform/core/TimeZone.h"

namespace platform::core {

namespace {

// A small cursor over the text.
struct Reader {
    std::string_view s;
    std::size_t at = 0;

    bool end() const { return at >= s.size(); }
    char peek() const { return end() ? '\0' : s[at]; }
    bool take(char c) {
        if (peek() != c)
            return false;
        ++at;
        return true;
    }
    // Exactly n digits.
    bool digits(int n, int& out) {
        // On failure the cursor and `out` may be left part-way, so a caller has to give up rather
        // than try another form.
        out = 0;
        for (int i = 0; i < n; ++i) {
            if (end() || !std::isdigit(static_cast<unsigned char>(s[at])))
                return false;
            out = out * 10 + (s[at++] - '0');
        }
        return true;
    }
};

// "YYYY-MM-DDTHH:MM:SS.mmm" of a wall-clock time in milliseconds.
std::string wallIso(std::int64_t wall) {
    // Rounding down keeps the time of day positive before 1970: -1 ms becomes day -1 with 86399999
    // ms, written 1969-12-31T23:59:59.999.
    const auto [days, rest] = CivilDate::splitMs(wall);
    const CivilDate date = CivilDate::civilFromDays(days);
    char text[48];
    std::snprintf(text, sizeof text, "%04lld-%02u-%02uT%02d:%02d:%02d.%03d",
                  static_cast<long long>(date.year), date.month, date.day, int(rest / 3600000),
                  int(rest / 60000 % 60), int(rest / 1000 % 60), int(rest % 1000));
    return text;
}

}  // namespace

std::optional<std::int64_t> DateText::parse(std::string_view text) {
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.front())))
        text.remove_prefix(1);
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back())))
        text.remove_suffix(1);
    // Checked after trimming, so surrounding whitespace does not count towards the limit.
    if (text.empty() || text.size() > MAX_TEXT)
        return std::nullopt;
    Reader r{text};
    int year, month, day, hour, minute, second = 0, ms = 0;
    if (!r.digits(4, year))
        return std::nullopt;
    // Kept because the second separator must match the first ("2026-01/02" is refused) and because
    // it decides which forms of time and zone may follow.
    const char sep = r.peek();
    if (sep != '/' && sep != '-')
        return std::nullopt;
    ++r.at;
    if (!r.digits(2, month) || !r.take(sep) || !r.digits(2, day))
        return std::nullopt;
    // The slashed form takes a space only; the dashed one a "T" or a space.
    if (!(sep == '-' && r.take('T')) && !r.take(' '))
        return std::nullopt;
    if (!r.digits(2, hour) || !r.take(':') || !r.digits(2, minute))
        return std::nullopt;
    if (r.take(':')) {
        if (!r.digits(2, second))
            return std::nullopt;
        if (r.take('.') || r.take(',')) {
            // Up to three digits count; further digits are read and dropped.
            int n = 0;
            while (!r.end() && std::isdigit(static_cast<unsigned char>(r.peek()))) {
                if (n < 3)
                    ms = ms * 10 + (r.peek() - '0');
                ++n;
                ++r.at;
            }
            if (n == 0)
                return std::nullopt;
            // Scales a short fraction to milliseconds: ".5" leaves ms = 5 and n = 1, and two
            // rounds make it 500.
            for (; n < 3; ++n)
                ms *= 10;
        }
    }
    // Stays empty when the text names no zone, which is different from an offset of 0 and selects
    // local time at the end.
    std::optional<std::int32_t> offsetMinutes;
    if (r.take('Z')) {
        offsetMinutes = 0;
    } else if (r.peek() == '+' || r.peek() == '-') {
        const int sign = r.peek() == '-' ? -1 : 1;
        ++r.at;
        int oh, om = 0;
        if (!r.digits(2, oh))
            return std::nullopt;
        // Minutes may follow with or without a colon, or be left out: "+05:30", "+0530" and "+05"
        // are all read.
        if (r.take(':')) {
            if (!r.digits(2, om))
                return std::nullopt;
        } else if (!r.end()) {
            if (!r.digits(2, om))
                return std::nullopt;
        }
        if (oh > 23 || om > 59)
            return std::nullopt;
        // The sign covers hours and minutes together, so "-05:30" is -330.
        offsetMinutes = sign * (oh * 60 + om);
    }
    if (!r.end())
        return std::nullopt;
    if (sep == '/' && offsetMinutes)
        return std::nullopt;  // the slashed form is always local
    // The month is tested first and the day is known to be positive before the cast. 2024-02-29
    // passes, 2026-02-29 does not, and neither does a leap second of 60.
    if (month < 1 || month > 12 || day < 1 ||
        unsigned(day) > CivilDate::daysInMonth(year, unsigned(month)) || hour > 23 || minute > 59 ||
        second > 59)
        return std::nullopt;
    // The 64-bit day count comes first and widens the whole sum. 1970-01-02 00:00:01.500 gives
    // (86400 + 1) * 1000 + 500 = 86401500.
    const std::int64_t wall =
        (CivilDate::daysFromCivil(year, unsigned(month), unsigned(day)) * 86400 + hour * 3600 +
         minute * 60 + second) *
            1000 +
        ms;
    // The offset says how far the wall clock is ahead of UTC, so it is subtracted: 13:45+01:00 is
    // 12:45 UTC.
    if (offsetMinutes)
        return wall - std::int64_t(*offsetMinutes) * 60000;
    return TimeZone::instantOfWall(wall);
}

std::string DateText::localIso(std::int64_t ms) {
    const std::int32_t behind = TimeZone::minutesBehindUtc(ms);
    const std::int32_t ahead = -behind;
    // Split without its sign, since -330 / 60 and -330 % 60 are both negative and would print a
    // second minus.
    const int off = ahead < 0 ? -ahead : ahead;
    char zone[16];
    std::snprintf(zone, sizeof zone, "%c%02d:%02d", ahead < 0 ? '-' : '+', off / 60, off % 60);
    return wallIso(ms - std::int64_t(behind) * 60000) + zone;
}

std::string DateText::utcIso(std::int64_t ms) {
    return wallIso(ms) + "Z";
}

}  // namespace platform::core
