/*
 * Checks unit conversions, time texts, ISO date reading and calendar-day arithmetic on instants
 * held as milliseconds since 1970. Day arithmetic depends on the process time zone, so those tests
 * set a ZoneGuard first and only then build their instants with local(). Tests that need the
 * current time install a ManualClock through the static Clock::setDevice and hand over nullptr at
 * the end. Several expectations run against both the framework's TimeUtils and the project's, so
 * the two must give the same results.
 */
#include "orrinFramework/util/TimeUtils.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <string>

#include "platform/core/Clock.h"
#include "project/util/TimeUtils.h"
#include "support/common/ZoneGuard.h"

using orrinFramework::util::TimeUtils;

namespace {

using support::common::ZoneGuard;

// Turns wall-clock fields into milliseconds since 1970, read in the time zone in force at the
// call, so the same arguments give another instant under another ZoneGuard. Months count from 1
// here.
std::int64_t local(int y, int mo, int d, int h, int mi) {
    std::tm tm{};
    tm.tm_year = y - 1900;
    tm.tm_mon = mo - 1;
    tm.tm_mday = d;
    tm.tm_hour = h;
    tm.tm_min = mi;
    // A negative value lets mktime work out whether daylight saving applies on that date. The zero
    // left by the initialiser would claim standard time and put summer instants an hour off.
    tm.tm_isdst = -1;
    // mktime answers in whole seconds; a caller that needs milliseconds adds them itself, as the
    // midnight test does.
    return static_cast<std::int64_t>(std::mktime(&tm)) * 1000;
}

TEST(TimeUtils, ConversionsAreExact) {
    EXPECT_DOUBLE_EQ(TimeUtils::msToSeconds(1500), 1.5);
    EXPECT_DOUBLE_EQ(TimeUtils::msToMinutes(90000), 1.5);
    EXPECT_DOUBLE_EQ(TimeUtils::msToHours(5400000), 1.5);
    EXPECT_DOUBLE_EQ(TimeUtils::secondsToDays(129600), 1.5);
    EXPECT_DOUBLE_EQ(TimeUtils::hoursToSeconds(1.5), 5400);
    EXPECT_DOUBLE_EQ(TimeUtils::hoursToMinutes(1.5), 90);
    EXPECT_DOUBLE_EQ(TimeUtils::daystoMs(1.5), 129600000);
    EXPECT_DOUBLE_EQ(TimeUtils::daysToMinutes(1.5), 2160);
    EXPECT_DOUBLE_EQ(TimeUtils::minutesToSeconds(1.5), 90);
    EXPECT_DOUBLE_EQ(TimeUtils::hoursToMS(1.5), 5400000);
    EXPECT_DOUBLE_EQ(TimeUtils::minutesToMs(1.5), 90000);
    EXPECT_DOUBLE_EQ(TimeUtils::secondsToMs(1.5), 1500);
    EXPECT_EQ(TimeUtils::MINUTE, 60000);
    EXPECT_EQ(TimeUtils::HOUR, 3600000);
    EXPECT_EQ(TimeUtils::DAY, 86400000);
}

struct TimeText {
    double frames;
    double fps;
    const char* text;
};

class TimeStrings : public ::testing::TestWithParam<TimeText> {};

TEST_P(TimeStrings, FramesAsMinutesAndSeconds) {
    const TimeText t = GetParam();
    EXPECT_EQ(TimeUtils::getTimeString(t.frames, t.fps), t.text);
    EXPECT_EQ(project::util::TimeUtils::getTimeString(t.frames, t.fps), t.text);
}

// Frames divided by the frame rate are rounded to the nearest second: 3630 / 60 is 60.5 and
// becomes 61, shown as 01:01, while 29 / 60 falls to 0 and 30 / 60 rises to 1. Minutes do not roll
// over into hours, so 6000 seconds read 100:00.
INSTANTIATE_TEST_SUITE_P(Table, TimeStrings,
                         ::testing::Values(TimeText{3630, 60, "01:01"}, TimeText{29, 60, "00:00"},
                                           TimeText{30, 60, "00:01"}, TimeText{0, 60, "00:00"},
                                           TimeText{360000, 60, "100:00"},
                                           TimeText{35940, 60, "09:59"}));

TEST(TimeUtils, TimeStringFromSecondsDoesNotRound) {
    EXPECT_EQ(TimeUtils::getTimeStringFromSeconds(61), "01:01");
    EXPECT_EQ(TimeUtils::getTimeStringFromSeconds(600), "10:00");
}

struct Duration {
    double ms;
    const char* text;
};

class FormatTime : public ::testing::TestWithParam<Duration> {};

TEST_P(FormatTime, TwoLargestUnits) {
    EXPECT_EQ(TimeUtils::formatTimeMs(GetParam().ms, "d", "h", "m", "s"), GetParam().text);
}

// 90061000 ms is one day, one hour, one minute and one second, of which the two largest units are
// shown. A zero second unit is left out; whole minutes keep their trailing blank, and less than a
// second gives empty text.
INSTANTIATE_TEST_SUITE_P(Table, FormatTime,
                         ::testing::Values(Duration{90061000, "1d 1h"}, Duration{86400000, "1d"},
                                           Duration{300000, "5m "}, Duration{999, ""},
                                           Duration{3660000, "1h 1m"}, Duration{65000, "1m 5s"},
                                           Duration{7000, "7s"}));

struct IsoCase {
    const char* text;
    bool valid;
    std::int64_t utcMs;
};

class IsoDates : public ::testing::TestWithParam<IsoCase> {};

TEST_P(IsoDates, ReadAsUtcWhateverTheZone) {
    ZoneGuard zone("Pacific/Kiritimati");  // UTC+14: a different local day
    const IsoCase c = GetParam();
    auto d = TimeUtils::ParseDateStringToDate(c.text);
    // This must be an ASSERT: if a valid text gave no date, the test has to stop before the
    // optional is dereferenced below.
    ASSERT_EQ(d.has_value(), c.valid) << c.text;
    if (c.valid) {
        EXPECT_EQ(*d, c.utcMs) << c.text;
    }
    // Comparing the optionals themselves also makes both versions agree on the texts that are
    // refused.
    EXPECT_EQ(project::util::TimeUtils::ParseDateStringToDate(c.text), d);
}

// Both the milliseconds and the Z are required, but the date may stand inside other text. Day 32
// of December and month 13 both arrive at 1 January 2021, and hour 24 on 29 February at 1 March.
INSTANTIATE_TEST_SUITE_P(
    Table, IsoDates,
    ::testing::Values(IsoCase{"2020-11-30T23:15:00.000Z", true, 1606778100000},
                      IsoCase{"2020-11-30T23:15:00Z", false, 0},
                      IsoCase{"2020-11-30T23:15:00.000", false, 0}, IsoCase{"", false, 0},
                      IsoCase{"created 1970-01-01T00:00:01.250Z!", true, 1250},
                      // Fields beyond their range carry into the next unit.
                      IsoCase{"2020-12-32T00:00:00.000Z", true, 1609459200000},
                      IsoCase{"2020-13-01T00:00:00.000Z", true, 1609459200000},
                      IsoCase{"2020-02-29T24:00:00.000Z", true, 1583020800000}));

TEST(TimeUtils, CloudDateObjects) {
    nlohmann::json o = {{"__type", "Date"}, {"iso", "2020-11-30T23:15:00.000Z"}};
    EXPECT_EQ(TimeUtils::parseObjectToDate(o), std::optional<std::int64_t>(1606778100000));
    EXPECT_FALSE(TimeUtils::parseObjectToDate({{"__type", "Pointer"}, {"iso", "x"}}));
    // The same ISO text that is accepted inside a Date object gives nothing when passed bare.
    EXPECT_FALSE(TimeUtils::parseObjectToDate("2020-11-30T23:15:00.000Z"));
    EXPECT_FALSE(TimeUtils::parseObjectToDate(nullptr));
}

TEST(TimeUtils, DaysBetweenCountsLocalCalendarDays) {
    ZoneGuard zone("Europe/Berlin");
    // Two minutes across midnight count as one day, whereas the fourteen hours within one date
    // below count as none. Swapping the arguments flips the sign.
    EXPECT_EQ(TimeUtils::getDaysBetween(local(2024, 3, 10, 23, 59), local(2024, 3, 11, 0, 1)), 1);
    EXPECT_EQ(TimeUtils::getDaysBetween(local(2024, 3, 11, 8, 0), local(2024, 3, 11, 22, 0)), 0);
    EXPECT_EQ(TimeUtils::getDaysBetween(local(2024, 3, 11, 0, 1), local(2024, 3, 10, 23, 59)), -1);
    // Across the spring change (a 23-hour day) and the autumn one (25 hours).
    EXPECT_EQ(TimeUtils::getDaysBetween(local(2024, 3, 30, 12, 0), local(2024, 4, 1, 12, 0)), 2);
    // Elapsed hours would mislead: the spring span lasts 47 hours and this one 12 + 25 + 1 = 38,
    // and either divided by 24 with the fraction dropped gives 1.
    EXPECT_EQ(TimeUtils::getDaysBetween(local(2024, 10, 26, 12, 0), local(2024, 10, 28, 1, 0)), 2);
    EXPECT_EQ(project::util::TimeUtils::getDaysBetween(local(2024, 3, 10, 23, 59),
                                                       local(2024, 3, 11, 0, 1)),
              1);
}

TEST(TimeUtils, SameDayIsTheLocalDay) {
    ZoneGuard zone("America/New_York");
    // 20:00 and 23:00 local on one day are on different UTC days.
    const auto a = local(2024, 5, 1, 20, 0);
    const auto b = local(2024, 5, 1, 23, 0);
    EXPECT_TRUE(TimeUtils::isTheSameDays(a, b));
    EXPECT_FALSE(TimeUtils::isTheSameDays(a, local(2024, 5, 2, 0, 30)));
    // Only four and a half hours lie between the two, but the date has moved on by one.
    EXPECT_TRUE(TimeUtils::isNextDay(a, local(2024, 5, 2, 0, 30)));
    EXPECT_FALSE(TimeUtils::isNextDay(a, b));
}

TEST(TimeUtils, TimeBetweenDropsMilliseconds) {
    // Each instant is cut to its whole second before subtracting: 5000 - 1000 is 4000, where a
    // plain difference would give 3002.
    EXPECT_DOUBLE_EQ(TimeUtils::getTimeBetween(1999, 5001), 4000);
}

TEST(TimeUtils, TodaysMidnightIsTheLocalStartOfToday) {
    ZoneGuard zone("Asia/Tokyo");
    // The extra 123 ms would survive in a midnight that cleared only hours, minutes and seconds.
    auto clock = std::make_shared<platform::core::ManualClock>(local(2024, 6, 15, 13, 45) + 123);
    platform::core::Clock::setDevice(clock);
    EXPECT_EQ(project::util::TimeUtils::getTodaysMidnight(), local(2024, 6, 15, 0, 0));
    // The check above is an EXPECT, so this line still runs when it fails and the manual clock is
    // not left behind for later tests.
    platform::core::Clock::setDevice(nullptr);
}

TEST(TimeUtils, NowTimeHasNoLeadingZeros) {
    ZoneGuard zone("UTC");
    // The instant is built in UTC and the zone is UTC as well, so the local hour read back is the
    // 9 given here.
    auto clock = std::make_shared<platform::core::ManualClock>(
        TimeUtils::utcInstant(2024, 1, 1, 9, 5, 7, 0));
    platform::core::Clock::setDevice(clock);
    EXPECT_EQ(TimeUtils::getNowTime(), "9:5:7");
    platform::core::Clock::setDevice(nullptr);
}

}  // namespace
