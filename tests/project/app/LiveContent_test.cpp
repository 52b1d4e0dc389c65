/*
 * Checks the endless pulse that LiveContent puts on a display object: the scale jumps to 1.03
 * times its starting value, then swings linearly to 0.97 times and back, each way in 0.9 seconds.
 * The tests install their own juggler as the main one and advance it by hand, so each scale can be
 * worked out from the time passed. They also cover pausing, resuming, and what is left on the
 * juggler after destroy().
 */
#include "project/app/LiveContent.h"

#include <gtest/gtest.h>

#include "orrinFramework/motion/MainJuggler.h"
#include "platform/display/Quad.h"
#include "platform/core/ServiceContext.h"

using orrinFramework::motion::MainJuggler;
using platform::display::Quad;
using project::app::LiveContent;

namespace {

// LiveContent::create() is given no juggler, so the clock has to be installed as the main one
// before a test creates a pulse.
class LiveContentTest : public ::testing::Test {
protected:
    void SetUp() override { MainJuggler::install(clock); }
    void TearDown() override { platform::core::ServiceContext::resetForTests(); }
    std::shared_ptr<platform::tween::Juggler> clock = std::make_shared<platform::tween::Juggler>();
};

struct Base {
    double scale;
};

class Pulses : public LiveContentTest, public ::testing::WithParamInterface<double> {};

TEST_P(Pulses, SwingsBetweenTheEndsOfItsOwnScale) {
    const double s = GetParam();
    auto q = Quad::create(10, 10);
    q->setScale(s);
    auto pulse = LiveContent::create(q);
    EXPECT_DOUBLE_EQ(q->scaleX(), 1.03 * s);
    clock->advanceTime(0.9);
    EXPECT_NEAR(q->scaleX(), 0.97 * s, 1e-9);
    EXPECT_NEAR(q->scaleY(), 0.97 * s, 1e-9);
    clock->advanceTime(0.9);
    EXPECT_NEAR(q->scaleX(), 1.03 * s, 1e-9);
    clock->advanceTime(0.45);
    EXPECT_NEAR(q->scaleX(), s, 1e-9);  // linear: halfway
    // reset() must still work after destroy(), and it returns to the object's own scale, not to 1.
    pulse->destroy();
    pulse->reset();
    EXPECT_DOUBLE_EQ(q->scaleX(), s);
}

// With 1.0 alone, a pulse that ignored the object's starting scale would pass too.
INSTANTIATE_TEST_SUITE_P(Scales, Pulses, ::testing::Values(1.0, 0.5, 2.0));

// Stopped at 0.45 of 0.9 seconds, the scale is at 1.0 and has to stay there. After resuming, the
// remaining 0.45 seconds must reach 0.97; a half cycle restarted at its full length would only be
// at 0.985.
TEST_F(LiveContentTest, StopAndResumeFinishTheHalfCycleInTheRemainingTime) {
    auto q = Quad::create(10, 10);
    auto pulse = LiveContent::create(q);
    clock->advanceTime(0.45);
    pulse->stop();
    clock->advanceTime(5);
    EXPECT_NEAR(q->scaleX(), 1.0, 1e-9);
    pulse->resume();
    clock->advanceTime(0.45);
    EXPECT_NEAR(q->scaleX(), 0.97, 1e-9);
}

// The alpha tween is put on the clock by the test, not by the pulse, yet destroy() must remove it
// as well. Both values are compared exactly, since nothing may write to them afterwards.
TEST_F(LiveContentTest, DestroyAlsoEndsOtherTweensOfTheObject) {
    auto q = Quad::create(10, 10);
    auto pulse = LiveContent::create(q);
    clock->tween(q, 1.0, {{"alpha", 0.0}});
    clock->advanceTime(0.3);
    const double scale = q->scaleX();
    const double alpha = q->alpha();
    pulse->destroy();
    clock->advanceTime(1);
    EXPECT_EQ(q->scaleX(), scale);
    EXPECT_EQ(q->alpha(), alpha);
    EXPECT_EQ(clock->size(), 0u);
}

}  // namespace
