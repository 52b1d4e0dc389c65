#include "Main.h"

#include "DIZeroroRezor.h"
#include "orrinFramework/device/DeviceInfo.h"
#include "orrinFramework/device/PlatformDisplayService.h"

using orrinFramework::device::DeviceInfo;
using orrinFramework::device::DisplayScale;
using orrinFramework::device::NativeScreen;

namespace {
NativeScreen g_screen;
double g_iOSBottomOffset = 0;
}  // namespace

double Main::iOSBottomOffset() {
    if (g_iOSBottomOffset == 0 && g_screen.fullScreenHeight > 0)
        g_iOSBottomOffset = bottomBackgroundBorderIOS * stageHeight / g_screen.fullScreenHeight;
    return g_iOSBottomOffset;
}

void Main::recalculateIPhoneXBottomOffset() {
    g_iOSBottomOffset = 0;
}

const NativeScreen& Main::nativeScreen() {
    return g_screen;
}

DisplayScale::Result Main::startDisplay(const NativeScreen& screen) {
    g_screen = screen;
    DisplayScale::Insets insets;
    bottomBackgroundBorderIOS = 0;
    if (DeviceInfo::isiPhoneX && DIZeroroRezor::IPHONEX_SAFERECT_LANDSCAPE) {
        insets.left = insets.right = DIZeroroRezor::IPHONEX_SAFERECT_LANDSCAPE->x;
        bottomBackgroundBorderIOS =
            screen.fullScreenHeight - DIZeroroRezor::IPHONEX_SAFERECT_LANDSCAPE->height;
    } else if (DIZeroroRezor::IPADPRO_SAFERECT_LANDSCAPE) {
        bottomBackgroundBorderIOS =
            screen.fullScreenHeight - DIZeroroRezor::IPADPRO_SAFERECT_LANDSCAPE->height;
    }
    if (!orrinFramework::device::NativeDisplayService::installed())
        orrinFramework::device::NativeDisplayService::install(
            std::make_shared<orrinFramework::device::PlatformDisplayService>());
    // This request comes after the publisher utility's and is the one that holds.
    DeviceInfo::prepareFullscreen(screen);
    DeviceInfo::setFullscreenCroppingCutout();

    const auto result =
        DisplayScale::apply(screen.fullScreenWidth, screen.fullScreenHeight, insets);
    scaleX = scaleY = result.scale;
    stageWidth = result.stageWidth;
    stageHeight = result.stageHeight;
    recalculateIPhoneXBottomOffset();
    DeviceInfo::initSafeZone(screen);
    return result;
}

void Main::resetForTests() {
    stageWidth = stageHeight = 0;
    scaleX = scaleY = 1;
    bottomBackgroundBorderIOS = 0;
    REMOTE_CONFIG = nullptr;
    SantaEventConfig = nullptr;
    acceptedPPEvent.reset();
    g_screen = {};
    g_iOSBottomOffset = 0;
    DisplayScale::reset();
}
