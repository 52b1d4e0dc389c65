#include "platform/core/DateText.h"

#include <cctype>
#include <cstdio>

#include "platform/core/TimeZone.h"

namespace platform::core {

namespace {

// Days since 1970-01-01 of a proleptic Gregorian date.
std::int64_t daysFromCivil(std::int64_t y, unsigned m, unsigned d) {
    y -= m <= 2;
    const std::int64_t era = (y >= 0 ? y : y - 399) / 400;
    const unsigned yoe = unsigned(y - era * 400);
    const unsigned doy = (153 * (m > 2 ? m - 3 : m + 9) + 2) / 5 + d - 1;
    const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + std::int64_t(doe) - 719468;
}

void civilFromDays(std::int64_t z, std::int64_t& y, unsigned& m, unsigned& d) {
    z += 719468;
    const std::int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const unsigned doe = unsigned(z - era * 146097);
    const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    y = std::int64_t(yoe) + era * 400;
    const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const unsigned mp = (5 * doy + 2) / 153;
    d = doy - (153 * mp + 2) / 5 + 1;
    m = mp < 10 ? mp + 3 : mp - 9;
    y += m <= 2;
}

bool leap(std::int64_t y) {
    return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0;
}

unsigned daysInMonth(std::int64_t y, unsigned m) {
    static const unsigned days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return m == 2 && leap(y) ? 29 : days[m - 1];
}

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
        out = 0;
        for (int i = 0; i < n; ++i) {
            if (end() || !std::isdigit(static_cast<unsigned char>(s[at])))
                return false;
            out = out * 10 + (s[at++] - '0');
        }
        return true;
    }
};

// The local wall-clock fields to an instant: the offset in force at that wall time (a wall time
// that a daylight-saving change skips or repeats takes the offset found first).
std::int64_t localToInstant(std::int64_t wallMs) {
    const std::int64_t guess = wallMs + std::int64_t(TimeZone::minutesBehindUtc(wallMs)) * 60000;
    return wallMs + std::int64_t(TimeZone::minutesBehindUtc(guess)) * 60000;
}

}  // namespace

std::optional<std::int64_t> DateText::parse(std::string_view text) {
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.front())))
        text.remove_prefix(1);
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back())))
        text.remove_suffix(1);
    if (text.empty() || text.size() > MAX_TEXT)
        return std::nullopt;
    Reader r{text};
    int year, month, day, hour, minute, second = 0, ms = 0;
    if (!r.digits(4, year))
        return std::nullopt;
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
            for (; n < 3; ++n)
                ms *= 10;
        }
    }
    std::optional<std::int32_t> offsetMinutes;
    if (r.take('Z')) {
        offsetMinutes = 0;
    } else if (r.peek() == '+' || r.peek() == '-') {
        const int sign = r.peek() == '-' ? -1 : 1;
        ++r.at;
        int oh, om = 0;
        if (!r.digits(2, oh))
            return std::nullopt;
        if (r.take(':')) {
            if (!r.digits(2, om))
                return std::nullopt;
        } else if (!r.end()) {
            if (!r.digits(2, om))
                return std::nullopt;
        }
        if (oh > 23 || om > 59)
            return std::nullopt;
        offsetMinutes = sign * (oh * 60 + om);
    }
    if (!r.end())
        return std::nullopt;
    if (sep == '/' && offsetMinutes)
        return std::nullopt;  // the slashed form is always local
    if (month < 1 || month > 12 || day < 1 || unsigned(day) > daysInMonth(year, unsigned(month)) ||
        hour > 23 || minute > 59 || second > 59)
        return std::nullopt;
    const std::int64_t wall = (daysFromCivil(year, unsigned(month), unsigned(day)) * 86400 +
                               hour * 3600 + minute * 60 + second) *
                                  1000 +
                              ms;
    if (offsetMinutes)
        return wall - std::int64_t(*offsetMinutes) * 60000;
    return localToInstant(wall);
}

std::string DateText::localIso(std::int64_t ms) {
    const std::int32_t behind = TimeZone::minutesBehindUtc(ms);
    const std::int64_t wall = ms - std::int64_t(behind) * 60000;
    std::int64_t days = wall / 86400000;
    std::int64_t rest = wall % 86400000;
    if (rest < 0) {
        rest += 86400000;
        --days;
    }
    std::int64_t y;
    unsigned m, d;
    civilFromDays(days, y, m, d);
    const std::int32_t ahead = -behind;
    const char sign = ahead < 0 ? '-' : '+';
    const int off = ahead < 0 ? -ahead : ahead;
    char text[48];
    std::snprintf(text, sizeof text, "%04lld-%02u-%02uT%02d:%02d:%02d.%03d%c%02d:%02d",
                  static_cast<long long>(y), m, d, int(rest / 3600000), int(rest / 60000 % 60),
                  int(rest / 1000 % 60), int(rest % 1000), sign, off / 60, off % 60);
    return text;
}

}  // namespace platform::core
