/*
 * Checks how ServerDate moves a time between the device's and the server's view by adding or
 * subtracting one static offset in milliseconds. A manual clock holds the present at a fixed
 * value, so expected times can be written as exact numbers. A date remembers which side it is on,
 * and a shift towards the side it is already on throws. Offset and clock are global, so the
 * fixture puts them back after each test.
 */
#include "project/util/ServerDate.h"

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>

#include "platform/core/Clock.h"
#include "platform/core/ServiceContext.h"

using project::util::ServerDate;

namespace {

class ServerDateTest : public ::testing::Test {
protected:
    void SetUp() override { platform::core::Clock::setDevice(clock); }
    void TearDown() override {
        // The offset is static, so a value left by one test would shift the dates of the next.
        ServerDate::setupServerUtcToDeviceLocalTimeDifferenceMS(0);
        platform::core::ServiceContext::resetForTests();
    }
    std::shared_ptr<platform::core::ManualClock> clock =
        std::make_shared<platform::core::ManualClock>(1'700'000'000'000);
};

TEST_F(ServerDateTest, DefaultShiftedBackEqualsAPlainDate) {
    ServerDate d;
    EXPECT_TRUE(d.isServer());
    // A date built without arguments starts on the server side with the offset already added, so
    // shifting it back must give the bare clock value.
    d.shiftServerToDevice();
    EXPECT_FALSE(d.isServer());
    EXPECT_EQ(d.getTime(), 1'700'000'000'000.0);
    EXPECT_EQ(d.time(), d.date());
}

TEST_F(ServerDateTest, ShiftsByTheOffsetAndRefusesTwiceInOneDirection) {
    ServerDate::setupServerUtcToDeviceLocalTimeDifferenceMS(1800000);
    ServerDate d(false);
    EXPECT_EQ(d.getTime(), 1'700'000'000'000.0);
    EXPECT_EQ(&d.shiftDeviceToServer(), &d);
    // Going to the server adds the offset: 1'700'000'000'000 + 1'800'000 = 1'700'001'800'000.
    EXPECT_EQ(d.getTime(), 1'700'001'800'000.0);
    try {
        d.shiftDeviceToServer();
        FAIL();
    } catch (const std::logic_error& e) {
        EXPECT_STREQ(e.what(), "ServerDate is already from Server");
    }
    d.shiftServerToDevice();
    try {
        d.shiftServerToDevice();
        FAIL();
    } catch (const std::logic_error& e) {
        EXPECT_STREQ(e.what(), "ServerDate is already from Device");
    }
}

TEST_F(ServerDateTest, ServerStampsBecomeDeviceTime) {
    ServerDate::setupServerUtcToDeviceLocalTimeDifferenceMS(-60000);
    ServerDate d;
    d.setTime(5'000'000, true);
    d.shiftServerToDevice();
    // Going to the device subtracts the offset, and subtracting -60000 moves the stamp forward:
    // 5'000'000 + 60'000 = 5'060'000.
    EXPECT_EQ(d.getTime(), 5'060'000.0);
    d.shiftTime(-60000);
    EXPECT_EQ(d.getTime(), 5'000'000.0);
}

TEST_F(ServerDateTest, CodeTestUsesAThirtyMinuteOffset) {
    auto d = ServerDate::codeTest();
    EXPECT_EQ(ServerDate::serverUtcToDeviceLocalTimeDifferenceMS(), 1800000);
    EXPECT_EQ(d.getTime(), 1'700'000'000'000.0);
}

TEST_F(ServerDateTest, ZoneConversionsAreInverse) {
    double date = 1000;
    ServerDate::convertUtcToLocal(date);
    // The zone offset is subtracted on the way to local time and added on the way back, and the
    // argument is changed in place.
    EXPECT_EQ(date, 1000 - ServerDate::timezoneOffsetMs());
    ServerDate::convertLocalToUtc(date);
    EXPECT_EQ(date, 1000);
}

}  // namespace

namespace {

// A forced time is only kept for the developer tools: dates keep following the clock and offset.
TEST_F(ServerDateTest, ForcedTimeIsKeptWithoutMovingDates) {
    EXPECT_EQ(ServerDate::forcedTime(), -1);
    for (double forced : {5'000.0, -1.0, 1'800'000'000'000.0}) {
        ServerDate::setupForceTime(forced);
        EXPECT_EQ(ServerDate::forcedTime(), forced);
        ServerDate::setupServerUtcToDeviceLocalTimeDifferenceMS(1000);
        EXPECT_EQ(ServerDate().date(), 1'700'000'000'000.0 + 1000) << forced;
        ServerDate::setupServerUtcToDeviceLocalTimeDifferenceMS(0);
    }
    // The forced time is static too, and -1 is the value the test expects at its start.
    ServerDate::setupForceTime(-1);
}

}  // namespace
