// The runtime's developer controls: the statistics display on the native display list, kept
// above what else it holds, and the frame rate a window is paced at.
#include <gtest/gtest.h>

#include <string>

#include "platform/app/Runtime.h"
#include "platform/app/StatsDisplay.h"
#include "platform/display/Quad.h"
#include "platform/display/Sprite.h"
#include "platform/display/Stage.h"
#include "support/app/TestRuntime.h"

namespace {

TEST(RuntimeDevControls, TheStatisticsDisplayStaysOnTopOfTheNativeListWhileOn) {
    support::app::TestRuntime rt;
    auto& runtime = rt.runtime();
    EXPECT_FALSE(runtime.showStats());
    EXPECT_EQ(runtime.statsDisplay(), nullptr);
    runtime.setShowStats(true);
    ASSERT_TRUE(runtime.showStats());
    auto view = runtime.statsDisplay()->view();
    EXPECT_EQ(view->parent(), runtime.nativeOverlay().get());
    // Something added to the native list later stays below it.
    auto splash = platform::display::Quad::create(10, 10);
    runtime.nativeOverlay()->addChild(splash);
    rt->stepFrames(31);
    const auto& overlay = *runtime.nativeOverlay();
    EXPECT_EQ(overlay.getChildIndex(view.get()), overlay.numChildren() - 1);
    EXPECT_EQ(runtime.stage()->getChildIndex(runtime.nativeOverlay().get()),
              runtime.stage()->numChildren() - 1);
    // Half a second of headless frames: 60 a second.
    EXPECT_NEAR(runtime.statsDisplay()->fps(), 60, 0.5);
    EXPECT_GE(runtime.statsDisplay()->drawCalls(), 1);
    runtime.setShowStats(true);  // already on: the same display
    EXPECT_EQ(runtime.statsDisplay()->view(), view);
    runtime.setShowStats(false);
    EXPECT_FALSE(runtime.showStats());
    EXPECT_EQ(view->parent(), nullptr);
    rt->stepFrames(1);
    EXPECT_TRUE(rt.errors().empty());
}

TEST(RuntimeDevControls, TheFrameRateIsKeptWithinItsRange) {
    support::app::TestRuntime rt;
    struct Case {
        int asked, kept;
    };
    const Case cases[] = {{60, 60}, {6, 6}, {240, 240}, {0, 1}, {-5, 1}, {5000, 1000}};
    EXPECT_EQ(rt->frameRate(), 60);
    for (const auto& c : cases) {
        rt->setFrameRate(c.asked);
        EXPECT_EQ(rt->frameRate(), c.kept) << c.asked;
    }
    // Headless frames keep their 1/60 s whatever the rate.
    rt->setFrameRate(6);
    rt->setShowStats(true);
    rt->stepFrames(40);
    EXPECT_NEAR(rt->statsDisplay()->fps(), 60, 0.5);
}

}  // namespace
