// Sample movies: a library movie that moves an outside display object.
#include <gtest/gtest.h>

#include "platform/display/Sprite.h"
#include "zentrope/LibraryFixture.h"
#include "zentrope/display/SampleMovie.h"

using namespace zentrope::display;
using namespace zentrope_test;

namespace {

// Frames 0 to 10 carry x from 0 to 100 in the first layer, ten units a frame; the second layer
// only holds still beside it. At the default rate the 11 frames last 1.1 s.
std::shared_ptr<LibraryZentrope> sampleLibrary(double frameRate = 10) {
    return build(
        document({movie("slide",
                        {layer("animObj", {keyframe(0, 10, {{"ref", "a"}}),
                                           keyframe(10, 1, {{"ref", "a"}, {"loc", {100, 0}}})}),
                         layer("glow", {keyframe(0, 11, {{"ref", "b"}})})},
                        {{"isSampleMovie", true}})},
                 frameRate));
}

}  // namespace

TEST(SampleMovie, IsInertUntilStarted) {
    auto lib = sampleLibrary();
    auto m = lib->createSampleMovie("slide");
    EXPECT_EQ(m->name(), "slide");
    EXPECT_FALSE(m->isStarted());
    EXPECT_EQ(m->numChildren(), 0);
    // A whole second passes and the movie still has no frame, since nothing was started.
    m->advanceTime(1);
    EXPECT_EQ(m->frame(), Movie::NO_FRAME);
}

TEST(SampleMovie, MovesTheTargetAndGivesItBackItsLook) {
    auto lib = sampleLibrary();
    auto holder = platform::display::Sprite::create();
    auto target = platform::display::Sprite::create();
    // Values unlike the defaults, so that giving them back can be told from a plain reset.
    target->setPosition(7, 8);
    target->setAlpha(0.5);
    holder->addChild(target);
    auto m = lib->createSampleMovie("slide");
    // Both callbacks write to one list, which fixes their order: the target is released before
    // completion is announced.
    std::vector<std::string> order;
    m->startInit(target, true, [&] { order.push_back("removed"); });
    m->completeEvent()->addListener([&] { order.push_back("complete"); });
    // The target has left its holder and plays the part of the first layer; "glow" is the second
    // child.
    EXPECT_EQ(target->parent(), m.get());
    EXPECT_EQ(m->numChildren(), 2);
    m->goTo(5);
    // Halfway from 0 to 100. The movie's position replaces the target's own 7 and is not added to
    // it.
    EXPECT_DOUBLE_EQ(target->x(), 50);
    m->playOnce();
    // Twelve steps make 1.2 s, a little more than the 1.1 s cycle, so rounding cannot leave the
    // end unreached.
    for (int i = 0; i < 12; ++i)
        m->advanceTime(0.1);
    EXPECT_EQ(order, (std::vector<std::string>{"removed", "complete"}));
    EXPECT_DOUBLE_EQ(target->x(), 7);
    EXPECT_DOUBLE_EQ(target->y(), 8);
    EXPECT_DOUBLE_EQ(target->alpha(), 0.5);
}

TEST(SampleMovie, WithoutRestoringTheTargetKeepsTheLastLook) {
    auto lib = sampleLibrary();
    auto target = platform::display::Sprite::create();
    auto m = lib->createSampleMovie("slide");
    bool called = false;
    m->startInit(target, false, [&] { called = true; });
    m->playOnce();
    for (int i = 0; i < 12; ++i)
        m->advanceTime(0.1);
    // Without restoring, the callback is not called even though one was passed.
    EXPECT_FALSE(called);
    EXPECT_DOUBLE_EQ(target->x(), 100);
}

TEST(SampleMovie, RemoveLoopMovieStopsOnTheLastFrameAndRestores) {
    auto lib = sampleLibrary();
    auto target = platform::display::Sprite::create();
    target->setX(3);
    auto m = lib->createSampleMovie("slide");
    m->startInit(target, true);
    // Stops between frames 2 and 3, so the jump to frame 10 below comes from removeLoopMovie and
    // not from playing.
    m->advanceTime(0.25);
    m->removeLoopMovie();
    EXPECT_EQ(m->frame(), 10);
    EXPECT_FALSE(m->isPlaying());
    EXPECT_DOUBLE_EQ(target->x(), 3);
}

TEST(SampleMovie, AFasterFrameRateHoldsTheLastFrameUntilTheCycleEnds) {
    auto lib = sampleLibrary(8);
    auto target = platform::display::Sprite::create();
    auto m = lib->createSampleMovie("slide");
    m->startInit(target);
    // Changes the walking speed but not the cycle length, which still follows the library's rate
    // of 8.
    m->setFrameRate(16);
    std::vector<int> frames;
    // Each step is two frames at the new rate. Step 5 reaches frame 10, steps 6 to 10 hold it, and
    // step 11 lands exactly on 1.375 s and wraps to 0. The step of 0.125 is exact in binary, so no
    // rounding shifts the wrap.
    for (int i = 0; i < 12; ++i) {
        m->advanceTime(0.125);
        frames.push_back(m->frame());
    }
    // 11 frames at 8 per second: a cycle of 1.375 s, now walked at 16 frames per second.
    EXPECT_EQ(frames, (std::vector<int>{2, 4, 6, 8, 10, 10, 10, 10, 10, 10, 0, 2}));
}
