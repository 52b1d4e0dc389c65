/*
 * Advances tweens by hand, in seconds, and checks the values they write, their callbacks and when
 * the juggler lets go of them. Most tests start a tween through a Juggler, which passes time on
 * and drops a tween once it completes or fails. A delay counts as time before zero; start values,
 * property names and the transition are looked up only when it has passed. Two tests build a Tween
 * directly, which needs animate to be called before time is advanced.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <stdexcept>
#include <vector>

#include "platform/tween/Juggler.h"
#include "platform/tween/Tween.h"
#include "support/tween/FakeTweenTarget.h"

using namespace platform::tween;
using support::tween::FakeTweenTarget;

namespace {
constexpr double FRAME = 1.0 / 60.0;
}

TEST(Tween, MovesPropertiesLinearlyAndCompletesOnce) {
    Juggler j;
    auto target = FakeTweenTarget::create();
    int completions = 0;
    auto t =
        j.tween(target, 1.0, {{"x", 100}, {"alpha", 0}}, {.onComplete = [&] { ++completions; }});
    // A quarter of the way: x goes from 0 to 25, alpha from its initial 1 to 0.75.
    j.advanceTime(0.25);
    EXPECT_DOUBLE_EQ(target->get("x"), 25);
    EXPECT_DOUBLE_EQ(target->get("alpha"), 0.75);
    EXPECT_FALSE(t->isComplete());
    // Total time is 1.25 s, past the end. The value stops at 100 instead of running on to 125.
    j.advanceTime(1.0);
    EXPECT_DOUBLE_EQ(target->get("x"), 100);
    EXPECT_EQ(completions, 1);
    EXPECT_TRUE(t->isComplete());
    EXPECT_FALSE(j.contains(t.get()));
}

TEST(Tween, ZeroTimeTweenCompletesAtTheNextAdvance) {
    Juggler j;
    auto target = FakeTweenTarget::create();
    bool done = false;
    j.tween(target, 0, {{"x", 7}}, {.onComplete = [&] { done = true; }});
    // Even with no running time, nothing is written when the tween is made; the jump to 7 waits
    // for the next advance.
    EXPECT_DOUBLE_EQ(target->get("x"), 0);
    j.advanceTime(FRAME);
    EXPECT_TRUE(done);
    EXPECT_DOUBLE_EQ(target->get("x"), 7);
    EXPECT_EQ(j.size(), 0u);
}

TEST(Tween, StartValuesAreReadWhenTheDelayEndsNotWhenMade) {
    Juggler j;
    auto target = FakeTweenTarget::create();
    int starts = 0;
    j.tween(target, 1.0, {{"x", 100}}, {.delay = 0.5, .onStart = [&] { ++starts; }});
    j.advanceTime(0.25);
    EXPECT_EQ(starts, 0);
    target->set("x", 60);  // moved by someone else while the tween waits
    // Brings the time to exactly the end of the delay. Progress is 0, so x stays at the 60 just
    // read as the start value.
    j.advanceTime(0.25);
    EXPECT_DOUBLE_EQ(target->get("x"), 60);
    j.advanceTime(0.5);
    EXPECT_EQ(starts, 1);
    EXPECT_DOUBLE_EQ(target->get("x"), 80);  // halfway from 60, not from 0
}

TEST(Tween, RemovedTweenReaddedContinuesWhereItStopped) {
    Juggler j;
    auto target = FakeTweenTarget::create();
    auto t = j.tween(target, 1.0, {{"x", 100}});
    j.advanceTime(0.4);
    // Removal only stops the flow of time; the shared pointer t keeps the tween and its 0.4 s. The
    // next advance does not reach it, and after re-adding 0.4 + 0.2 = 0.6 gives x = 60.
    j.remove(t);
    j.advanceTime(0.4);
    EXPECT_DOUBLE_EQ(target->get("x"), 40);
    EXPECT_DOUBLE_EQ(t->currentTime(), 0.4);
    j.add(t);
    j.advanceTime(0.2);
    EXPECT_DOUBLE_EQ(target->get("x"), 60);
}

TEST(Tween, RepeatsWithReverseAndCallsOnRepeat) {
    Juggler j;
    auto target = FakeTweenTarget::create();
    int repeats = 0, completions = 0;
    // repeatCount is the total number of runs, not of extra ones: 3 gives forward, backward,
    // forward. That makes two onRepeat calls, between the runs, and one completion after 3 s.
    j.tween(target, 1.0, {{"x", 10}},
            {.repeatCount = 3,
             .reverse = true,
             .onRepeat = [&] { ++repeats; },
             .onComplete = [&] { ++completions; }});
    j.advanceTime(1.0);
    EXPECT_DOUBLE_EQ(target->get("x"), 10);
    j.advanceTime(0.25);  // second cycle runs backwards
    EXPECT_DOUBLE_EQ(target->get("x"), 7.5);
    j.advanceTime(0.75);
    EXPECT_DOUBLE_EQ(target->get("x"), 0);
    j.advanceTime(0.5);
    EXPECT_DOUBLE_EQ(target->get("x"), 5);
    j.advanceTime(0.5);
    EXPECT_EQ(repeats, 2);
    EXPECT_EQ(completions, 1);
    EXPECT_EQ(j.size(), 0u);
}

TEST(Tween, RepeatCountZeroRunsUntilRemoved) {
    Juggler j;
    auto target = FakeTweenTarget::create();
    int repeats = 0;
    auto t = j.tween(target, 0.5, {{"x", 10}}, {.repeatCount = 0, .onRepeat = [&] { ++repeats; }});
    // 40 steps of 0.25 s are 10 s, or 20 runs of 0.5 s, with onRepeat after each. Both numbers are
    // exact in binary, so no rounding shifts a run's end.
    for (int i = 0; i < 40; ++i)
        j.advanceTime(0.25);
    EXPECT_EQ(repeats, 20);
    EXPECT_TRUE(j.contains(t.get()));
    EXPECT_FALSE(t->isComplete());
}

TEST(Tween, ColourIsTweenedPerChannel) {
    Juggler j;
    auto target = FakeTweenTarget::create({{"color", 0xFF0000}});
    j.tween(target, 1.0, {{"color", 0x00FF00}});
    // Red falls from 255 to 0 while green rises from 0 to 255. Both are at 127.5 halfway, which
    // rounds to 128, or 0x80.
    j.advanceTime(0.5);
    // A plain numeric mix would give 0x7F8000 with the red channel's bits bleeding.
    EXPECT_EQ(static_cast<unsigned>(target->get("color")), 0x808000u);
}

TEST(Tween, OvershootingEaseKeepsColourChannelsInRange) {
    Juggler j;
    auto target = FakeTweenTarget::create({{"color", 0x000000}});
    j.tween(target, 1.0, {{"color", 0xFFFFFF}}, {.transition = "easeOutBack"});
    j.advanceTime(0.6);  // easeOutBack is above 1 here
    // With progress above 1 each channel would exceed 255 and carry into its neighbour, so each is
    // held at 0xFF.
    EXPECT_EQ(static_cast<unsigned>(target->get("color")), 0xFFFFFFu);
}

TEST(Tween, RoundToIntRoundsWrittenValues) {
    Juggler j;
    auto target = FakeTweenTarget::create();
    j.tween(target, 1.0, {{"x", 10}}, {.roundToInt = true});
    // 3.3 is written as 3.
    j.advanceTime(0.33);
    EXPECT_DOUBLE_EQ(target->get("x"), 3);
}

TEST(Tween, UnknownPropertyFailsWhenTheTweenStarts) {
    Juggler j;
    auto target = FakeTweenTarget::create();
    // The default fake target has no volume. Making the tween and waiting out the delay must work,
    // since the name is checked only at the start.
    auto t = j.tween(target, 1.0, {{"volume", 0}}, {.delay = 0.5});
    EXPECT_NO_THROW(j.advanceTime(0.25));
    // The inner catch checks the message and throws again, so that the outer macro can still check
    // the type.
    EXPECT_THROW(
        {
            try {
                j.advanceTime(0.5);
            } catch (const std::invalid_argument& e) {
                EXPECT_STREQ(e.what(), "Invalid property: volume");
                throw;
            }
        },
        std::invalid_argument);
    // A failed tween has to leave the juggler, or it would fail again on each advance.
    EXPECT_FALSE(j.contains(t.get()));
}

TEST(Tween, TransitionIsLookedUpWhenTheTweenStarts) {
    Juggler j;
    auto target = FakeTweenTarget::create();
    j.tween(target, 1.0, {{"x", 1}}, {.transition = "laterEase", .delay = 0.5});
    // Registered after the tween was made but before its delay ended. The function ignores the
    // ratio, so x is 0.5 at whatever time it is read.
    Transitions::registerTransition("laterEase", [](double) { return 0.5; });
    j.advanceTime(0.75);
    EXPECT_DOUBLE_EQ(target->get("x"), 0.5);
}

TEST(Tween, GoneTargetLeavesTheTweenRunningToItsCompletion) {
    Juggler j;
    auto target = FakeTweenTarget::create();
    bool done = false;
    auto t = j.tween(target, 1.0, {{"x", 100}}, {.onComplete = [&] { done = true; }});
    j.advanceTime(0.5);
    // The tween does not keep its target alive. Once the last owner lets go, target() is null and
    // only the timing and callbacks go on.
    target.reset();
    EXPECT_EQ(t->target(), nullptr);
    j.advanceTime(0.5);
    EXPECT_TRUE(done);
}

TEST(Tween, RemoveTweensFindsTweensOfAGoneTargetByItsKey) {
    Juggler j;
    auto target = FakeTweenTarget::create();
    // Kept only as an address to compare. It must not be dereferenced once the target is gone.
    const TweenTarget* key = target.get();
    j.tween(target, 1.0, {{"x", 100}});
    target.reset();
    j.removeTweens(key);
    EXPECT_EQ(j.size(), 0u);
}

TEST(Tween, CompletionMayResetAndReaddTheTween) {
    Juggler j;
    auto target = FakeTweenTarget::create();
    int completions = 0;
    std::shared_ptr<Tween> t = std::make_shared<Tween>(target, 0.5);
    t->animate("x", 10);
    std::function<void()> again = [&] {
        if (++completions < 3) {
            // Each round sets up the tween again in full, with target, time, property and
            // callback, before adding it back. The new goal is 10 beyond the current x, so three
            // rounds end at 10, 20 and 30.
            t->reset(target, 0.5);
            t->animate("x", target->get("x") + 10);
            t->setOnComplete(again);
            j.add(t);
        }
    };
    t->setOnComplete(again);
    j.add(t);
    // 2.5 s is more than the 1.5 s the three runs need, so a fourth run would show up in the
    // count.
    for (int i = 0; i < 10; ++i)
        j.advanceTime(0.25);
    EXPECT_EQ(completions, 3);
    EXPECT_DOUBLE_EQ(target->get("x"), 30);
    t->setOnComplete(nullptr);  // break the cycle between t and its callback
}

TEST(Tween, DelaySetAfterConstructionShiftsTheStart) {
    auto target = FakeTweenTarget::create();
    Tween t(target, 1.0);
    t.animate("y", 10);
    t.setDelay(1.0);
    // The delay is stored as negative current time. Advancing 1.5 s from -1.0 reaches 0.5 of the 1
    // s run, so y is 5.
    EXPECT_DOUBLE_EQ(t.currentTime(), -1.0);
    t.advanceTime(1.5);
    EXPECT_DOUBLE_EQ(target->get("y"), 5);
    EXPECT_DOUBLE_EQ(t.getEndValue("y"), 10);
    // A property that was not animated has no end value and answers NaN instead of throwing.
    EXPECT_TRUE(std::isnan(t.getEndValue("x")));
}
