/*
 * Checks how ImageAnimator moves an image through a list of key frames, with position, alpha,
 * scale and skew blended linearly from one key frame to the next. The tests start it with
 * gotoAndPlay() and advance a juggler by sixtieths of a second, so one clock advance stands for
 * one frame. Each stretch between key frames is a step on that juggler, and onComplete fires when
 * the last key frame is reached. The juggler's size therefore shows whether a step is pending, and
 * a counting listener shows each completed pass.
 */
#include "project/app/customAnimation/ImageAnimator.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "platform/display/Quad.h"
#include "platform/tween/Juggler.h"

using project::app::customAnimation::FrameData;
using project::app::customAnimation::ImageAnimator;

namespace {

// Three key frames: 6 frames from the first to the second, 3 from the second to the last (whose
// own duration is never used).
std::vector<FrameData> threeKeys() {
    // Each index is the sum of the durations before it: 0, then 0 + 6 = 6, then 6 + 3 = 9. The
    // first key frame keeps the defaults for the rest, which the tests read as position 0, alpha
    // 1, scale 1 and no skew.
    FrameData a;
    a.index = 0;
    a.duration = 6;
    FrameData b;
    b.index = 6;
    b.duration = 3;
    b.x = 120;
    b.y = -60;
    b.alpha = 0.5;
    b.scaleX = 2;
    b.scaleY = 0.5;
    b.skewX = 0.3;
    b.skewY = -0.6;
    // Scale repeats the values of the second key frame, so it must hold still in the last step,
    // while skew is left at its default and has to return to 0.
    FrameData c;
    c.index = 9;
    c.x = 60;
    c.y = 30;
    c.alpha = 0;
    c.scaleX = 2;
    c.scaleY = 0.5;
    return {a, b, c};
}

class ImageAnimatorTest : public ::testing::Test {
protected:
    // Each animator made here gets a listener that adds to the shared count, so a test that runs
    // several of them has to set completions back to 0 itself.
    std::shared_ptr<ImageAnimator> make(bool loop, double acc = 1,
                                        std::vector<FrameData> data = threeKeys()) {
        auto animator = std::make_shared<ImageAnimator>(juggler, image, std::move(data), loop, acc);
        animator->onComplete->addListener([this] { ++completions; });
        return animator;
    }
    void frames(int n) {
        for (int i = 0; i < n; ++i)
            juggler->advanceTime(1.0 / 60);
    }

    std::shared_ptr<platform::tween::Juggler> juggler =
        std::make_shared<platform::tween::Juggler>();
    std::shared_ptr<platform::display::Quad> image = platform::display::Quad::create(10, 10);
    int completions = 0;
};

struct Expected {
    int frame;  // clock advances after gotoAndPlay(0)
    double x, y, alpha, scaleX, scaleY, skewX, skewY;
    int completions;
};

// Frame 2 is one sixth into the first step, so x is 120 / 6 = 20 and alpha is 1 - 0.5 / 6 = 11/12.
// Frame 8 is one third into the second step, so x is 120 - 60 / 3 = 100 and alpha is 0.5 - 0.5 / 3
// = 1/3.
TEST_F(ImageAnimatorTest, MovesThroughTheKeyFramesFrameByFrame) {
    // Frame 1 ends the zero-length step to key frame 0; the next six reach key frame 1, three
    // more the last one.
    const Expected table[] = {
        {0, 0, 0, 1, 1, 1, 0, 0, 0},
        {1, 0, 0, 1, 1, 1, 0, 0, 0},
        {2, 20, -10, 11.0 / 12, 7.0 / 6, 11.0 / 12, 0.05, -0.1, 0},
        {4, 60, -30, 0.75, 1.5, 0.75, 0.15, -0.3, 0},
        {6, 100, -50, 7.0 / 12, 11.0 / 6, 7.0 / 12, 0.25, -0.5, 0},
        {7, 120, -60, 0.5, 2, 0.5, 0.3, -0.6, 0},
        {8, 100, -30, 1.0 / 3, 2, 0.5, 0.2, -0.4, 0},
        {9, 80, 0, 1.0 / 6, 2, 0.5, 0.1, -0.2, 0},
        {10, 60, 30, 0, 2, 0.5, 0, 0, 1},
        {30, 60, 30, 0, 2, 0.5, 0, 0, 1},
    };
    // The image starts far from the first key frame, so the row for frame 0 shows that
    // gotoAndPlay() places it at once, before the clock moves.
    image->setPosition(-500, 500);
    image->setAlpha(0.2);
    auto animator = make(false);
    animator->gotoAndPlay(0);
    int at = 0;
    for (const auto& e : table) {
        // The table holds frame numbers counted from the start, so only the difference from the
        // last row is advanced.
        frames(e.frame - at);
        at = e.frame;
        SCOPED_TRACE(e.frame);
        EXPECT_NEAR(image->x(), e.x, 1e-7);
        EXPECT_NEAR(image->y(), e.y, 1e-7);
        EXPECT_NEAR(image->alpha(), e.alpha, 1e-7);
        EXPECT_NEAR(image->scaleX(), e.scaleX, 1e-7);
        EXPECT_NEAR(image->scaleY(), e.scaleY, 1e-7);
        EXPECT_NEAR(image->skewX(), e.skewX, 1e-7);
        EXPECT_NEAR(image->skewY(), e.skewY, 1e-7);
        EXPECT_EQ(completions, e.completions);
    }
    EXPECT_FALSE(animator->isPlaying());
    EXPECT_EQ(juggler->size(), 0u);
}

TEST_F(ImageAnimatorTest, CompletesOnceAtTheEndAndNotBefore) {
    struct Case {
        double acc;
        int lastFrame;  // 1 + the steps' frames, each divided by the speed and rounded up
    };
    // At speed 1.5 the steps take 6 / 1.5 = 4 and 3 / 1.5 = 2 frames, so the end comes at 1 + 4 +
    // 2 = 7. At speed 2 the second step's 1.5 frames round up to 2, giving 1 + 3 + 2 = 6.
    for (Case c : {Case{1, 10}, Case{1.5, 7}, Case{2, 6}, Case{0.5, 19}}) {
        SCOPED_TRACE(c.acc);
        completions = 0;
        auto animator = make(false, c.acc);
        animator->gotoAndPlay(0);
        frames(c.lastFrame - 1);
        EXPECT_EQ(completions, 0);
        frames(1);
        EXPECT_EQ(completions, 1);
        frames(120);
        EXPECT_EQ(completions, 1);
        animator->destroy();
    }
}

// A pass takes 10 frames: one at key frame 0, then 6 and 3. Frame 11 is already the first of the
// next pass, with no idle frame between, so completions fall on frames 10, 20 and so on, and 70
// frames give 7.
TEST_F(ImageAnimatorTest, ALoopingAnimatorCompletesOncePerPassWithoutPause) {
    auto animator = make(true);
    animator->gotoAndPlay(0);
    frames(10);
    EXPECT_EQ(completions, 1);
    EXPECT_DOUBLE_EQ(image->x(), 60);
    frames(1);  // back at key frame 0 at once
    EXPECT_DOUBLE_EQ(image->x(), 0);
    EXPECT_DOUBLE_EQ(image->alpha(), 1);
    frames(8);
    EXPECT_EQ(completions, 1);
    frames(1);
    EXPECT_EQ(completions, 2);
    frames(50);
    EXPECT_EQ(completions, 7);
    EXPECT_TRUE(animator->isPlaying());
    animator->destroy();
}

// A step of zero length still needs one clock advance to end. Frame 1 ends at key frame 0, frame 2
// at key frame 1, and the last step's 3 frames bring completion at frame 5.
TEST_F(ImageAnimatorTest, AKeyFrameWithoutDurationTakesNoTime) {
    auto data = threeKeys();
    data[0].duration = 0;  // key frame 1 follows key frame 0 at once
    auto animator = make(false, 1, data);
    animator->gotoAndPlay(0);
    frames(1);
    EXPECT_DOUBLE_EQ(image->x(), 0);
    frames(1);
    EXPECT_DOUBLE_EQ(image->x(), 120);
    frames(2);
    EXPECT_EQ(completions, 0);
    frames(1);
    EXPECT_EQ(completions, 1);
    EXPECT_DOUBLE_EQ(image->x(), 60);
}

TEST_F(ImageAnimatorTest, StartsAtAnyFrame) {
    struct Case {
        int start;
        double x0;      // where gotoAndPlay places the image
        int lastFrame;  // the advance that completes
    };
    // Starting exactly on a key frame costs one extra advance for its zero-length step: from 6 it
    // takes 1 + 3 = 4. Between key frames only the rest of the step is played: from 3 the image
    // starts halfway at x 60 and needs 3 + 3 = 6.
    for (Case c : {Case{6, 120, 4}, Case{3, 60, 6}, Case{9, 60, 1}, Case{7, 100, 2}}) {
        SCOPED_TRACE(c.start);
        completions = 0;
        auto animator = make(false);
        animator->gotoAndPlay(c.start);
        EXPECT_EQ(animator->startFrameNum(), c.start);
        EXPECT_NEAR(image->x(), c.x0, 1e-7);
        frames(c.lastFrame - 1);
        EXPECT_EQ(completions, 0);
        frames(1);
        EXPECT_EQ(completions, 1);
        EXPECT_DOUBLE_EQ(image->x(), 60);
        animator->destroy();
    }
}

// gotoAndStop() must both place the image and take the running step off the clock, or the next
// advances would move it on. Data index 1 is the key frame at frame 6.
TEST_F(ImageAnimatorTest, GotoAndStopHoldsTheImage) {
    auto animator = make(true);
    animator->gotoAndPlay(0);
    frames(4);
    animator->gotoAndStop(6);
    EXPECT_DOUBLE_EQ(image->x(), 120);
    EXPECT_DOUBLE_EQ(image->alpha(), 0.5);
    EXPECT_EQ(animator->nextDataIndex(), 1);
    EXPECT_EQ(juggler->size(), 0u);
    frames(60);
    EXPECT_DOUBLE_EQ(image->x(), 120);
    EXPECT_EQ(completions, 0);
    animator->gotoAndPlay(6);  // and plays on from there
    frames(4);
    EXPECT_EQ(completions, 1);
}

// After 5 advances, 4 of the step's 6 frames have been played, so x is 120 * 4 / 6 = 80. destroy()
// keeps that value instead of jumping to a key frame, and it is final: a later gotoAndPlay()
// neither moves the image nor fires onComplete.
TEST_F(ImageAnimatorTest, DestroyMidPlayFreezesTheImageAndSilencesIt) {
    auto animator = make(false);
    animator->gotoAndPlay(0);
    frames(5);
    const double x = image->x();
    EXPECT_NEAR(x, 80, 1e-7);
    animator->destroy();
    animator->destroy();  // harmless again
    EXPECT_TRUE(animator->isDisposed);
    EXPECT_EQ(juggler->size(), 0u);
    frames(60);
    EXPECT_DOUBLE_EQ(image->x(), x);
    EXPECT_EQ(completions, 0);
    animator->gotoAndPlay(0);  // late calls do nothing
    frames(20);
    EXPECT_DOUBLE_EQ(image->x(), x);
    EXPECT_EQ(completions, 0);
}

// The test holds the only pointer to the animator. The pending step must not keep the animator
// alive, and it has to leave the clock when the animator goes.
TEST_F(ImageAnimatorTest, DroppingTheAnimatorTakesItsStepOffTheClock) {
    auto animator = make(false);
    animator->gotoAndPlay(0);
    frames(3);
    EXPECT_EQ(juggler->size(), 1u);
    animator.reset();
    EXPECT_EQ(juggler->size(), 0u);
    frames(20);
    EXPECT_EQ(completions, 0);
}

// Both cases call back into the animator while it is still firing onComplete. Destroying it in the
// second pass must stop the loop at 2 completions, and restarting it must not be undone when the
// callback returns.
TEST_F(ImageAnimatorTest, AListenerMayDestroyOrRestartTheAnimator) {
    auto animator = make(true);
    int restarts = 0;
    animator->onComplete->addListener([&] {
        if (++restarts == 2)
            animator->destroy();
    });
    animator->gotoAndPlay(0);
    frames(100);
    EXPECT_EQ(completions, 2);
    EXPECT_EQ(juggler->size(), 0u);

    auto once = make(false);
    bool replayed = false;
    // The pointer is captured by reference; a copy held in the animator's own listener would keep
    // the animator alive for good.
    once->onComplete->addListener([&] {
        if (!replayed) {
            replayed = true;
            once->gotoAndPlay(6);
        }
    });
    completions = 0;
    once->gotoAndPlay(0);
    frames(10);
    EXPECT_EQ(completions, 1);
    frames(4);
    EXPECT_EQ(completions, 2);
    frames(30);
    EXPECT_EQ(completions, 2);
}

// The animator runs on an inner juggler that the outer one drives, and removing the inner one
// pauses it. The 30 frames missed meanwhile are not made up: one advance after it is added back
// moves x only from 60 to 80.
TEST_F(ImageAnimatorTest, PausingTheClockFreezesTheStep) {
    auto level = std::make_shared<platform::tween::Juggler>();
    auto animator = std::make_shared<ImageAnimator>(level, image, threeKeys(), false, 1);
    juggler->add(level);
    animator->gotoAndPlay(0);
    frames(4);
    const double x = image->x();
    EXPECT_NEAR(x, 60, 1e-7);
    juggler->remove(level);
    frames(30);
    EXPECT_EQ(image->x(), x);
    juggler->add(level);
    frames(1);
    EXPECT_NEAR(image->x(), 80, 1e-7);
    animator->destroy();
}

}  // namespace
