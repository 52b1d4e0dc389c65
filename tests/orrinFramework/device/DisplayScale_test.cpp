/*
 * Checks how a screen size becomes a scale factor, a stage size and a scale. DisplayScale::apply
 * stores its result for the static getters and passes the factor on to DeviceAdapt, whereas
 * compute and viewportFor only return values. Because the stored factor is shared, the table
 * fixture resets the services after each row.
 */
#include "orrinFramework/device/DisplayScale.h"

#include <gtest/gtest.h>

#include "orrinFramework/util/DeviceAdapt.h"
#include "platform/core/ServiceContext.h"

using orrinFramework::device::DisplayScale;
using orrinFramework::util::DeviceAdapt;

namespace {

struct Screen {
    double w, h;
    int factor;
    double stageHeight;
    double scale;
    double stageWidth;
};

class DisplayScaleTable : public ::testing::TestWithParam<Screen> {
protected:
    void TearDown() override {
        platform::core::ServiceContext::resetForTests();
    }
};

TEST_P(DisplayScaleTable, FactorStageAndScale) {
    const Screen s = GetParam();
    const auto r = DisplayScale::apply(s.w, s.h);
    EXPECT_EQ(r.scaleFactor, s.factor);
    EXPECT_EQ(DeviceAdapt::scaleFactor(), s.factor);
    EXPECT_DOUBLE_EQ(DisplayScale::stageHeight(), s.stageHeight);
    // The table holds rounded figures such as 1.041667 for 1600 / 1536, hence the tolerance.
    EXPECT_NEAR(DisplayScale::scaleY(), s.scale, 1e-6);
    EXPECT_EQ(DisplayScale::scaleX(), DisplayScale::scaleY());
    EXPECT_NEAR(DisplayScale::stageWidth(), s.stageWidth, 0.01);
    // Always 1536 design units high.
    EXPECT_DOUBLE_EQ(DeviceAdapt::deAdaptsize(DisplayScale::stageHeight()), 1536);
}

// Height picks the factor: 1400 still gives 2 and 1401 gives 4. The scale is height over stage
// height, and the stage width follows from it: 1080 / 768 = 1.40625 and 1920 / 1.40625 = 1365.33.
INSTANTIATE_TEST_SUITE_P(
    Viewports, DisplayScaleTable,
    ::testing::Values(Screen{1920, 1080, 2, 768, 1.40625, 1365.33},
                      Screen{2560, 1600, 4, 1536, 1.041667, 2457.6},
                      Screen{2048, 1536, 4, 1536, 1, 2048},
                      Screen{2000, 1400, 2, 768, 1400.0 / 768, 2000 / (1400.0 / 768)},
                      Screen{2000, 1401, 4, 1536, 1401.0 / 1536, 2000 / (1401.0 / 1536)},
                      Screen{800, 480, 2, 768, 0.625, 1280}));

TEST(DisplayScale, InsetsShrinkTheViewportAndNegativesCountAsAbsolute) {
    const auto v = DisplayScale::viewportFor(2436, 1125, {-132, 132, 0, 0});
    EXPECT_EQ(v.x, 132);
    EXPECT_EQ(v.width, 2436 - 264);
    EXPECT_EQ(v.height, 1125);
    const auto r = DisplayScale::compute(2436, 1125, {132, 132, 0, 0});
    EXPECT_EQ(r.scaleFactor, 2);
    // Insets come off before scaling: 2436 - 264 = 2172 wide, divided by 1125 / 768, is about
    // 1482.75.
    EXPECT_NEAR(r.stageWidth, 2172 / (1125.0 / 768), 1e-9);
}

TEST(DisplayScale, ComputeHasNoSideEffects) {
    // A factor of 0 counts as not set, so any write by compute would show up below.
    DeviceAdapt::setScaleFactor(0);
    DisplayScale::compute(2048, 1536);
    EXPECT_FALSE(DeviceAdapt::isScaleFactorSet());
}

}  // namespace
