#pragma once
// The publisher's platform utility: one class of static fields and operations between the game
// and the device's native services.
//
// What stands here is what the start-up and the application shell rely on: the landscape safe
// rectangles (never offered on this platform), the reachability answer, the remote-configuration
// hand-off, the banner and full-screen switches and the device id. Its saved record, the banner
// itself, alerts, ads, notifications and the rest arrive with the platform-services subsystem;
// until then each of those calls records what was asked and shows nothing.
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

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

    // The remote configuration's "config_android" section, or nothing when no configuration
    // came (then the ad configuration counts as ready).
    static void setRemoteConfig(const nlohmann::json& section = nullptr) {
        remoteConfigCalls += 1;
        remoteConfig = section;
        adConfigReady = true;
    }
    static inline int remoteConfigCalls = 0;
    static inline nlohmann::json remoteConfig = nullptr;
    static inline bool adConfigReady = false;

    // Registers for push notifications (asks for the permission when undetermined).
    static void tryToAskNotificationsAuthorisation() { notificationsAsked = true; }
    static inline bool notificationsAsked = false;

    // The native bottom banner, in device pixels: a y above 0 asks for the bottom (0 would mean
    // the top); the size comes with the banner.
    static inline const platform::display::Rectangle BANNERAD_BOTTOM_RECT{0, 1, 0, 0};
    static inline int BANNERAD_HEIGHT = 0;
    static void showNativeBannerAd(const platform::display::Rectangle&) {
        if (!bannerAdsDisabled)
            bannerRequests += 1;
    }
    static inline int bannerRequests = 0;
    static void disableBannerAds() { bannerAdsDisabled = true; }
    static void disableFSAds() { fullscreenAdsDisabled = true; }
    static inline bool bannerAdsDisabled = false;
    static inline bool fullscreenAdsDisabled = false;

    // The native device's unique id; none without the native service or for "00000000".
    static std::optional<std::string> getDeviceID();
    // Manufacturer, a blank and the product; none without the native service.
    static std::optional<std::string> getDeviceModel();
    // The advertising identifier; none while it has not arrived.
    static std::optional<std::string> getAdvertisingID();

    // Push registration as the notification service reports it (tests set both).
    static bool isRegisteredForNotifications() { return pushRegistered; }
    static std::optional<std::string> getPushDeviceToken() { return pushDeviceToken; }
    static inline bool pushRegistered = false;
    static inline std::optional<std::string> pushDeviceToken;

    // Back to the start of a process (tests).
    static void resetForTests() {
        remoteConfigCalls = 0;
        remoteConfig = nullptr;
        adConfigReady = false;
        notificationsAsked = false;
        bannerRequests = 0;
        bannerAdsDisabled = fullscreenAdsDisabled = false;
        pushRegistered = false;
        pushDeviceToken.reset();
    }
};
