/*
 * Checks that reachability and change events pass from a platform checker through the adapter to
 * the shared network manager. The manager is a singleton, so each test installs its own adapter
 * and removes it at the end.
 */
#include "orrinFramework/managers/PlatformNetworkInfo.h"

#include <gtest/gtest.h>

#include "orrinFramework/util/Internet.h"
#include "support/device/FakeReachability.h"

using orrinFramework::managers::DeviceNetworkManager;
using orrinFramework::managers::PlatformNetworkInfo;

namespace {

TEST(PlatformNetworkInfo, ReachabilityAndChangesComeFromThePlatformChecker) {
    auto checker = std::make_shared<support::device::FakeReachability>();
    // Installed before instance() is queried, since the answers come from this adapter.
    DeviceNetworkManager::setNetworkInfo(std::make_shared<PlatformNetworkInfo>(checker));
    auto& m = DeviceNetworkManager::instance();
    EXPECT_TRUE(m.isSupported());
    EXPECT_FALSE(m.isReachable());  // no answer yet
    int changes = 0;
    m.networkChangeEvent().addListener([&] { ++changes; });
    m.startListening();
    checker->answer(true);
    EXPECT_TRUE(m.isReachable());
    EXPECT_EQ(changes, 1);
    // After this a new answer from the checker no longer raises the event, so the count stays at
    // 1.
    m.stopListening();
    checker->answer(false);
    EXPECT_EQ(changes, 1);
    // Takes the fake out of the singleton, which would otherwise keep it for the next test.
    DeviceNetworkManager::setNetworkInfo(nullptr);
}

TEST(PlatformNetworkInfo, AnUnsupportedCheckerIsUnreachable) {
    auto checker = std::make_shared<support::device::FakeReachability>();
    checker->supported = false;
    // A positive answer is given on purpose: missing support must outweigh it.
    checker->answer(true);
    DeviceNetworkManager::setNetworkInfo(std::make_shared<PlatformNetworkInfo>(checker));
    EXPECT_FALSE(DeviceNetworkManager::instance().isReachable());
    DeviceNetworkManager::setNetworkInfo(nullptr);
}

}  // namespace
