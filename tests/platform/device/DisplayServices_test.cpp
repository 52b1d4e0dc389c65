/*
 * Checks that a display request is taken as a whole or refused as a whole. A request names a
 * display mode and a cutout mode; an accepted one changes both and is counted, while a refused one
 * carries an error and leaves the state as it was.
 */
#include "platform/device/DisplayServices.h"

#include <gtest/gtest.h>

using namespace platform::device;

namespace {

TEST(DisplayServices, CutoutModesTable) {
    struct Case {
        const char* display;
        const char* cutout;
        bool ok;
        CutoutMode resulting;
    };
    // Names must match exactly, so CUTOUT_NEVER is refused. One bad name refuses the pair:
    // "cinema" with the valid cutout_never leaves the cutout mode at Default.
    const Case cases[] = {
        {"immersive", "cutout_default", true, CutoutMode::Default},
        {"immersive", "cutout_never", true, CutoutMode::Never},
        {"immersive", "cutout_short_edges", true, CutoutMode::ShortEdges},
        {"normal", "cutout_default", true, CutoutMode::Default},
        {"immersive", "cutout_sometimes", false, CutoutMode::Default},
        {"immersive", "CUTOUT_NEVER", false, CutoutMode::Default},
        {"immersive", "", false, CutoutMode::Default},
        {"cinema", "cutout_never", false, CutoutMode::Default},
    };
    for (const auto& c : cases) {
        // A new object for each row, so a refused request must show the starting state: normal,
        // Default and no requests.
        DisplayServices services;
        const auto result = services.setDisplayMode(c.display, c.cutout);
        EXPECT_EQ(result.ok, c.ok) << c.display << " " << c.cutout;
        EXPECT_EQ(result.error.empty(), c.ok) << result.error;
        EXPECT_EQ(services.cutoutMode(), c.resulting) << c.cutout;
        EXPECT_EQ(services.displayMode(), c.ok ? c.display : "normal");
        EXPECT_EQ(services.requests(), c.ok ? 1 : 0);
        // No cutout is reported even after an accepted request.
        EXPECT_FALSE(services.cutoutInfo());
    }
    for (auto m : {CutoutMode::Default, CutoutMode::Never, CutoutMode::ShortEdges})
        EXPECT_EQ(cutoutModeFromName(cutoutModeName(m)), m);
}

TEST(DisplayServices, ARefusedRequestKeepsThePresentMode) {
    DisplayServices services;
    ASSERT_TRUE(services.setDisplayMode("immersive", "cutout_short_edges"));
    services.prepare();
    ASSERT_TRUE(services.setDisplayMode("immersive", "cutout_never"));
    EXPECT_FALSE(services.setDisplayMode("immersive", "cutout_everywhere"));
    // The last accepted mode stays: neither the earlier ShortEdges nor the starting Default comes
    // back.
    EXPECT_EQ(services.cutoutMode(), CutoutMode::Never);
    // Being prepared survives both the accepted and the refused request that followed.
    EXPECT_TRUE(services.isPrepared());
    services.repairBlackScreen();
    services.repairBlackScreen();
    EXPECT_EQ(services.blackScreenRepairs(), 2);
}

}  // namespace
