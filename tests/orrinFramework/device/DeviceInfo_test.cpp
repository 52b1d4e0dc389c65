/*
 * Feeds screen sizes to DeviceInfo::init and checks the static flags, banner sizes and optional
 * rectangles it derives, then checks how display mode calls are passed on to an installed
 * NativeDisplayService. All results live in static members, so the fixture resets the services
 * before and after each test. Safe zones also depend on the scale that DisplayScale::apply sets,
 * which has to run before init.
 */
#include "orrinFramework/device/DeviceInfo.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "orrinFramework/device/DisplayScale.h"
#include "orrinFramework/util/DeviceAdapt.h"
#include "platform/core/ServiceContext.h"

using orrinFramework::device::DeviceInfo;
using orrinFramework::device::DisplayScale;
using orrinFramework::device::NativeDisplayService;
using orrinFramework::device::NativeScreen;
using platform::display::Rectangle;

namespace {

// ASSERT_TRUE leaves only this helper when the value is missing, which keeps the dereferences
// below from running; the calling test goes on.
void expectRect(const std::optional<Rectangle>& r, Rectangle want) {
    ASSERT_TRUE(r.has_value());
    EXPECT_EQ(r->x, want.x);
    EXPECT_EQ(r->y, want.y);
    EXPECT_EQ(r->width, want.width);
    EXPECT_EQ(r->height, want.height);
}

class DeviceInfoTest : public ::testing::Test {
protected:
    // Clears what an earlier test left in the static members, since init alone does not wipe
    // everything.
    void SetUp() override { platform::core::ServiceContext::resetForTests(); }
    void TearDown() override {
        platform::core::ServiceContext::resetForTests();
    }
};

TEST_F(DeviceInfoTest, TabletOf2048x1536) {
    DeviceInfo::init({2048, 1536});
    EXPECT_TRUE(DeviceInfo::TABLET);
    EXPECT_TRUE(DeviceInfo::RETINA);
    EXPECT_EQ(DeviceInfo::BANNERAD_HEIGHT, 180);
    expectRect(DeviceInfo::IPADPRO_SAFERECT_LANDSCAPE, {0, 0, 2048, 1536});
    expectRect(DeviceInfo::IPADPRO_SAFERECT_PORTRAIT, {0, 0, 1536, 2048});
    EXPECT_FALSE(DeviceInfo::isPhone);
    EXPECT_EQ(DeviceInfo::ORIENTATION, DeviceInfo::LANDSCAPE);
}

TEST_F(DeviceInfoTest, TabletOf2732x2048LosesFortyPixels) {
    DeviceInfo::init({2732, 2048});
    // The height gives up 40 pixels: 2048 - 40 = 2008 here, and 2732 - 40 = 2692 in portrait.
    expectRect(DeviceInfo::IPADPRO_SAFERECT_LANDSCAPE, {0, 0, 2732, 2008});
    expectRect(DeviceInfo::IPADPRO_SAFERECT_PORTRAIT, {0, 0, 2048, 2692});
    // The banner sits at the bottom of the shortened rectangle: 2008 - 180 = 1828.
    EXPECT_EQ(DeviceInfo::BANNERAD_BOTTOM_RECT.y, 1828);
}

TEST_F(DeviceInfoTest, NotchedPhoneInLandscape) {
    DeviceInfo::init({2436, 1125});
    EXPECT_TRUE(DeviceInfo::IPHONEX);
    EXPECT_TRUE(DeviceInfo::isiPhoneX);
    EXPECT_TRUE(DeviceInfo::RETINA_X3);
    EXPECT_EQ(DeviceInfo::BANNERAD_HEIGHT, 150);
    // With a height of 150 the banner ends at 912 + 150 = 1062, which is 63 pixels above the 1125
    // edge.
    EXPECT_EQ(DeviceInfo::BANNERAD_BOTTOM_RECT.y, 912);
    // The notch is at the side in landscape, so nothing is reserved at the top or bottom.
    EXPECT_EQ(DeviceInfo::safeZoneTop, 0);
    EXPECT_EQ(DeviceInfo::safeZoneBottom, 0);
}

TEST_F(DeviceInfoTest, NotchedPhoneInPortraitHasSafeZones) {
    DisplayScale::apply(1125, 2436);  // logical height 1536 at factor 4
    DeviceInfo::init({1125, 2436});
    // Safe zones are in stage units, so pixel values are multiplied by stage height over screen
    // height, about 0.6305. The top becomes 132 * k, about 83.2, and the bottom (2436 - 2202 -
    // 132) * k = 102 * k, about 64.3.
    const double k = 1536.0 / 2436.0;
    EXPECT_DOUBLE_EQ(DeviceInfo::safeZoneTop, 132 * k);
    EXPECT_DOUBLE_EQ(DeviceInfo::safeZoneBottom, (2436 - 2202 - 132) * k);
    // Unlike the safe zones, the banner rectangles stay in screen pixels. The bottom one ends
    // where the 2202 high safe area ends, so it starts at 132 + 2202 - 150 = 2184.
    EXPECT_EQ(DeviceInfo::BANNERAD_TOP_RECT.y, 132);
    EXPECT_EQ(DeviceInfo::BANNERAD_BOTTOM_RECT.y, 132 + 2202 - 150);
}

// Flags are worked out anew by each init, but a rectangle set earlier is not cleared when the new
// size has none. Only a reset removes it.
TEST_F(DeviceInfoTest, ASecondInitKeepsTheRectanglesOfTheFirst) {
    DeviceInfo::init({2048, 1536});
    DeviceInfo::init({1920, 1080});
    EXPECT_FALSE(DeviceInfo::TABLET);
    EXPECT_TRUE(DeviceInfo::IPADPRO_SAFERECT_LANDSCAPE.has_value());
}

TEST_F(DeviceInfoTest, UnknownSizeKeepsTheDefaults) {
    DeviceInfo::init({1920, 1080});
    EXPECT_TRUE(DeviceInfo::RETINA);
    EXPECT_FALSE(DeviceInfo::TABLET);
    EXPECT_EQ(DeviceInfo::BANNERAD_HEIGHT, 100);
    EXPECT_TRUE(DeviceInfo::isPhone);
    EXPECT_TRUE(DeviceInfo::isPhoneLong);
    // Tests the optional itself: a size without its own entry leaves the rectangles empty rather
    // than zero sized.
    EXPECT_FALSE(DeviceInfo::IPHONEX_SAFERECT_LANDSCAPE);
    EXPECT_FALSE(DeviceInfo::IPADPRO_SAFERECT_LANDSCAPE);
    EXPECT_EQ(DeviceInfo::safeZoneTop, 0);
}

struct Shape {
    int w, h;
    bool phone, phoneLong;
    int bannerHeight;
};

class Shapes : public DeviceInfoTest, public ::testing::WithParamInterface<Shape> {};

TEST_P(Shapes, PhoneFlagsAndBanner) {
    const Shape s = GetParam();
    DeviceInfo::init({s.w, s.h});
    EXPECT_EQ(DeviceInfo::isPhone, s.phone);
    EXPECT_EQ(DeviceInfo::isPhoneLong, s.phoneLong);
    EXPECT_EQ(DeviceInfo::BANNERAD_HEIGHT, s.bannerHeight);
}

// The ratio of the sides decides the phone flags: 1024x768 (1.33) is no phone, 480x320 (1.5) and
// 1280x800 (1.6) are phones but not long ones, and 2208x1242 (1.78) is long. Banner height does
// not follow the ratio, as the last two rows are both long but differ.
INSTANTIATE_TEST_SUITE_P(Table, Shapes,
                         ::testing::Values(Shape{480, 320, true, false, 50},
                                           Shape{1024, 768, false, false, 90},
                                           Shape{1280, 800, true, false, 100},
                                           Shape{2208, 1242, true, true, 150},
                                           Shape{1792, 828, true, true, 100}));

// Notes each call before it may throw, so a test can tell a call that failed from one that never
// arrived.
class RecordingDisplay : public NativeDisplayService {
public:
    std::vector<std::string> calls;
    bool failing = false;
    void prepare(const NativeScreen& s) override {
        calls.push_back("prepare " + std::to_string(s.fullScreenWidth));
        if (failing)
            throw std::runtime_error("no native stage");
    }
    void setDisplayMode(std::string_view mode, std::string_view layout) override {
        calls.push_back(std::string(mode) + " " + std::string(layout));
        if (failing)
            throw std::runtime_error("no display mode");
    }
    std::optional<std::string> cutoutInfo() const override { return "top notch"; }
    std::string operatingSystem() const override { return "Linux 6.1"; }
};

TEST_F(DeviceInfoTest, DisplayModesGoToTheNativeService) {
    auto service = std::make_shared<RecordingDisplay>();
    NativeDisplayService::install(service);
    DeviceInfo::prepareFullscreen({1920, 1080});
    DeviceInfo::setFullscreenCroppingCutout();
    DeviceInfo::setFullscreenLeavingCutout();
    DeviceInfo::setFullscreen();
    // The order matters as well as the text: cropping maps to cutout_never, leaving to
    // cutout_short_edges, and the call without an argument to cutout_default.
    EXPECT_EQ(service->calls, (std::vector<std::string>{"prepare 1920", "immersive cutout_never",
                                                        "immersive cutout_short_edges",
                                                        "immersive cutout_default"}));
    EXPECT_EQ(DeviceInfo::getCutoutInfo(), std::optional<std::string>("top notch"));
    EXPECT_FALSE(DeviceInfo::isDesktopOS());
    EXPECT_FALSE(DeviceInfo::isPelkPC);
}

TEST_F(DeviceInfoTest, MissingOrFailingDisplayServiceNeverFailsStartUp) {
    // The reset in SetUp leaves no service installed, so these first calls have nowhere to go and
    // must return quietly.
    EXPECT_NO_THROW(DeviceInfo::prepareFullscreen({1920, 1080}));
    EXPECT_NO_THROW(DeviceInfo::setFullscreenCroppingCutout());
    EXPECT_FALSE(DeviceInfo::getCutoutInfo());
    auto service = std::make_shared<RecordingDisplay>();
    service->failing = true;
    NativeDisplayService::install(service);
    EXPECT_NO_THROW(DeviceInfo::prepareFullscreen({1920, 1080}));
    EXPECT_NO_THROW(DeviceInfo::setFullscreenCroppingCutout());
    // Both calls reached the service and threw there, so the exceptions were swallowed by
    // DeviceInfo and the calls were not skipped.
    EXPECT_EQ(service->calls.size(), 2u);
}

}  // namespace
