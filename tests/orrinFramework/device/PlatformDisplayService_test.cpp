/*
 * Runs DeviceInfo calls through a PlatformDisplayService into a real DisplayServices object and
 * reads the resulting mode back from it.
 */
#include "orrinFramework/device/PlatformDisplayService.h"

#include <gtest/gtest.h>

#include "orrinFramework/device/DeviceInfo.h"
#include "platform/device/DisplayServices.h"

using orrinFramework::device::DeviceInfo;
using orrinFramework::device::NativeDisplayService;
using orrinFramework::device::PlatformDisplayService;

namespace {

TEST(PlatformDisplayService, DeviceInfoReachesThePlatformDisplayModes) {
    platform::device::DisplayServices display;
    // The adapter gets a plain pointer to the local display, while install stores the adapter
    // beyond this scope.
    NativeDisplayService::install(std::make_shared<PlatformDisplayService>(&display));
    DeviceInfo::prepareFullscreen({1920, 1080});
    EXPECT_TRUE(display.isPrepared());
    DeviceInfo::setFullscreenCroppingCutout();
    EXPECT_EQ(display.displayMode(), "immersive");
    EXPECT_EQ(display.cutoutMode(), platform::device::CutoutMode::Never);
    EXPECT_FALSE(DeviceInfo::getCutoutInfo());
    // A refused layout name is logged and leaves the mode; it never throws into the start-up.
    EXPECT_NO_THROW(DeviceInfo::setFullscreen("cutout_sideways"));
    EXPECT_EQ(display.cutoutMode(), platform::device::CutoutMode::Never);
    // Uninstalls the adapter before the local display is destroyed, so no later call can follow a
    // dangling pointer.
    NativeDisplayService::install(nullptr);
}

}  // namespace
