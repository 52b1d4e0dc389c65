/*
 * Checks the static size conversions, which share one scale factor that must be set before any of
 * them is read. Factors 4, 2 and 1 scale by 1, 0.5 and 0.25, and the reverse conversion divides by
 * the same number.
 */
#include "orrinFramework/util/DeviceAdapt.h"
#include "platform/core/ServiceContext.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

using orrinFramework::util::DeviceAdapt;

namespace {

class DeviceAdaptTest : public ::testing::Test {
protected:
    // Keeps state held in the service context from reaching the next test.
    void TearDown() override { platform::core::ServiceContext::resetForTests(); }
};

TEST_F(DeviceAdaptTest, ReadingTheFactorBeforeItIsSetFails) {
    // Zero counts as not set, so this gives the unset state whatever ran before.
    DeviceAdapt::setScaleFactor(0);
    // The unary plus turns each lambda into a plain function pointer. Without it every lambda
    // would have its own type, and the list no common one.
    for (auto read :
         {+[] { (void)DeviceAdapt::scaleFactor(); }, +[] { (void)DeviceAdapt::adaptSize(1); },
          +[] { (void)DeviceAdapt::deAdaptsize(1); }, +[] { (void)DeviceAdapt::multiply(); },
          +[] { (void)DeviceAdapt::adaptX(1, 1); }}) {
        try {
            read();
            FAIL() << "expected a failure";
        } catch (const std::exception& e) {
            EXPECT_STREQ(e.what(), "DEV: set DeviceAdapt.scaleFactor = scaleFactor in Main");
        }
    }
}

// The expected results for one factor. With 2, adapting 160 gives 160 * 0.5 = 80, and de-adapting
// 80 gives 80 / 0.5 = 160.
struct Conversion {
    int factor;
    double adapt160;
    double deAdapt80;
    double multiply;
};

class DeviceAdaptConversions : public DeviceAdaptTest,
                               public ::testing::WithParamInterface<Conversion> {};

TEST_P(DeviceAdaptConversions, ConvertByFactor) {
    const Conversion c = GetParam();
    DeviceAdapt::setMainScaleFactor(c.factor);
    EXPECT_EQ(DeviceAdapt::scaleFactor(), c.factor);
    EXPECT_DOUBLE_EQ(DeviceAdapt::adaptSize(160), c.adapt160);
    EXPECT_DOUBLE_EQ(DeviceAdapt::deAdaptsize(80), c.deAdapt80);
    EXPECT_DOUBLE_EQ(DeviceAdapt::multiply(), c.multiply);
}

// Factor 3 converts exactly like 4, although scaleFactor() still returns 3.
INSTANTIATE_TEST_SUITE_P(Factors, DeviceAdaptConversions,
                         ::testing::Values(Conversion{4, 160, 80, 1}, Conversion{2, 80, 160, 0.5},
                                           Conversion{1, 40, 320, 0.25},
                                           Conversion{3, 160, 80, 1}));

TEST_F(DeviceAdaptTest, AdaptXDropsTheFractionOfTheWidth) {
    DeviceAdapt::setScaleFactor(2);
    EXPECT_DOUBLE_EQ(DeviceAdapt::adaptX(1024, 1365.7), 1365);
    // The height is cut to 768 before scaling, which gives 384 and not 384.45.
    EXPECT_DOUBLE_EQ(DeviceAdapt::adaptY(512, 768.9), 384);
}

}  // namespace
