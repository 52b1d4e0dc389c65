#pragma once
// Days of the proleptic Gregorian calendar and their count from 1970-01-01, the one place the
// game turns dates into day numbers and back (date texts, the command line, cloud day objects,
// remote configuration times).
//
// Contents: the date record; leap years and month lengths; date <-> day count; an instant in
// milliseconds split into its day and the milliseconds into that day.
//
// Range: years MIN_YEAR..MAX_YEAR, which holds the day of every instant a signed 64-bit count of
// milliseconds can name. A year or day count beyond it is clamped to the nearest end, so no
// input overflows; months and days of the month are taken as given (1..12, 1..31).
#include <cstdint>

namespace platform::core {

struct CivilDate {
    std::int64_t year = 1970;
    unsigned month = 1;  // 1..12
    unsigned day = 1;    // 1..31

    static constexpr std::int64_t MAX_YEAR = 1'000'000'000'000;
    static constexpr std::int64_t MIN_YEAR = -MAX_YEAR;
    static constexpr std::int64_t MS_PER_DAY = 86'400'000;

    // An instant's day (counted from 1970-01-01, rounded down) and its time of day.
    struct Split {
        std::int64_t days = 0;
        std::int64_t msOfDay = 0;  // 0..MS_PER_DAY-1
    };

    friend constexpr bool operator==(const CivilDate&, const CivilDate&) = default;

    static constexpr bool isLeapYear(std::int64_t year) {
        return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
    }

    // 28..31; 0 for a month outside 1..12.
    static constexpr unsigned daysInMonth(std::int64_t year, unsigned month) {
        constexpr unsigned DAYS[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
        if (month < 1 || month > 12)
            return 0;
        return month == 2 && isLeapYear(year) ? 29 : DAYS[month - 1];
    }

    // Days since 1970-01-01 (negative before it). Eras of 400 years start on 0000-03-01, which
    // makes the leap day the last day of its year and the month lengths a linear formula.
    static constexpr std::int64_t daysFromCivil(std::int64_t year, unsigned month, unsigned day) {
        year = clampYear(year);
        year -= month <= 2;
        const std::int64_t era = (year >= 0 ? year : year - 399) / 400;
        const auto yearOfEra = static_cast<std::uint64_t>(year - era * 400);
        const std::uint64_t dayOfYear =
            (153 * (month > 2 ? month - 3 : month + 9) + 2) / 5 + day - 1;
        const std::uint64_t dayOfEra =
            yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
        return era * DAYS_PER_ERA + static_cast<std::int64_t>(dayOfEra) - EPOCH_FROM_ERA_START;
    }
    static constexpr std::int64_t daysFromCivil(const CivilDate& date) {
        return daysFromCivil(date.year, date.month, date.day);
    }

    static constexpr CivilDate civilFromDays(std::int64_t days) {
        days = days < MIN_DAYS ? MIN_DAYS : days > MAX_DAYS ? MAX_DAYS : days;
        days += EPOCH_FROM_ERA_START;
        const std::int64_t era = (days >= 0 ? days : days - (DAYS_PER_ERA - 1)) / DAYS_PER_ERA;
        const auto dayOfEra = static_cast<std::uint64_t>(days - era * DAYS_PER_ERA);
        const std::uint64_t yearOfEra =
            (dayOfEra - dayOfEra / 1460 + dayOfEra / 36524 - dayOfEra / 146096) / 365;
        const std::uint64_t dayOfYear =
            dayOfEra - (365 * yearOfEra + yearOfEra / 4 - yearOfEra / 100);
        const std::uint64_t monthFromMarch = (5 * dayOfYear + 2) / 153;
        CivilDate out;
        out.day = static_cast<unsigned>(dayOfYear - (153 * monthFromMarch + 2) / 5 + 1);
        out.month =
            static_cast<unsigned>(monthFromMarch < 10 ? monthFromMarch + 3 : monthFromMarch - 9);
        out.year = static_cast<std::int64_t>(yearOfEra) + era * 400 + (out.month <= 2);
        return out;
    }

    static constexpr Split splitMs(std::int64_t ms) {
        Split out{ms / MS_PER_DAY, ms % MS_PER_DAY};
        if (out.msOfDay < 0) {
            out.msOfDay += MS_PER_DAY;
            --out.days;
        }
        return out;
    }

private:
    static constexpr std::int64_t DAYS_PER_ERA = 146'097;
    // 0000-03-01 to 1970-01-01.
    static constexpr std::int64_t EPOCH_FROM_ERA_START = 719'468;

    static constexpr std::int64_t clampYear(std::int64_t year) {
        return year < MIN_YEAR ? MIN_YEAR : year > MAX_YEAR ? MAX_YEAR : year;
    }

public:
    // The day counts of MIN_YEAR-01-01 and MAX_YEAR-12-31.
    static const std::int64_t MIN_DAYS;
    static const std::int64_t MAX_DAYS;
};

inline constexpr std::int64_t CivilDate::MIN_DAYS = CivilDate::daysFromCivil(MIN_YEAR, 1, 1);
inline constexpr std::int64_t CivilDate::MAX_DAYS = CivilDate::daysFromCivil(MAX_YEAR, 12, 31);

}  // namespace platform::core
