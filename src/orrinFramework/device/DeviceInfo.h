#pragma once
// Device facts read once at start-up: the full-screen size, flags from a table of known screen
// sizes (retina, tablet, notched), safe rectangles and safe zones, banner rectangles, the
// phone-shape flags that layouts consult; and the switch into immersive display mode.
#include <cstdint>
#include <optional>
#include <string>

#include "orrinFramework/device/NativeDisplayService.h"
#include "platform/display/Rectangle.h"

namespace orrinFramework::device {

class DeviceInfo {
public:
    DeviceInfo() = delete;
    using Rect = std::optional<platform::display::Rectangle>;

    static constexpr int PORTRAIT = 0;
    static constexpr int LANDSCAPE = 1;

    static inline std::int32_t WIDTH = 0;
    static inline std::int32_t HEIGHT = 0;
    static inline int ORIENTATION = PORTRAIT;
    static inline bool RETINA = false;
    static inline bool RETINA_X3 = false;
    static inline bool TABLET = false;
    static inline bool IPHONEX = false;
    static inline Rect IPHONEX_SAFERECT_PORTRAIT;
    static inline Rect IPHONEX_SAFERECT_LANDSCAPE;
    static inline Rect IPADPRO_SAFERECT_PORTRAIT;
    static inline Rect IPADPRO_SAFERECT_LANDSCAPE;
    static inline std::int32_t BANNERAD_WIDTH = 0;
    static inline std::int32_t BANNERAD_HEIGHT = 0;
    static inline platform::display::Rectangle BANNERAD_TOP_RECT;
    static inline platform::display::Rectangle BANNERAD_BOTTOM_RECT;
    static inline bool isPhone = false;
    static inline bool isPhoneLong = false;
    static inline bool isiPhoneX = false;
    // Logical stage units of the unsafe bands at the top and bottom of a portrait screen.
    static inline double safeZoneTop = 0;
    static inline double safeZoneBottom = 0;

    // The size table and banner rectangles, the phone-shape flags, the notch flag, the safe
    // zones. The rectangles are never reset: a second init on another size keeps those of the
    // first (as the device never changes size).
    static void init(const NativeScreen& stage);
    // The safe zones from the logical stage height (the start-up runs it again once it is set).
    static void initSafeZone(const NativeScreen& stage);
    static void initSaveZone(const NativeScreen& stage) { initSafeZone(stage); }

    // Display-mode calls go to the native service when the platform has one, and do nothing on
    // a platform without it; a failing native call is logged, never thrown into the start-up.
    static void prepareFullscreen(const NativeScreen& stage);
    static void setFullscreen(const std::string& layoutMode = "cutout_default");
    static void setFullscreenCroppingCutout() { setFullscreen("cutout_never"); }
    static void setFullscreenLeavingCutout() { setFullscreen("cutout_short_edges"); }
    static std::optional<std::string> getCutoutInfo();

    static bool isDesktopOS();
    // The developer-computer flag: never set in this build.
    static constexpr bool isPelkPC = false;

private:
    // Every field back to its value before init (tests, through the service context).
    static void resetFields();
    static const bool _resetRegistered;
};

}  // namespace orrinFramework::device
