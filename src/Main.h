#pragma once
// The entry of the program and the holder of the stage's logical size.
//
// What stands here is the display part of the start-up: the viewport from the full screen (and
// the publisher utility's safe rectangles), the immersive mode that keeps the picture out of
// cut-outs, the scale factor, the logical stage and the pixels per logical unit, which every
// layout reads as Main::stageWidth, Main::stageHeight and Main::scaleY. The rest of the start-up
// (error capture, the publisher utility, the splash, the display framework with its root Game,
// the remote-configuration request) arrives with the application shell.
#include <memory>
#include <optional>

#include <nlohmann/json.hpp>

#include "orrinFramework/device/DisplayScale.h"
#include "orrinFramework/device/NativeDisplayService.h"
#include "orrinFramework/util/EventSender.h"

class Main {
public:
    // Logical width: the viewport width divided by scaleY.
    static inline double stageWidth = 0;
    // Logical height: 384 x scale factor.
    static inline double stageHeight = 0;
    // Device pixels per logical unit (always equal).
    static inline double scaleX = 1;
    static inline double scaleY = 1;
    // Device pixels of a bottom strip that layouts keep free (0 on this platform).
    static inline double bottomBackgroundBorderIOS = 0;
    // The remote configuration and the gift quest's section; null until a reply.
    static inline nlohmann::json REMOTE_CONFIG = nullptr;
    static inline nlohmann::json SantaEventConfig = nullptr;

    // The bottom strip in logical units (cached while it is not 0).
    static double iOSBottomOffset();
    static void recalculateIPhoneXBottomOffset();

    // The display framework's start, as far as scale goes: viewport, immersive mode with the
    // cut-out kept clear ("cutout_never"), DeviceAdapt.scaleFactor, the logical stage and the
    // safe zones computed again. Returns what the framework is created with.
    static orrinFramework::device::DisplayScale::Result startDisplay(
        const orrinFramework::device::NativeScreen& screen);

    // The stage the start-up ran on (full-screen pixels).
    static const orrinFramework::device::NativeScreen& nativeScreen();

    // Raised each time the player accepts the privacy policy; made by the start-up.
    static inline std::shared_ptr<orrinFramework::util::EventSender> acceptedPPEvent;

    // Every static back to its value before the start-up (tests).
    static void resetForTests();
};
