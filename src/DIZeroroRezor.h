#pragma once
// The publisher's platform utility: one class of static fields and operations between the game
// and the device's native services.
//
// What stands here is what the start-up already relies on: the landscape safe rectangles (never
// offered on this platform) and the reachability answer. Its start-up, saved record, banner
// metrics, alerts, ads, notifications and the rest arrive with the platform-services subsystem.
#include <optional>

#include "platform/display/Rectangle.h"

class DIZeroroRezor {
public:
    DIZeroroRezor() = delete;

    // In device pixels; never set on this platform, so always absent.
    static inline std::optional<platform::display::Rectangle> IPHONEX_SAFERECT_PORTRAIT;
    static inline std::optional<platform::display::Rectangle> IPHONEX_SAFERECT_LANDSCAPE;
    static inline std::optional<platform::display::Rectangle> IPADPRO_SAFERECT_PORTRAIT;
    static inline std::optional<platform::display::Rectangle> IPADPRO_SAFERECT_LANDSCAPE;

    // The utility's own connectivity answer: always true (the game asks Internet for a real one).
    static bool hasInternetConnection() { return true; }
};
