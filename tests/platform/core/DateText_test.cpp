// Date-time texts: the forms a phone's date parser reads (local and zoned), the refusals, and
// the written form reading back to its moment in every zone.
#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <optional>
#include <string>

#include "platform/core/DateText.h"
#include "platform/core/TimeZone.h"
#include "support/common/ZoneGuard.h"

namespace {

using platform::core::DateText;
using platform::core::TimeZone;

// 2027-01-15 08:00:00 UTC.
constexpr std::int64_t T0 = 1'800'000'000'000;

// The fixed offset is shared by the whole process, so it is taken away after each test; left in
// place it would shift the local times that the next test reads.
class DateTextTest : public ::testing::Test {
protected:
    void TearDown() override { TimeZone::setFixed(std::nullopt); }
};

// A text without a zone is read on the device's clock, so its instant is the written time plus
// minutesBehind: 03:00 with 300 minutes is 08:00 UTC. A text with its own offset ignores the
// device, which is why several of those rows carry a device zone that would give another answer.
TEST_F(DateTextTest, ReadsLocalAndZonedForms) {
    struct Case {
        const char* text;
        // Positive is west of Greenwich, the opposite sign to the offset written in a text: -60
        // here is +01:00 there.
        std::int32_t minutesBehind;      // the device's zone
        std::optional<std::int64_t> at;  // none: refused
    };
    // Fraction digits count from the decimal point, so .5 is 500 ms and .123456 gives 123 ms. The
    // slash form takes neither a T nor a Z, and the two separators of a date must match.
    const Case cases[] = {
        {"2027/01/15 08:00:00", 0, T0},
        {"2027/01/15 09:00:00", -60, T0},  // UTC+1
        {"2027/01/15 03:00:00", 300, T0},  // UTC-5
        {"2027/01/15 08:00", 0, T0},
        {"2027-01-15 09:00:00", -60, T0},
        {"2027-01-15T08:00:00.000Z", 300, T0},
        {"2027-01-15T08:00:00Z", -60, T0},
        {"2027-01-15T08:00Z", 0, T0},
        {"2027-01-15T09:30:00+01:30", 0, T0},
        {"2027-01-15T03:00:00-0500", -60, T0},
        {"2027-01-15T03:00:00-05", 0, T0},
        {"2027-01-15T08:00:00.5Z", 0, T0 + 500},
        {"2027-01-15T08:00:00.123456Z", 0, T0 + 123},
        {"2027-01-15T10:00:00.250", -120, T0 + 250},  // no zone: local
        {"  2027/01/15 08:00:00 ", 0, T0},
        {"2024/02/29 00:00:00", 0, 1'709'164'800'000},
        {"2023/02/29 00:00:00", 0, std::nullopt},
        {"2027/13/01 00:00:00", 0, std::nullopt},
        {"2027/01/15 24:00:00", 0, std::nullopt},
        {"2027/01/15 08:60:00", 0, std::nullopt},
        {"2027/01/15T08:00:00", 0, std::nullopt},
        {"2027/01/15 08:00:00Z", 0, std::nullopt},
        {"2027-01/15 08:00:00", 0, std::nullopt},
        {"2027-01-15T08:00:00+25:00", 0, std::nullopt},
        {"2027-01-15T08:00:00.Z", 0, std::nullopt},
        {"2027-01-15T08:00:00Z trailing", 0, std::nullopt},
        {"27/01/15 08:00:00", 0, std::nullopt},
        {"tomorrow", 0, std::nullopt},
        {"", 0, std::nullopt},
        {"0", 0, std::nullopt},
    };
    for (const auto& c : cases) {
        TimeZone::setFixed(c.minutesBehind);
        EXPECT_EQ(DateText::parse(c.text), c.at) << c.text << " behind " << c.minutesBehind;
    }
    EXPECT_FALSE(DateText::parse(std::string(DateText::MAX_TEXT + 1, '1')));
}

TEST_F(DateTextTest, TheWrittenFormNamesItsMomentInEveryZone) {
    struct Case {
        std::int32_t minutesBehind;
        std::int64_t at;
        const char* text;
    };
    // The offset is written with its sign turned round, so -330 becomes +05:30. In the last row
    // instant 0 is shown eight hours behind UTC, which moves the text to the previous day and
    // year.
    const Case cases[] = {
        {0, T0, "2027-01-15T08:00:00.000+00:00"},
        {-60, T0 + 250, "2027-01-15T09:00:00.250+01:00"},
        {300, T0, "2027-01-15T03:00:00.000-05:00"},
        {-330, T0, "2027-01-15T13:30:00.000+05:30"},
        {480, 0, "1969-12-31T16:00:00.000-08:00"},
    };
    for (const auto& c : cases) {
        TimeZone::setFixed(c.minutesBehind);
        const std::string text = DateText::localIso(c.at);
        EXPECT_EQ(text, c.text);
        // Read back in another zone, the text still names the same moment.
        TimeZone::setFixed(c.minutesBehind + 7 * 60);
        EXPECT_EQ(DateText::parse(text), c.at) << text;
    }
}

TEST_F(DateTextTest, LocalTextsFollowDaylightSaving) {
    const support::common::ZoneGuard zone("Europe/Berlin");
    struct Case {
        const char* text;
        std::int64_t at;
        const char* written;
    };
    // Berlin is one hour ahead of UTC in January and two in July. From 15 January to 15 July is
    // 16+28+31+30+31+30+15 = 181 days, so the second instant is again 08:00 UTC, shown as 10:00.
    const Case cases[] = {
        {"2027/01/15 09:00:00", T0, "2027-01-15T09:00:00.000+01:00"},
        // 2027-07-15 08:00 UTC, in summer time.
        {"2027/07/15 10:00:00", T0 + 181LL * 86'400'000, "2027-07-15T10:00:00.000+02:00"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(DateText::parse(c.text), c.at) << c.text;
        EXPECT_EQ(DateText::localIso(c.at), c.written);
    }
}

TEST_F(DateTextTest, WritesUtcWhateverTheDeviceZone) {
    struct Case {
        std::int64_t at;
        std::int32_t minutesBehind;
        const char* written;
    };
    // Instants before 1970 are negative and round down to their day, so -1 is the last millisecond
    // of 1969. The leap-day row adds 86'399 s to midnight to reach 23:59:59, and year 0 is padded
    // to four digits.
    const Case cases[] = {
        {T0, 0, "2027-01-15T08:00:00.000Z"},
        {T0 + 999, -600, "2027-01-15T08:00:00.999Z"},
        {0, 300, "1970-01-01T00:00:00.000Z"},
        {-1, 0, "1969-12-31T23:59:59.999Z"},
        {951'782'400'000 + 86'399'000, 0, "2000-02-29T23:59:59.000Z"},
        {-62'167'219'200'000, 0, "0000-01-01T00:00:00.000Z"},
    };
    for (const auto& c : cases) {
        TimeZone::setFixed(c.minutesBehind);
        EXPECT_EQ(DateText::utcIso(c.at), c.written) << c.at;
        // What is written reads back to the same moment in any zone.
        TimeZone::setFixed(-c.minutesBehind);
        EXPECT_EQ(DateText::parse(c.written), c.at) << c.written;
    }
}

}  // namespace
