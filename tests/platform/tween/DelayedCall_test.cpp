/*
 * Drives delayed calls through Juggler::advanceTime with hand-picked time steps, so no real clock
 * is involved and each count can be worked out exactly. The third argument of delayCall is the
 * repeat count: left out it means one run, and 0 means no end.
 */
#include <gtest/gtest.h>

#include <memory>

#include "platform/tween/Juggler.h"

using namespace platform::tween;

TEST(DelayedCall, OneShotFiresOnceAfterItsDelayAndLeavesTheClock) {
    Juggler j;
    int calls = 0;
    auto call = j.delayCall([&] { ++calls; }, 0.5);
    j.advanceTime(0.4);
    EXPECT_EQ(calls, 0);
    j.advanceTime(0.1);
    EXPECT_EQ(calls, 1);
    EXPECT_TRUE(call->isComplete());
    EXPECT_FALSE(j.contains(call.get()));
    j.advanceTime(1.0);
    EXPECT_EQ(calls, 1);
}

// Ten steps of 0.5 make 5 seconds, yet the calls stop after those at 1, 2 and 3.
TEST(DelayedCall, RepeatCountRunsThatManyTimesADelayApart) {
    Juggler j;
    int calls = 0;
    auto call = j.delayCall([&] { ++calls; }, 1.0, 3);
    for (int i = 0; i < 10; ++i)
        j.advanceTime(0.5);
    EXPECT_EQ(calls, 3);
    EXPECT_FALSE(j.contains(call.get()));
}

TEST(DelayedCall, RepeatZeroRunsUntilRemoved) {
    Juggler j;
    int calls = 0;
    auto timer = j.delayCall([&] { ++calls; }, 1.0, 0);
    for (int i = 0; i < 100; ++i)
        j.advanceTime(0.5);
    EXPECT_EQ(calls, 50);
    EXPECT_TRUE(j.contains(timer.get()));
    j.remove(timer);
    j.advanceTime(5.0);
    EXPECT_EQ(calls, 50);
}

// The 0.5 left over after three periods is kept, so another 0.5 completes the fourth.
TEST(DelayedCall, LongAdvanceCatchesUpOnMissedPeriods) {
    Juggler j;
    int calls = 0;
    j.delayCall([&] { ++calls; }, 1.0, 0);
    j.advanceTime(3.5);
    EXPECT_EQ(calls, 3);
    j.advanceTime(0.5);
    EXPECT_EQ(calls, 4);
}

TEST(DelayedCall, TimerStoppedInsideItsOwnCallDoesNotFireAgainInTheSameAdvance) {
    Juggler j;
    int calls = 0;
    // Declared first because the lambda captures it by reference; it is filled before the first
    // advance.
    std::shared_ptr<DelayedCall> timer;
    timer = j.delayCall(
        [&] {
            ++calls;
            j.remove(timer);
        },
        1.0, 0);
    j.advanceTime(5.0);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(j.size(), 0u);
}

// Even with a delay of 0, the inner call does not run in the advance that created it.
TEST(DelayedCall, CallMadeInsideAnotherCallWaitsForTheNextAdvance) {
    Juggler j;
    int inner = 0;
    j.delayCall([&] { j.delayCall([&] { ++inner; }, 0); }, 0.1);
    j.advanceTime(0.2);
    EXPECT_EQ(inner, 0);
    j.advanceTime(1.0 / 60.0);
    EXPECT_EQ(inner, 1);
}
