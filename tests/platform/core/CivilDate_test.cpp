// The calendar arithmetic: known day numbers, leap years, the limits of a 64-bit instant, the
// clamp beyond the range, and every day of twelve millennia walking forward one day at a time.
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>

#include "platform/core/CivilDate.h"

namespace {

using platform::core::CivilDate;

TEST(CivilDateTest, KnownDatesHaveTheirDayNumbers) {
    struct Case {
        CivilDate date;
        std::int64_t days;
    };
    const Case cases[] = {
        {{1970, 1, 1}, 0},        {{1969, 12, 31}, -1},
        {{1970, 3, 1}, 59},       {{1972, 2, 29}, 789},
        {{1900, 1, 1}, -25'567},  // 70 years, 17 leap days (1900 has none)
        {{2000, 2, 29}, 11'016},  {{2000, 3, 1}, 11'017},
        {{2024, 2, 29}, 19'782},  // 1709164800 s, the first instant of that day
        {{2038, 1, 19}, 24'855},  // where 32-bit seconds run out
        {{2100, 2, 28}, 47'540},  {{2100, 3, 1}, 47'541},  // 2100 has no 29 February
        {{0, 3, 1}, -719'468},                             // the start of the calendar's first era
        {{0, 2, 29}, -719'469},                            // year 0 is a leap year
        {{-1, 12, 31}, -719'529}, {{9999, 12, 31}, 2'932'896},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.date.year << "-" << c.date.month << "-" << c.date.day);
        EXPECT_EQ(CivilDate::daysFromCivil(c.date), c.days);
        EXPECT_EQ(CivilDate::daysFromCivil(c.date.year, c.date.month, c.date.day), c.days);
        EXPECT_EQ(CivilDate::civilFromDays(c.days), c.date);
    }
}

TEST(CivilDateTest, LeapYearsAndMonthLengths) {
    struct Case {
        std::int64_t year;
        bool leap;
    };
    const Case cases[] = {{2024, true},  {2023, false}, {2000, true}, {1900, false},
                          {2100, false}, {2400, true},  {0, true},    {-4, true},
                          {-1, false},   {-100, false}, {-400, true}, {1970, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.year);
        EXPECT_EQ(CivilDate::isLeapYear(c.year), c.leap);
        EXPECT_EQ(CivilDate::daysInMonth(c.year, 2), c.leap ? 29u : 28u);
        // The year's length is the day count from its first day to the next year's.
        EXPECT_EQ(
            CivilDate::daysFromCivil(c.year + 1, 1, 1) - CivilDate::daysFromCivil(c.year, 1, 1),
            c.leap ? 366 : 365);
    }
    struct Month {
        unsigned month;
        unsigned days;
    };
    const Month months[] = {{1, 31}, {3, 31},  {4, 30},  {5, 31},  {6, 30}, {7, 31}, {8, 31},
                            {9, 30}, {10, 31}, {11, 30}, {12, 31}, {0, 0},  {13, 0}};
    for (const auto& m : months) {
        SCOPED_TRACE(m.month);
        EXPECT_EQ(CivilDate::daysInMonth(2023, m.month), m.days);
    }
}

TEST(CivilDateTest, InstantsSplitIntoTheirDayAndTimeOfDay) {
    constexpr std::int64_t DAY = CivilDate::MS_PER_DAY;
    struct Case {
        std::int64_t ms;
        std::int64_t days;
        std::int64_t msOfDay;
    };
    const Case cases[] = {
        {0, 0, 0},
        {1, 0, 1},
        {DAY - 1, 0, DAY - 1},
        {DAY, 1, 0},
        {-1, -1, DAY - 1},  // the last millisecond of 1969
        {-DAY, -1, 0},
        {-DAY - 1, -2, DAY - 1},
        {1'709'164'800'000 + 3'600'000, 19'782, 3'600'000},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.ms);
        const auto split = CivilDate::splitMs(c.ms);
        EXPECT_EQ(split.days, c.days);
        EXPECT_EQ(split.msOfDay, c.msOfDay);
    }
}

TEST(CivilDateTest, EveryInstantOfASixtyFourBitClockHasItsDate) {
    // The two ends of a signed count of milliseconds, as other calendars name them.
    struct Case {
        std::int64_t ms;
        CivilDate date;
        std::int64_t msOfDay;
    };
    const Case cases[] = {
        {std::numeric_limits<std::int64_t>::max(), {292'278'994, 8, 17}, 25'975'807},
        {std::numeric_limits<std::int64_t>::min(), {-292'275'055, 5, 16}, 60'424'192},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.ms);
        const auto split = CivilDate::splitMs(c.ms);
        EXPECT_EQ(split.msOfDay, c.msOfDay);
        EXPECT_EQ(CivilDate::civilFromDays(split.days), c.date);
        EXPECT_EQ(CivilDate::daysFromCivil(c.date), split.days);
        EXPECT_GT(c.date.year, CivilDate::MIN_YEAR);
        EXPECT_LT(c.date.year, CivilDate::MAX_YEAR);
    }
}

TEST(CivilDateTest, BeyondTheRangeClampsToItsEnds) {
    const CivilDate first{CivilDate::MIN_YEAR, 1, 1}, last{CivilDate::MAX_YEAR, 12, 31};
    struct Case {
        std::int64_t days;
        CivilDate date;
    };
    const Case cases[] = {
        {CivilDate::MIN_DAYS, first},
        {CivilDate::MAX_DAYS, last},
        {CivilDate::MIN_DAYS - 1, first},
        {CivilDate::MAX_DAYS + 1, last},
        {std::numeric_limits<std::int64_t>::min(), first},
        {std::numeric_limits<std::int64_t>::max(), last},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.days);
        EXPECT_EQ(CivilDate::civilFromDays(c.days), c.date);
    }
    EXPECT_EQ(CivilDate::daysFromCivil(std::numeric_limits<std::int64_t>::max(), 12, 31),
              CivilDate::MAX_DAYS);
    EXPECT_EQ(CivilDate::daysFromCivil(std::numeric_limits<std::int64_t>::min(), 1, 1),
              CivilDate::MIN_DAYS);
    // The ends are whole years: the day after the last is clamped, the one before is 30 December.
    EXPECT_EQ(CivilDate::civilFromDays(CivilDate::MAX_DAYS - 1),
              (CivilDate{CivilDate::MAX_YEAR, 12, 30}));
    EXPECT_EQ(CivilDate::civilFromDays(CivilDate::MIN_DAYS + 1),
              (CivilDate{CivilDate::MIN_YEAR, 1, 2}));
}

TEST(CivilDateTest, ConsecutiveDaysWalkTheCalendar) {
    // From 2000 BC to 10000 AD, each day number names the day after the one before it, so every
    // era boundary, century and leap day in between is crossed by counting.
    CivilDate expected{-2000, 1, 1};
    const std::int64_t from = CivilDate::daysFromCivil(expected);
    const std::int64_t to = CivilDate::daysFromCivil(10'000, 1, 1);
    for (std::int64_t days = from; days <= to; ++days) {
        const CivilDate date = CivilDate::civilFromDays(days);
        ASSERT_EQ(date, expected) << "day " << days;
        ASSERT_EQ(CivilDate::daysFromCivil(date), days);
        if (++expected.day > CivilDate::daysInMonth(expected.year, expected.month)) {
            expected.day = 1;
            if (++expected.month > 12) {
                expected.month = 1;
                ++expected.year;
            }
        }
    }
    EXPECT_EQ(expected, (CivilDate{10'000, 1, 2}));
}

}  // namespace
