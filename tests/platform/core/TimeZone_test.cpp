// Local wall-clock times to instants: fixed offsets either side of Greenwich, and a zone with
// summer time, across both of its changes.
#include <gtest/gtest.h>

#include <optional>

#include "platform/core/CivilDate.h"
#include "platform/core/TimeZone.h"
#include "support/common/ZoneGuard.h"

namespace {

using platform::core::CivilDate;
using platform::core::TimeZone;

constexpr std::int64_t HOUR = 3'600'000;

std::int64_t wallOf(std::int64_t year, unsigned month, unsigned day, std::int64_t hour,
                    std::int64_t minutes = 0) {
    return CivilDate::daysFromCivil(year, month, day) * CivilDate::MS_PER_DAY + hour * HOUR +
           minutes * 60'000;
}

class TimeZoneTest : public ::testing::Test {
protected:
    void TearDown() override { TimeZone::setFixed(std::nullopt); }
};

TEST_F(TimeZoneTest, FixedOffsetsMoveTheWallTimeByTheirMinutes) {
    struct Case {
        std::int32_t minutesBehind;
        std::int64_t wall;
        std::int64_t instant;
    };
    const std::int64_t noon = wallOf(2027, 1, 15, 12);
    const Case cases[] = {
        {0, noon, noon},
        {-60, noon, noon - HOUR},                     // UTC+1
        {300, noon, noon + 5 * HOUR},                 // UTC-5
        {-330, noon, noon - 5 * HOUR - 30 * 60'000},  // UTC+5:30
        {-60, 0, -HOUR},                              // midnight of 1970-01-01 in UTC+1
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.minutesBehind);
        TimeZone::setFixed(c.minutesBehind);
        EXPECT_EQ(TimeZone::minutesBehindUtc(c.instant), c.minutesBehind);
        EXPECT_EQ(TimeZone::instantOfWall(c.wall), c.instant);
    }
}

TEST_F(TimeZoneTest, SummerTimeIsTakenAtTheWallTimeNotAtTheDayBefore) {
    const support::common::ZoneGuard zone("Europe/Berlin");
    struct Case {
        const char* what;
        std::int64_t wall;
        std::int64_t instant;
    };
    const Case cases[] = {
        {"winter", wallOf(2027, 1, 15, 9), wallOf(2027, 1, 15, 8)},
        {"summer", wallOf(2027, 7, 15, 10), wallOf(2027, 7, 15, 8)},
        // Summer time starts at 01:00 UTC: the local times on either side of the jump.
        {"before the spring change", wallOf(2027, 3, 28, 1, 59), wallOf(2027, 3, 28, 0, 59)},
        {"after the spring change", wallOf(2027, 3, 28, 3), wallOf(2027, 3, 28, 1)},
        {"midnight after the spring change", wallOf(2027, 3, 29, 0), wallOf(2027, 3, 28, 22)},
        // It ends at 01:00 UTC: 02:30 comes twice and takes the later, winter, offset.
        {"the repeated hour", wallOf(2027, 10, 31, 2, 30), wallOf(2027, 10, 31, 1, 30)},
        {"midnight after the autumn change", wallOf(2027, 11, 1, 0), wallOf(2027, 10, 31, 23)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const std::int64_t at = TimeZone::instantOfWall(c.wall);
        EXPECT_EQ(at, c.instant);
        // The instant shows that wall time on the device's clock.
        EXPECT_EQ(at - std::int64_t(TimeZone::minutesBehindUtc(at)) * 60'000, c.wall);
    }
}

}  // namespace
