/*
 * Classifies the screen by its exact pixel size and derives the banner and safe-zone geometry from
 * that, all kept in static fields. init() fills them in a fixed order: size and orientation, then
 * the size table, then the banner rectangles that read its flags, and last the safe zone that
 * reads its rectangles. The remaining calls go to an optional native display service through
 * native(), which absorbs its absence and its standard exceptions. resetFields() returns the
 * static fields to their starting values.
 */
#include "orrinFramework/device/DeviceInfo.h"

#include <algorithm>
#include <exception>

#include "orrinFramework/device/DisplayScale.h"
#include "orrinFramework/device/ScreenShape.h"
#include "platform/core/Log.h"
#include "platform/core/ServiceContext.h"

namespace orrinFramework::device {

using platform::display::Rectangle;

namespace {

bool is(int longSide, int shortSide, int l, int s) {
    return longSide == l && shortSide == s;
}

// Sides are sorted first, so each size is listed once for both orientations. A size not in the
// table keeps the defaults set here: RETINA on, RETINA_X3 and TABLET off. IPHONEX and the
// rectangles change only in the branches that set them; resetFields() clears them.
void sizeTable(int w, int h) {
    const int l = std::max(w, h);
    const int s = std::min(w, h);
    DeviceInfo::RETINA = true;
    DeviceInfo::RETINA_X3 = false;
    DeviceInfo::TABLET = false;

    // The rectangle starts at the top, so lessHigh is a strip left free at the bottom in both
    // orientations. For 2732 by 2048 it is 40: landscape gets 2732 by 2008, portrait 2048 by 2692.
    auto tabletRects = [&](double lessHigh) {
        DeviceInfo::IPADPRO_SAFERECT_LANDSCAPE = Rectangle{0, 0, double(l), double(s) - lessHigh};
        DeviceInfo::IPADPRO_SAFERECT_PORTRAIT = Rectangle{0, 0, double(s), double(l) - lessHigh};
    };

    if (is(l, s, 480, 320)) {
        DeviceInfo::RETINA = false;
    } else if (is(l, s, 960, 640) || is(l, s, 1136, 640) || is(l, s, 1334, 750)) {
        DeviceInfo::RETINA = true;
    } else if (is(l, s, 1024, 768)) {
        DeviceInfo::TABLET = true;
        DeviceInfo::RETINA = false;
        tabletRects(0);
    } else if (is(l, s, 2048, 1536) || is(l, s, 2732, 2048) || is(l, s, 2224, 1668) ||
               is(l, s, 2388, 1668) || is(l, s, 2160, 1620)) {
        DeviceInfo::RETINA = true;
        DeviceInfo::TABLET = true;
        tabletRects(l == 2732 || l == 2388 ? 40 : 0);
    } else if (is(l, s, 2208, 1242) || is(l, s, 2001, 1125) || is(l, s, 1472, 828)) {
        DeviceInfo::RETINA = true;
        DeviceInfo::RETINA_X3 = true;
    } else if (is(l, s, 2436, 1125) || is(l, s, 2688, 1242)) {
        DeviceInfo::RETINA = true;
        DeviceInfo::RETINA_X3 = true;
        DeviceInfo::IPHONEX = true;
        // For 2436 by 1125 the portrait area starts at 132 and is 2436 - 234 = 2202 high, which
        // leaves 102 free at the bottom.
        DeviceInfo::IPHONEX_SAFERECT_PORTRAIT = Rectangle{0, 132, double(s), double(l) - 234};
        // Landscape leaves 132 free at both sides and 63 at the bottom: 2172 by 1062 for the same
        // screen.
        DeviceInfo::IPHONEX_SAFERECT_LANDSCAPE = Rectangle{132, 0, double(l) - 264, double(s) - 63};
    } else if (is(l, s, 1792, 828) || is(l, s, 1624, 750)) {
        DeviceInfo::RETINA = true;
        DeviceInfo::IPHONEX = true;
        DeviceInfo::IPHONEX_SAFERECT_PORTRAIT = Rectangle{0, 88, double(s), double(l) - 156};
        DeviceInfo::IPHONEX_SAFERECT_LANDSCAPE = Rectangle{88, 0, double(l) - 176, double(s) - 42};
    }
}

void bannerRects(int w, int h) {
    const int l = std::max(w, h);
    int bh = DeviceInfo::TABLET ? 90 : 50;
    // RETINA_X3 is tested first because the table sets RETINA along with it. A 2436 by 1125 phone
    // gets 50 * 3 = 150, a 2048 by 1536 tablet 90 * 2 = 180.
    if (DeviceInfo::RETINA_X3)
        bh *= 3;
    else if (DeviceInfo::RETINA)
        bh *= 2;
    DeviceInfo::BANNERAD_WIDTH = DeviceInfo::WIDTH;
    DeviceInfo::BANNERAD_HEIGHT = bh;
    DeviceInfo::BANNERAD_TOP_RECT = Rectangle{0, 0, double(DeviceInfo::WIDTH), double(bh)};
    DeviceInfo::BANNERAD_BOTTOM_RECT =
        Rectangle{0, double(DeviceInfo::HEIGHT - bh), double(DeviceInfo::WIDTH), double(bh)};
    if (DeviceInfo::IPHONEX) {
        if (DeviceInfo::ORIENTATION == DeviceInfo::PORTRAIT) {
            // Both banners move inside the safe area. On a 2436 high screen the bottom one starts
            // at 132 + 2202 - 150 = 2184 instead of 2286, and the top one at 132.
            if (const auto& r = DeviceInfo::IPHONEX_SAFERECT_PORTRAIT) {
                DeviceInfo::BANNERAD_TOP_RECT.y = r->y;
                DeviceInfo::BANNERAD_BOTTOM_RECT.y = r->y + r->height - bh;
            }
        } else if (const auto& r = DeviceInfo::IPHONEX_SAFERECT_LANDSCAPE) {
            // The landscape area starts at y 0, so its height alone gives the lower edge: 1062 -
            // 150 = 912. The top banner stays at 0.
            DeviceInfo::BANNERAD_BOTTOM_RECT.y = r->height - bh;
        }
    }
    // The same two tablet sizes have a 40 pixel strip taken off their safe rectangles; the bottom
    // banner rises by that much to stay above it.
    if (DeviceInfo::TABLET && (l == 2732 || l == 2388))
        DeviceInfo::BANNERAD_BOTTOM_RECT.y -= 40;
}

// With no service installed the call is skipped, and a standard exception becomes a warning.
// Callers that want a result therefore set a default before calling, which stays if the service
// gives no answer.
template <class F>
void native(const char* what, F&& call) {
    NativeDisplayService* service = NativeDisplayService::installed();
    if (!service)
        return;
    try {
        call(*service);
    } catch (const std::exception& e) {
        platform::core::Log::warning("DeviceInfo", std::string(what) + " failed: " + e.what());
    }
}

}  // namespace

void DeviceInfo::init(const NativeScreen& stage) {
    WIDTH = stage.fullScreenWidth;
    HEIGHT = stage.fullScreenHeight;
    // A square screen counts as landscape.
    ORIENTATION = WIDTH < HEIGHT ? PORTRAIT : LANDSCAPE;
    sizeTable(WIDTH, HEIGHT);
    bannerRects(WIDTH, HEIGHT);
    isPhone = shortToLong(WIDTH, HEIGHT) < 0.7;
    isPhoneLong = isPhoneLongFor(WIDTH, HEIGHT);
    isiPhoneX = IPHONEX;
    initSafeZone(stage);
}

void DeviceInfo::initSafeZone(const NativeScreen& stage) {
    // In landscape both insets are zero. A square screen goes on to the portrait calculation.
    if (stage.fullScreenWidth > stage.fullScreenHeight) {
        safeZoneTop = 0;
        safeZoneBottom = 0;
        return;
    }
    // Guards the division below; the insets keep their earlier values.
    if (stage.fullScreenHeight <= 0)
        return;
    // Converts screen pixels to stage units. With the 2436 high phone the insets become 132 * k at
    // the top and 102 * k at the bottom.
    const double k = DisplayScale::stageHeight() / stage.fullScreenHeight;
    // Rectangles not set are passed over; with neither set, the insets are left as they were. If
    // both are set, the second one decides.
    for (const Rect* rect : {&IPHONEX_SAFERECT_PORTRAIT, &IPADPRO_SAFERECT_PORTRAIT}) {
        if (!*rect)
            continue;
        safeZoneTop = (*rect)->y * k;
        safeZoneBottom = (stage.fullScreenHeight - (*rect)->height - (*rect)->y) * k;
    }
}

void DeviceInfo::prepareFullscreen(const NativeScreen& stage) {
    native("prepareFullscreen", [&](NativeDisplayService& s) { s.prepare(stage); });
}

void DeviceInfo::setFullscreen(const std::string& layoutMode) {
    native("setFullscreen",
           [&](NativeDisplayService& s) { s.setDisplayMode("immersive", layoutMode); });
}

std::optional<std::string> DeviceInfo::getCutoutInfo() {
    std::optional<std::string> info;
    native("getCutoutInfo", [&](NativeDisplayService& s) { info = s.cutoutInfo(); });
    return info;
}

bool DeviceInfo::isDesktopOS() {
    // Stays empty when the service is absent or fails, and the answer is then false.
    std::string os;
    native("isDesktopOS", [&](NativeDisplayService& s) { os = s.operatingSystem(); });
    return os.find("Windows") != std::string::npos || os.find("Mac OS") != std::string::npos;
}

void DeviceInfo::resetFields() {
    WIDTH = HEIGHT = 0;
    ORIENTATION = PORTRAIT;
    RETINA = RETINA_X3 = TABLET = IPHONEX = false;
    IPHONEX_SAFERECT_PORTRAIT.reset();
    IPHONEX_SAFERECT_LANDSCAPE.reset();
    IPADPRO_SAFERECT_PORTRAIT.reset();
    IPADPRO_SAFERECT_LANDSCAPE.reset();
    BANNERAD_WIDTH = BANNERAD_HEIGHT = 0;
    BANNERAD_TOP_RECT = {};
    BANNERAD_BOTTOM_RECT = {};
    isPhone = isPhoneLong = isiPhoneX = false;
    safeZoneTop = safeZoneBottom = 0;
}

// The fields go back to their start with every other service, or alone by
// ServiceContext::reset<DeviceInfo>().
const bool DeviceInfo::_resetRegistered =
    platform::core::ServiceContext::atReset<DeviceInfo>(&DeviceInfo::resetFields);

}  // namespace orrinFramework::device
