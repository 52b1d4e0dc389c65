/*
 * Moves a clock by hand and checks what the engine writes to a fake target, which callbacks it
 * fires and how many tweens it still holds. The fixture and the engine share one ManualClock, so
 * no time passes for a tween until a test moves that clock and calls update. A typical test starts
 * tweens, steps some milliseconds and compares the value with the expected fraction of the way.
 * The last test builds its own engine on the device clock, which is static state it has to put
 * back.
 */
#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>

#include "platform/core/Clock.h"
#include "platform/tween/Juggler.h"
#include "platform/tween/PropertyTweener.h"
#include "support/tween/FakeTweenTarget.h"

using namespace platform::tween;
using platform::core::Clock;
using platform::core::ManualClock;
using support::tween::FakeTweenTarget;

namespace {

class PropertyTweenerTest : public ::testing::Test {
protected:
    // The clock moves before the update, because the engine measures elapsed time from the clock
    // and takes no time argument. In the other order each update would lag one step behind.
    void step(int ms) {
        clock->advanceMs(ms);
        engine.update();
    }
    // Must stay declared before engine: members are initialised in declaration order, and the
    // engine is constructed from this pointer.
    std::shared_ptr<ManualClock> clock = std::make_shared<ManualClock>();
    PropertyTweener engine{clock};
};

}  // namespace

TEST_F(PropertyTweenerTest, RunsOnRealTimeAndCompletesOnce) {
    auto target = FakeTweenTarget::create({{"volume", 0.5}});
    int done = 0;
    engine.tween(target, 1.0, {{"volume", 0}}, {.onComplete = [&] { ++done; }});
    step(250);
    // With no ease given the change is linear: after 250 of 1000 ms a quarter of the way from 0.5
    // to 0 is done, so 0.5 * 0.75 = 0.375.
    EXPECT_DOUBLE_EQ(target->get("volume"), 0.375);
    step(750);
    EXPECT_DOUBLE_EQ(target->get("volume"), 0);
    EXPECT_EQ(done, 1);
    EXPECT_EQ(engine.size(), 0u);
    step(1000);
    EXPECT_EQ(done, 1);
}

TEST_F(PropertyTweenerTest, TimerWithoutPropertiesCompletesAfterDelayPlusTime) {
    auto target = FakeTweenTarget::create();
    int done = 0;
    engine.tween(target, 0.2, {}, {.delay = 0.1, .onComplete = [&] { ++done; }});
    // 250 ms is beyond the 200 ms running time but short of delay plus time, 100 + 200 = 300 ms.
    // The next 50 ms reach it exactly.
    step(250);
    EXPECT_EQ(done, 0);
    step(50);
    EXPECT_EQ(done, 1);
    EXPECT_EQ(target->writeCount(), 0);
}

TEST_F(PropertyTweenerTest, RemoveTweensDropsTheirCompletions) {
    auto target = FakeTweenTarget::create();
    int done = 0;
    engine.tween(target, 0.2, {}, {.onComplete = [&] { ++done; }});
    engine.tween(target, 0.5, {{"x", 10}}, {.onComplete = [&] { ++done; }});
    int other = 0;
    // This timer is keyed by the address of an int, so removing the tweens of target must leave it
    // running.
    engine.timer(&other, 0.2, [&] { ++other; });
    step(100);
    EXPECT_TRUE(engine.isTweening(target));
    engine.removeTweens(target);
    // The key can be given as a shared pointer or as a raw one; both name the same target.
    EXPECT_FALSE(engine.isTweening(target.get()));
    step(1000);
    EXPECT_EQ(done, 0);
    EXPECT_EQ(other, 1);
}

TEST_F(PropertyTweenerTest, IsNotHeldByAPausedAnimationClock) {
    Juggler main;
    auto level = std::make_shared<Juggler>();
    main.add(level);
    auto target = FakeTweenTarget::create();
    bool hint = false;
    engine.timer(level.get(), 1.0, [&] { hint = true; });
    main.remove(level);  // pause
    // 60 rounds of 17 ms make 1020 ms, just past the one second timer; 16 ms would give only 960.
    // The level juggler gets no time meanwhile, since it was taken out of main, yet it still
    // serves as the timer's key.
    for (int i = 0; i < 60; ++i) {
        clock->advanceMs(17);
        engine.update();
        main.advanceTime(1.0 / 60.0);
    }
    EXPECT_TRUE(hint);
}

TEST_F(PropertyTweenerTest, EaseNamesIgnoreCase) {
    for (const char* name : {"LINEAR", "Linear", "linear", "EASEOUTBACK", "easeInBack"}) {
        auto target = FakeTweenTarget::create();
        EXPECT_NO_THROW(engine.tween(target, 1.0, {{"x", 1}}, {.ease = name})) << name;
    }
    auto target = FakeTweenTarget::create();
    try {
        engine.tween(target, 1.0, {{"x", 1}}, {.ease = "Springy"});
        // Reached only if no exception came. The message must quote the name as the caller spelled
        // it.
        FAIL();
    } catch (const std::invalid_argument& e) {
        EXPECT_STREQ(e.what(), "Invalid transition: Springy");
    }
}

TEST_F(PropertyTweenerTest, StartValueIsReadWhenTheDelayEnds) {
    auto target = FakeTweenTarget::create();
    engine.tween(target, 1.0, {{"x", 100}}, {.delay = 0.5});
    step(200);
    // Changed while the tween still waits. The start is read at 500 ms, so halfway through the run
    // x is 50 + (100 - 50) * 0.5 = 75, not 50.
    target->set("x", 50);
    step(300);  // starts now, from 50
    step(500);
    EXPECT_DOUBLE_EQ(target->get("x"), 75);
}

TEST_F(PropertyTweenerTest, NewTweenTakesOverTheSamePropertyOfAnOverlappingTween) {
    auto target = FakeTweenTarget::create({{"volume", 1}, {"x", 0}});
    int firstDone = 0, secondDone = 0;
    engine.tween(target, 1.0, {{"volume", 0}, {"x", 100}}, {.onComplete = [&] { ++firstDone; }});
    step(500);
    engine.tween(target, 1.0, {{"volume", 1}}, {.onComplete = [&] { ++secondDone; }});
    step(500);
    // The first keeps x and completes; volume now follows the second from 0.5 back up.
    EXPECT_DOUBLE_EQ(target->get("x"), 100);
    EXPECT_EQ(firstDone, 1);
    // The second tween started from the 0.5 that the first had reached, so half its time gives 0.5
    // + (1 - 0.5) * 0.5 = 0.75.
    EXPECT_DOUBLE_EQ(target->get("volume"), 0.75);
    step(500);
    EXPECT_EQ(secondDone, 1);
    EXPECT_DOUBLE_EQ(target->get("volume"), 1);
}

TEST_F(PropertyTweenerTest, FullyOverwrittenTweenIsDroppedWithoutCompleting) {
    auto target = FakeTweenTarget::create({{"volume", 1}});
    int firstDone = 0;
    engine.tween(target, 1.0, {{"volume", 0}}, {.onComplete = [&] { ++firstDone; }});
    // Volume is the only property of the first tween. Once it is taken over nothing is left to
    // animate, so that tween goes at once and the size is 1 before any update.
    engine.tween(target, 1.0, {{"volume", 0.5}});
    EXPECT_EQ(engine.size(), 1u);
    step(2000);
    EXPECT_EQ(firstDone, 0);
}

TEST_F(PropertyTweenerTest, TweensThatDoNotOverlapInTimeOrOptOutAreKept) {
    auto target = FakeTweenTarget::create({{"alpha", 0}});
    // The three run from 0 to 0.5 s, 1.0 to 1.5 s and 0.6 to 1.1 s. The first two do not meet; the
    // third meets the second from 1.0 to 1.1 s and is kept beside it only because overwrite is
    // off.
    engine.tween(target, 0.5, {{"alpha", 1}});
    engine.tween(target, 0.5, {{"alpha", 0}}, {.delay = 1.0});
    engine.tween(target, 0.5, {{"alpha", 0.5}}, {.delay = 0.6, .overwrite = false});
    EXPECT_EQ(engine.size(), 3u);
    step(500);
    EXPECT_DOUBLE_EQ(target->get("alpha"), 1);
}

TEST_F(PropertyTweenerTest, TimersAreNeverOverwritten) {
    auto target = FakeTweenTarget::create();
    int done = 0;
    // Two tweens without properties on one target have nothing to take from each other, so both
    // completions must arrive, even with a third that moves x.
    engine.tween(target, 0.5, {}, {.onComplete = [&] { ++done; }});
    engine.tween(target, 0.5, {}, {.onComplete = [&] { ++done; }});
    engine.tween(target, 0.5, {{"x", 1}});
    step(600);
    EXPECT_EQ(done, 2);
}

TEST_F(PropertyTweenerTest, AccessorPairsAreTweenedAndRemovedByKey) {
    double volume = 0;
    int owner = 0;
    // The owner's address is only the key for removal; values go through the two lambdas. The
    // start is what the getter returns, 0, so halfway to 0.5 is 0.25.
    engine.tweenAccessors(
        &owner, 1.0,
        {PropertyAccessor{"volume", [&] { return volume; }, [&](double v) { volume = v; }, 0.5}});
    step(500);
    EXPECT_DOUBLE_EQ(volume, 0.25);
    engine.removeTweens(&owner);
    step(500);
    EXPECT_DOUBLE_EQ(volume, 0.25);
}

TEST_F(PropertyTweenerTest, CallbacksMayStartAndRemoveTweens) {
    auto target = FakeTweenTarget::create();
    int second = 0;
    // The callback runs inside update, so the engine has to cope with its tweens being removed and
    // added while it is working through them. The new timer must not fire in the same update,
    // hence second is still 0 after the first step.
    engine.timer(target, 0.2, [&] {
        engine.removeTweens(target);  // removes nothing left, itself already done
        engine.timer(target, 0.2, [&] { ++second; });
    });
    step(200);
    EXPECT_EQ(engine.size(), 1u);
    EXPECT_EQ(second, 0);
    step(200);
    EXPECT_EQ(second, 1);
}

TEST_F(PropertyTweenerTest, UpdateCallbackRemovingItsOwnTweenStopsItsCompletion) {
    auto target = FakeTweenTarget::create();
    int done = 0;
    engine.tween(target, 0.1, {{"x", 1}},
                 {.onComplete = [&] { ++done; }, .onUpdate = [&] { engine.removeTweens(target); }});
    // One step passes the whole 100 ms, so the update callback and the completion fall due in the
    // same update. Removal by the first has to cancel the second.
    step(200);
    EXPECT_EQ(done, 0);
    EXPECT_EQ(engine.size(), 0u);
}

TEST_F(PropertyTweenerTest, MissingPropertyFailsOnceAfterTheOthersMoved) {
    auto bad = FakeTweenTarget::create();
    auto good = FakeTweenTarget::create();
    engine.tween(bad, 1.0, {{"volume", 0}});
    engine.tween(good, 1.0, {{"x", 10}});
    clock->advanceMs(500);
    // The missing property is noticed when the tween starts, in the update. The error comes out
    // only after good has moved to 10 * 0.5 = 5, and the failing tween is dropped, so the next
    // step does not throw again.
    EXPECT_THROW(engine.update(), std::invalid_argument);
    EXPECT_DOUBLE_EQ(good->get("x"), 5);
    EXPECT_EQ(engine.size(), 1u);
    EXPECT_NO_THROW(step(100));
}

TEST_F(PropertyTweenerTest, GoneTargetStillCompletes) {
    auto target = FakeTweenTarget::create();
    bool done = false;
    engine.tween(target, 0.5, {{"x", 1}}, {.onComplete = [&] { done = true; }});
    step(100);
    // Gives up the test's own reference. Time goes on counting for the tween, and 100 + 500 ms is
    // past its 500 ms.
    target.reset();
    step(500);
    EXPECT_TRUE(done);
}

TEST(PropertyTweenerDeviceClock, ReadsTheDeviceClockWhenNoneIsGiven) {
    auto manual = std::make_shared<ManualClock>();
    // Must be installed before the engine is built and used without a clock of its own.
    Clock::setDevice(manual);
    PropertyTweener engine;
    bool done = false;
    engine.timer(&done, 0.2, [&] { done = true; });
    // One millisecond short of 200, then exactly 200: the timer is due on reaching its time, not
    // only after passing it.
    manual->advanceMs(199);
    engine.update();
    EXPECT_FALSE(done);
    manual->advanceMs(1);
    engine.update();
    EXPECT_TRUE(done);
    // The device clock is shared by the whole test program, so this test's clock must not stay
    // installed for later tests.
    Clock::setDevice(nullptr);
}
