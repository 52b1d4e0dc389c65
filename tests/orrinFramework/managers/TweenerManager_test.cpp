/*
 * Checks tweens started through the manager against a hand-driven clock, so no test waits in real
 * time. A tween is scheduled on a target, the fixture then advances the clock and updates the
 * shared tweener in small steps, and the tests read the target's volume and a completion counter.
 * The tweener is shared by the whole process, so it is emptied before and after each test.
 */
#include "orrinFramework/managers/TweenerManager.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>

#include "platform/core/Clock.h"
#include "platform/tween/PropertyTweener.h"
#include "project/managers/TweenerManager.h"
#include "platform/core/ServiceContext.h"

using orrinFramework::managers::TweenerManager;
using orrinFramework::managers::TweenParameters;

namespace {

class Volume : public platform::tween::TweenTarget {
public:
    double volume = 0;
    bool getTweenProperty(std::string_view name, double& out) const override {
        if (name != "volume")
            return false;
        out = volume;
        return true;
    }
    bool setTweenProperty(std::string_view name, double value) override {
        if (name != "volume")
            return false;
        volume = value;
        return true;
    }
};

class TweenerManagerTest : public ::testing::Test {
protected:
    void SetUp() override {
        platform::core::Clock::setDevice(clock);
        platform::tween::PropertyTweener::shared().removeAll();
    }
    void TearDown() override {
        // The completion callbacks capture locals of the test body by reference, so no tween may
        // be left to run after the test ends.
        platform::tween::PropertyTweener::shared().removeAll();
        platform::core::ServiceContext::resetForTests();
    }
    void run(std::int64_t ms) {
        // Time moves in whole 10 ms steps with an update after each, so a value that is not a
        // multiple of 10 rounds up: 15 would advance 20 ms.
        for (std::int64_t t = 0; t < ms; t += 10) {
            clock->advanceMs(10);
            platform::tween::PropertyTweener::shared().update();
        }
    }
    std::shared_ptr<platform::core::ManualClock> clock =
        std::make_shared<platform::core::ManualClock>();
    std::shared_ptr<Volume> target = std::make_shared<Volume>();
};

TEST_F(TweenerManagerTest, AnEmptyTweenIsATimerThatChangesNothing) {
    int calls = 0;
    target->volume = 0.4;
    TweenerManager::tween(target, nullptr, 0.2, 0, "LINEAR", [&] { ++calls; });
    run(150);
    EXPECT_EQ(calls, 0);
    run(100);
    EXPECT_EQ(calls, 1);
    run(500);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(target->volume, 0.4);
}

TEST_F(TweenerManagerTest, PropertiesRunAfterTheDelayAndTheMapIsCompletedInPlace) {
    TweenParameters p;
    p.properties = {{"volume", 1.0}};
    int calls = 0;
    project::managers::TweenerManager::tween(target, &p, 1, 0.5, "LINEAR", [&] { ++calls; });
    ASSERT_TRUE(p.time && p.delay && p.transition && p.onComplete);
    EXPECT_EQ(*p.time, 1);
    EXPECT_EQ(*p.delay, 0.5);
    EXPECT_EQ(*p.transition, "LINEAR");
    run(500);
    // The 500 ms just run are all delay; 500 ms later half of the one-second tween has passed,
    // giving 0.5, with 0.02 allowing for two steps of 0.01.
    EXPECT_NEAR(target->volume, 0, 1e-9);
    run(500);
    EXPECT_NEAR(target->volume, 0.5, 0.02);
    run(600);
    EXPECT_DOUBLE_EQ(target->volume, 1);
    EXPECT_EQ(calls, 1);
}

TEST_F(TweenerManagerTest, RemoveTweensMeansTheCompletionNeverRuns) {
    int calls = 0;
    TweenParameters p;
    p.properties = {{"volume", 1.0}};
    TweenerManager::tween(target, &p, 0.5, 0, TweenerManager::LINEAR, [&] { ++calls; });
    TweenerManager::tween(target, nullptr, 0.5, 0, TweenerManager::LINEAR, [&] { ++calls; });
    run(200);
    TweenerManager::removeTweens(target);
    run(1000);
    EXPECT_EQ(calls, 0);
    // Only 200 of 500 ms ran before the removal, so the volume stays part way.
    EXPECT_LT(target->volume, 1);
}

}  // namespace
