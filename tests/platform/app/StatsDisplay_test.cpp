// The statistics display: the frame rate over its refresh period, the draw calls of the last
// frame and the memory held, as its text shows them.
#include "platform/app/StatsDisplay.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "platform/display/Sprite.h"

using platform::app::StatsDisplay;

namespace {

TEST(StatsDisplay, TheFrameRateIsCountedOverEachRefreshPeriod) {
    struct Case {
        double frameSeconds;
        double fps;
    };
    const Case cases[] = {{1.0 / 60, 60}, {1.0 / 6, 6}, {1.0 / 240, 240}, {0.1, 10}};
    for (const auto& c : cases) {
        StatsDisplay stats;
        EXPECT_EQ(stats.fps(), 0);
        // The first period ends once half a second of frames has passed.
        double passed = 0;
        int frames = 0;
        while (passed + 1e-9 < StatsDisplay::REFRESH_SECONDS) {
            EXPECT_EQ(stats.fps(), 0) << "before the first refresh";
            stats.update(c.frameSeconds, 7);
            passed += c.frameSeconds;
            ++frames;
        }
        EXPECT_NEAR(stats.fps(), c.fps, c.fps * 0.05) << c.frameSeconds;
        EXPECT_EQ(stats.drawCalls(), 7);
        char fpsText[32];
        std::snprintf(fpsText, sizeof fpsText, "FPS: %.1f\n", stats.fps());
        EXPECT_EQ(stats.text().rfind(fpsText, 0), 0u) << stats.text();
        EXPECT_NE(stats.text().find("DRW: 7"), std::string::npos);
    }
}

TEST(StatsDisplay, TheMemoryShownIsTheProcessResidentSize) {
    const auto resident = StatsDisplay::residentBytes();
    ASSERT_GT(resident, 0u);
    StatsDisplay stats;
    // Within a few mebibytes of a fresh reading.
    EXPECT_NEAR(static_cast<double>(stats.memoryBytes()), static_cast<double>(resident),
                64.0 * 1024 * 1024);
    EXPECT_NE(stats.text().find("MEM: "), std::string::npos);
    EXPECT_FALSE(stats.view()->touchable()) << "never takes a touch from the game";
}

}  // namespace
