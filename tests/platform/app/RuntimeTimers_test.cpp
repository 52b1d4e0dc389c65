/*
 * Checks the runtime's timers and the headless frame clock with times passed in by hand, so no
 * test waits. Timers fire only inside advanceTo, which takes an absolute time in seconds, not a
 * step.
 */
#include <gtest/gtest.h>

#include "platform/app/FrameClock.h"
#include "platform/app/RuntimeTimers.h"

using namespace platform::app;

TEST(RuntimeTimers, TimeoutsFireOnceInDueOrder) {
    RuntimeTimers t;
    std::vector<int> seen;
    t.setTimeout(0.5, [&] { seen.push_back(2); });
    t.setTimeout(0.2, [&] { seen.push_back(1); });
    auto cancelled = t.setTimeout(0.3, [&] { seen.push_back(99); });
    t.clear(cancelled);
    t.clear(cancelled);  // twice is harmless
    t.advanceTo(0.1);
    EXPECT_TRUE(seen.empty());
    // 0.49 is past the first timer and the cancelled one but just short of 0.5, so only 1 is seen.
    t.advanceTo(0.49);
    EXPECT_EQ(seen, (std::vector<int>{1}));
    t.advanceTo(1.0);
    EXPECT_EQ(seen, (std::vector<int>{1, 2}));
    EXPECT_EQ(t.pending(), 0u);
    t.advanceTo(5.0);
    EXPECT_EQ(seen.size(), 2u);
}

TEST(RuntimeTimers, TimerSetFromACallbackWaitsForTheNextAdvance) {
    RuntimeTimers t;
    int inner = 0;
    t.setTimeout(0.1, [&] { t.setTimeout(0.0, [&] { ++inner; }); });
    t.advanceTo(0.2);
    EXPECT_EQ(inner, 0);
    // The same time again: the zero-delay timer needs another call, not a later time. Otherwise a
    // callback that keeps setting such timers could hold one advance forever.
    t.advanceTo(0.2);
    EXPECT_EQ(inner, 1);
}

TEST(RuntimeTimers, IntervalFiresOncePerAdvanceAndStopsWhenCleared) {
    RuntimeTimers t;
    int n = 0;
    // Declared before the callback, which captures it by reference and reads it only when it
    // fires, after setInterval has returned the id.
    RuntimeTimers::Id id = 0;
    id = t.setInterval(0.25, [&] {
        if (++n == 3)
            t.clear(id);
    });
    t.advanceTo(0.25);
    EXPECT_EQ(n, 1);
    t.advanceTo(2.0);  // a long stall does not burst
    EXPECT_EQ(n, 2);
    t.advanceTo(2.25);
    EXPECT_EQ(n, 3);
    t.advanceTo(10.0);
    EXPECT_EQ(n, 3);
}

TEST(FrameClock, SixtyFramesAreOneSecondWithoutDrift) {
    FrameClock c(1'000'000);
    c.advanceFrames(60);
    // The time comes from the total frame count. Adding a rounded 16 ms per frame would give 960
    // ms after 60 frames.
    EXPECT_EQ(c.nowMs(), 1'001'000);
    EXPECT_DOUBLE_EQ(c.realSeconds(), 1.0);
    c.advanceFrames(60 * 3600 - 60);
    EXPECT_EQ(c.nowMs(), 1'000'000 + 3'600'000);
    c.advanceFrames(1);
    EXPECT_EQ(c.nowMs(), 1'000'000 + 3'600'016);
}
