/*
 * Exercises Juggler as a clock that owns animated objects and passes time on to them. Many tests
 * change its contents from inside an advance, through a Probe's action or a tween callback, and
 * then check who ran from a shared log or a target's x value. Others cover nested clocks, failing
 * objects, removal by key, time scaling and what the objects see once their clock is gone.
 */
#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/tween/Juggler.h"
#include "support/tween/FakeTweenTarget.h"

using namespace platform::tween;
using support::tween::FakeTweenTarget;

namespace {

constexpr double FRAME = 1.0 / 60.0;

// Records each advance; may run an action on its first advance.
class Probe : public Animatable {
public:
    explicit Probe(std::vector<std::string>* log, std::string name)
        : _log(log), _name(std::move(name)) {}
    // The log entry comes before the action, so a probe that changes the clock is still recorded
    // as having run.
    void advanceTime(double) override {
        _log->push_back(_name);
        if (action) {
            // Moving the action out and clearing the field first makes it run once, even if the
            // action leads back here. A moved-from std::function is not guaranteed to be empty,
            // hence the explicit null.
            auto a = std::move(action);
            action = nullptr;
            a();
        }
    }
    std::function<void()> action;

private:
    // Not owned; the log must outlive the last advance of the probe.
    std::vector<std::string>* _log;
    std::string _name;
};

}  // namespace

// b is in the clock as soon as it is added but misses the running pass, so the second advance is
// its first.
TEST(Juggler, ObjectAddedDuringAnAdvanceStartsOnTheNextAdvance) {
    Juggler j;
    std::vector<std::string> log;
    auto a = std::make_shared<Probe>(&log, "a");
    auto b = std::make_shared<Probe>(&log, "b");
    a->action = [&] { j.add(b); };
    j.add(a);
    j.advanceTime(FRAME);
    EXPECT_EQ(log, (std::vector<std::string>{"a"}));
    EXPECT_TRUE(j.contains(b.get()));
    j.advanceTime(FRAME);
    EXPECT_EQ(log, (std::vector<std::string>{"a", "a", "b"}));
}

// c must still get its turn although the entry before it vanished in the middle of the pass.
TEST(Juggler, ObjectRemovedDuringAnAdvanceIsNotAdvancedAgain) {
    Juggler j;
    std::vector<std::string> log;
    auto a = std::make_shared<Probe>(&log, "a");
    auto b = std::make_shared<Probe>(&log, "b");
    auto c = std::make_shared<Probe>(&log, "c");
    a->action = [&] { j.remove(b.get()); };
    j.add(a);
    j.add(b);
    j.add(c);
    j.advanceTime(FRAME);
    EXPECT_EQ(log, (std::vector<std::string>{"a", "c"}));
    EXPECT_EQ(j.size(), 2u);
    EXPECT_FALSE(j.contains(b.get()));
}

// Adding b again counts as a new arrival: its old place in the running pass is lost, and it must
// not run twice in the next one.
TEST(Juggler, RemovedAndReaddedDuringOneAdvanceRunsOnceNextTime) {
    Juggler j;
    std::vector<std::string> log;
    auto a = std::make_shared<Probe>(&log, "a");
    auto b = std::make_shared<Probe>(&log, "b");
    a->action = [&] {
        j.remove(b.get());
        j.add(b);
    };
    j.add(a);
    j.add(b);
    j.advanceTime(FRAME);
    EXPECT_EQ(log, (std::vector<std::string>{"a"}));
    j.advanceTime(FRAME);
    EXPECT_EQ(log, (std::vector<std::string>{"a", "a", "b"}));
}

TEST(Juggler, AnObjectMayDropItsOnlyReferenceInsideItsOwnCallback) {
    Juggler j;
    auto target = FakeTweenTarget::create();
    // Counts onUpdate runs, not completions: one frame is about 0.017 of the tween's 0.1 seconds.
    int completions = 0;
    j.tween(target, 0.1, {{"x", 10}}, {.onUpdate = [&] {
                j.removeTweens(target);
                ++completions;
            }});
    j.advanceTime(FRAME);  // the tween's own update removes the last reference to it
    EXPECT_EQ(completions, 1);
    EXPECT_EQ(j.size(), 0u);
    j.advanceTime(FRAME);
    EXPECT_EQ(completions, 1);
}

TEST(Juggler, PurgeDuringAnAdvanceStopsTheRest) {
    Juggler j;
    std::vector<std::string> log;
    auto a = std::make_shared<Probe>(&log, "a");
    auto b = std::make_shared<Probe>(&log, "b");
    a->action = [&] { j.purge(); };
    j.add(a);
    j.add(b);
    j.advanceTime(FRAME);
    EXPECT_EQ(log, (std::vector<std::string>{"a"}));
    EXPECT_EQ(j.size(), 0u);
}

// A clock that contained itself would advance itself without end. The clock is a shared_ptr here
// so that it can be passed to its own add.
TEST(Juggler, AddingTwiceOrAddingItselfIsIgnored) {
    auto j = std::make_shared<Juggler>();
    std::vector<std::string> log;
    auto a = std::make_shared<Probe>(&log, "a");
    j->add(a);
    j->add(a);
    j->add(j);
    j->add(nullptr);
    EXPECT_EQ(j->size(), 1u);
    j->advanceTime(FRAME);
    EXPECT_EQ(log.size(), 1u);
}

TEST(Juggler, AnObjectAskingToLeaveIsDropped) {
    Juggler j;
    std::vector<std::string> log;
    auto a = std::make_shared<Probe>(&log, "a");
    j.add(a);
    a->requestRemovalFromClock();  // what a movie does when it leaves the stage
    EXPECT_FALSE(j.contains(a.get()));
    EXPECT_FALSE(a->hasOwner());
}

// x runs from 0 to 100 in one second, so 0.25 seconds give 25. The 30 frames pass half a second on
// main that never reaches level, and after re-adding, another 0.25 gives 50 with no jump.
TEST(Juggler, NestedClockStandsStillWhileDetachedAndResumesWhenReadded) {
    Juggler main;
    auto level = std::make_shared<Juggler>();
    auto target = FakeTweenTarget::create();
    level->tween(target, 1.0, {{"x", 100}});
    main.add(level);
    main.advanceTime(0.25);
    EXPECT_DOUBLE_EQ(target->get("x"), 25);

    main.remove(level);  // the level is paused
    for (int i = 0; i < 30; ++i)
        main.advanceTime(FRAME);
    EXPECT_DOUBLE_EQ(target->get("x"), 25);
    EXPECT_DOUBLE_EQ(level->elapsedTime(), 0.25);

    main.add(level);
    main.advanceTime(0.25);
    EXPECT_DOUBLE_EQ(target->get("x"), 50);
}

TEST(Juggler, OneFailingObjectDoesNotStopTheOthers) {
    Juggler j;
    auto target = FakeTweenTarget::create();
    // The unknown transition name is accepted here and raises its error only when the tween is
    // advanced.
    auto bad = j.tween(target, 1.0, {{"x", 10}}, {.transition = "noSuchEase"});
    auto good = FakeTweenTarget::create();
    j.tween(good, 1.0, {{"x", 10}});
    try {
        j.advanceTime(0.5);
        FAIL() << "expected an error";
    } catch (const std::invalid_argument& e) {
        EXPECT_STREQ(e.what(), "Invalid transition: noSuchEase");
    }
    // The good tween was added after the bad one and still got its half second, so the error
    // leaves advanceTime only after the others have run.
    EXPECT_DOUBLE_EQ(good->get("x"), 5);
    EXPECT_FALSE(j.contains(bad.get()));  // reported once, not every frame
    EXPECT_NO_THROW(j.advanceTime(0.5));
}

TEST(Juggler, RemoveTweensAndDelayedCallsByKey) {
    Juggler j;
    auto a = FakeTweenTarget::create();
    auto b = FakeTweenTarget::create();
    // Only its address matters, as the key that groups delayed calls.
    int owner = 0;
    int calls = 0;
    j.tween(a, 1, {{"x", 1}});
    j.tween(a, 1, {{"y", 1}});
    j.tween(b, 1, {{"x", 1}});
    j.delayCall([&] { ++calls; }, 0.5, 1, &owner);
    auto untagged = j.delayCall([&] { ++calls; }, 0.5);

    EXPECT_TRUE(j.containsTweens(a.get()));
    j.removeTweens(a.get());
    EXPECT_FALSE(j.containsTweens(a));
    EXPECT_TRUE(j.containsTweens(b));
    EXPECT_TRUE(j.containsDelayedCalls(&owner));
    j.removeDelayedCalls(&owner);
    EXPECT_FALSE(j.containsDelayedCalls(&owner));
    // Left are the tween on b and the untagged call; both tweens on a went together.
    EXPECT_EQ(j.size(), 2u);
    j.advanceTime(1.0);
    EXPECT_EQ(calls, 1);  // the untagged call only
}

// Half a second at scale 0.5 counts as 0.25, giving 25. At scale 0 time stands still and x keeps
// its value.
TEST(Juggler, TimeScaleMultipliesEveryAdvance) {
    Juggler j;
    auto target = FakeTweenTarget::create();
    j.tween(target, 1.0, {{"x", 100}});
    j.setTimeScale(0.5);
    j.advanceTime(0.5);
    EXPECT_DOUBLE_EQ(target->get("x"), 25);
    j.setTimeScale(0);
    j.advanceTime(0.5);
    EXPECT_DOUBLE_EQ(target->get("x"), 25);
}

TEST(Juggler, DestroyedClockLeavesItsObjectsWithoutOwners) {
    std::vector<std::string> log;
    auto a = std::make_shared<Probe>(&log, "a");
    {
        // The inner block destroys the clock while a lives on through the outer shared_ptr.
        Juggler j;
        j.add(a);
        EXPECT_TRUE(a->hasOwner());
    }
    EXPECT_FALSE(a->hasOwner());
    a->requestRemovalFromClock();  // must not reach the destroyed clock
}
