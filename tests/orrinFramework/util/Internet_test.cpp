/*
 * Checks how a connection test chooses between the last recorded outcome and the device's own
 * report, and how outcomes are counted. A manual clock sets the age of an outcome and a fake
 * network sets what the device reports, so no test waits or goes online. The fixture resets the
 * shared services around each test, because outcomes and counters are kept statically. The last
 * tests turn to the network manager itself and its change event.
 */
#include "orrinFramework/util/Internet.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>

#include "orrinFramework/managers/DeviceNetworkManager.h"
#include "platform/core/Clock.h"
#include "platform/core/ServiceContext.h"

using orrinFramework::managers::DeviceNetworkManager;
using orrinFramework::util::Internet;

namespace {

// Stands in for the device. Tests flip the two flags directly, and the stored callback shows
// whether the manager is subscribed and lets a test raise a change by calling it.
class FakeNetwork : public DeviceNetworkManager::NetworkInfo {
public:
    bool supported = true;
    bool reachable = true;
    std::function<void()> listener;
    bool isSupported() const override { return supported; }
    bool isReachable() const override { return reachable; }
    void subscribe(std::function<void()> onChange) override { listener = std::move(onChange); }
    void unsubscribe() override { listener = nullptr; }
};

class InternetTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The reset comes first so that the clock and network installed after it are the ones the
        // test runs with.
        platform::core::ServiceContext::resetForTests();
        platform::core::Clock::setDevice(clock);
        DeviceNetworkManager::setNetworkInfo(network);
    }
    void TearDown() override {
        platform::core::ServiceContext::resetForTests();
    }
    // Reports which callback ran before the call returned; "none" means neither did. The threshold
    // is in seconds.
    std::string check(double threshold = 10) {
        std::string answer = "none";
        Internet::checkConnection([&] { answer = "success"; }, [&] { answer = "fail"; }, threshold);
        return answer;
    }

    std::shared_ptr<platform::core::ManualClock> clock =
        std::make_shared<platform::core::ManualClock>();
    std::shared_ptr<FakeNetwork> network = std::make_shared<FakeNetwork>();
};

TEST_F(InternetTest, ARecentOutcomeWinsOverTheDevice) {
    Internet::setIsConnected(false);
    // At 3 s the failure is younger than 10 s, so it decides although the device is reachable.
    clock->advanceMs(3000);
    EXPECT_EQ(check(), "fail");
    clock->advanceMs(8000);  // 11 s: older than the threshold
    EXPECT_EQ(check(), "success");
}

TEST_F(InternetTest, NoOutcomeOrAZeroThresholdAsksTheDevice) {
    EXPECT_EQ(check(), "success");
    network->reachable = false;
    EXPECT_EQ(check(), "fail");
    Internet::setIsConnected(true);
    clock->advanceMs(1000);
    // The success is 1 s old: a threshold of 0 passes it over and asks the device, while the
    // default of 10 still accepts it.
    EXPECT_EQ(check(0), "fail");
    EXPECT_EQ(check(), "success");
}

TEST_F(InternetTest, AnOutcomeOfAgeZeroAsksTheDevice) {
    // The clock does not move, and an outcome without any age counts as if none were recorded.
    Internet::setIsConnected(true);
    network->reachable = false;
    EXPECT_EQ(check(), "fail");  // same millisecond: age 0
}

TEST_F(InternetTest, WithoutFailCallbackAnUnreachableDeviceCallsNothing) {
    network->reachable = false;
    int calls = 0;
    Internet::checkConnection([&] { ++calls; });
    EXPECT_EQ(calls, 0);
}

TEST_F(InternetTest, CountersAndRatio) {
    // With no outcomes there is nothing to divide by, so the ratio is NaN and not 0.
    EXPECT_TRUE(std::isnan(Internet::successRatio()));
    Internet::setIsConnected(false);
    Internet::setIsConnected(false);
    Internet::setIsConnected(false);
    EXPECT_EQ(Internet::failStreak(), 3u);
    Internet::setIsConnected(true);
    // A success ends the streak but leaves the failure total alone, so the ratio is 1 / (1 + 3).
    EXPECT_EQ(Internet::failStreak(), 0u);
    EXPECT_EQ(Internet::successes(), 1u);
    EXPECT_EQ(Internet::failures(), 3u);
    EXPECT_DOUBLE_EQ(Internet::successRatio(), 0.25);
}

TEST_F(InternetTest, AnUnsupportedDeviceIsUnreachable) {
    // The reachable flag stays true, which shows that missing support alone makes the device
    // unreachable.
    network->supported = false;
    DeviceNetworkManager::setNetworkInfo(network);
    EXPECT_FALSE(DeviceNetworkManager::instance().isReachable());
    EXPECT_EQ(check(), "fail");
}

TEST_F(InternetTest, NetworkChangesAreRaisedOnlyWhileListening) {
    auto& m = DeviceNetworkManager::instance();
    int raised = 0;
    m.networkChangeEvent().addListener([&] { ++raised; });
    m.startListening();
    ASSERT_TRUE(network->listener);
    network->listener();
    EXPECT_EQ(raised, 1);
    // Stopping ends the subscription to the device and also drops the listeners of the event, so a
    // later start needs them added again.
    m.stopListening();
    EXPECT_FALSE(network->listener);
    EXPECT_FALSE(m.networkChangeEvent().isListened());
}

}  // namespace
