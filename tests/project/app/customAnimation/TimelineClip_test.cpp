/*
 * Plays TimelineClip objects on a hand-driven clock and checks layer order, key frame values,
 * completion counts and clean-up. make() builds a clip on the fixture's juggler and hooks a
 * counter to onComplete, then a test starts it with gotoAndPlay(0) and moves time with frames() or
 * framesToComplete(). The counter belongs to the test object, not to a clip, so a test that plays
 * several clips has to zero it in between. Expected frame numbers come from the key frame
 * durations plus one advance for the step to key frame 0.
 */
#include "project/app/customAnimation/TimelineClip.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <string>

#include "platform/core/Log.h"
#include "platform/display/Image.h"
#include "platform/display/Sprite.h"
#include "project/app/customAnimation/ImageAnimator.h"
#include "project/app/customAnimation/TimelineFixture.h"

using project::app::customAnimation::CustomAnimation;
using project::app::customAnimation::FrameData;
using project::app::customAnimation::TimelineClip;

namespace {

class TimelineClipTest : public timeline_test::TimelineFixture {
protected:
    // A null `from` falls back to the fixture's small atlas, so a clip without an atlas cannot be
    // made here and has to go through TimelineClip::create.
    std::shared_ptr<TimelineClip> make(const std::string& name, bool loop = false, double acc = 1,
                                       std::shared_ptr<platform::display::TextureAtlas> from = {}) {
        auto clip = TimelineClip::create(juggler, from ? from : atlas, name, loop, acc);
        // Added before any listener of the test itself. Capturing `this` is sound because clips
        // held in a test body go before the fixture object does.
        clip->onComplete->addListener([this] { ++completions; });
        return clip;
    }
    // Advances of the clock until the clip completes (at most `limit`).
    int framesToComplete(int limit = 600) {
        // Counts from 1, so the result is the number of the advance on which completion came.
        // `completions` must be 0 on entry: a count left from an earlier clip would end the loop
        // after one advance and return 1.
        for (int i = 1; i <= limit; ++i) {
            frames(1);
            if (completions > 0)
                return i;
        }
        // No completion within the limit; -1 can never equal an expected frame count.
        return -1;
    }
    // GoogleTest builds a new fixture object for each test, so this starts at 0 in each of them.
    int completions = 0;
};

// The advance at which a layer played from frame 0 passes its last key frame: one for the step
// to key frame 0, then each key frame's duration (but the last's) at the speed, in whole frames.
int expectedLastFrame(const std::vector<FrameData>& keys, double acc) {
    // Example: durations 6 and 3 before the last key frame give 1 + 6 + 3 = 10 at speed 1.
    int total = 1;
    // Each key frame is rounded up on its own, not the sum: 11 and 48 at speed 1.5 give 8 + 32.
    // The small subtraction keeps a quotient that is whole but for floating-point noise from being
    // lifted to the next frame. Writing `i + 1 < size` also keeps an empty list from wrapping
    // below zero.
    for (std::size_t i = 0; i + 1 < keys.size(); ++i)
        total += static_cast<int>(std::ceil(keys[i].duration / acc - 1e-6));
    return total;
}

TEST_F(TimelineClipTest, StacksTheFirstLayerOnTopAndSkipsLayersThatDrawNothing) {
    auto clip = make("fixture");
    // The document has three layers; the middle one ends on a key frame without elements and gets
    // no animator.
    ASSERT_EQ(clip->imageAnimators().size(), 2u);
    ASSERT_EQ(clip->content->numChildren(), 2);
    // Made from the last layer up: "under" first, at the bottom; "top" uppermost.
    EXPECT_EQ(clip->imageAnimators()[0]->image(), clip->content->getChildAt(0));
    EXPECT_EQ(clip->imageAnimators()[1]->image(), clip->content->getChildAt(1));
    for (int i = 0; i < 2; ++i) {
        auto image = clip->content->getChildAt(i);
        EXPECT_FALSE(image->touchable());
        EXPECT_EQ(image->pivotX(), 0);
        EXPECT_EQ(image->pivotY(), 0);
        EXPECT_NE(dynamic_cast<platform::display::Image*>(image.get()), nullptr);
    }
    EXPECT_EQ(clip->content->parent(), nullptr);  // the user places it
    clip->destroy();
}

TEST_F(TimelineClipTest, TheLastDrawnLayerLeadsAndTheOthersEndSilently) {
    auto clip = make("fixture");
    clip->gotoAndPlay(0);
    auto under = clip->content->getChildAt(0);
    auto top = clip->content->getChildAt(1);
    // Read before the clock has moved: key frame 0's values are already in place after
    // gotoAndPlay.
    EXPECT_DOUBLE_EQ(under->alpha(), 0);
    EXPECT_DOUBLE_EQ(under->y(), 40);
    // One advance to reach key frame 0 and two of the three frames of "under", so it is still one
    // short of its end.
    frames(3);
    EXPECT_EQ(completions, 0);
    frames(1);  // "under" has passed its last key frame
    EXPECT_EQ(completions, 1);
    EXPECT_DOUBLE_EQ(under->alpha(), 1);
    EXPECT_NEAR(top->x(), 60, 1e-7);  // (4 - 1) / 6 of the way to 120
    // Ten advances in all, 1 + 6 + 3, which is where "top" ends.
    frames(6);
    // The same x as six advances ago, since "top" went on to 120 and came back to 60; alpha and
    // scale tell the two moments apart.
    EXPECT_DOUBLE_EQ(top->x(), 60);  // at its own end
    EXPECT_DOUBLE_EQ(top->alpha(), 0);
    EXPECT_DOUBLE_EQ(top->scaleX(), 2);
    // Long after "top" has ended too: its end raised no second completion, and neither layer is
    // left on the clock.
    frames(60);
    EXPECT_EQ(completions, 1);
    EXPECT_EQ(juggler->size(), 0u);
    clip->destroy();
}

TEST_F(TimelineClipTest, ALoopingClipCompletesOncePerPassOfItsLeader) {
    auto clip = make("fixture", true);
    clip->gotoAndPlay(0);
    // The first pass takes 1 + 3 advances, the length of "under", although "top" would need ten.
    frames(4);
    EXPECT_EQ(completions, 1);
    frames(4);  // the step back to key frame 0, then three frames
    EXPECT_EQ(completions, 2);
    // 40 advances at 4 a pass add 10 completions to the 2 already counted.
    frames(40);
    EXPECT_EQ(completions, 12);
    clip->destroy();
    frames(40);
    EXPECT_EQ(completions, 12);
}

TEST_F(TimelineClipTest, GotoAndStopHoldsEveryLayer) {
    auto clip = make("fixture", true);
    clip->gotoAndPlay(0);
    // Moves both layers one frame past key frame 0, so the zeros checked below come from
    // gotoAndStop and not from a clip that never moved.
    frames(2);
    clip->gotoAndStop(0);
    auto top = clip->content->getChildAt(1);
    EXPECT_DOUBLE_EQ(top->x(), 0);
    EXPECT_DOUBLE_EQ(clip->content->getChildAt(0)->alpha(), 0);
    // Enough for seven passes had the looping clip still been running.
    frames(30);
    EXPECT_DOUBLE_EQ(top->x(), 0);
    EXPECT_EQ(completions, 0);
    EXPECT_EQ(juggler->size(), 0u);
    clip->destroy();
}

TEST_F(TimelineClipTest, PositionIsTheContentsPosition) {
    auto clip = make("fixture");
    clip->setX(12.5);
    clip->setY(-3);
    EXPECT_DOUBLE_EQ(clip->content->x(), 12.5);
    EXPECT_DOUBLE_EQ(clip->y(), -3);
    clip->destroy();
}

TEST_F(TimelineClipTest, DestroyMidPlayStopsEveryImageWithNoLateCompletion) {
    auto layer = platform::display::Sprite::create();
    auto clip = make("fixture");
    layer->addChild(clip->content);
    clip->gotoAndPlay(0);
    frames(3);
    // Own pointer to the image, because destroy() empties the animator list and the position is
    // read again afterwards.
    auto top = clip->imageAnimators()[1]->image();
    const double x = top->x();
    clip->destroy();
    // The second call must be harmless.
    clip->destroy();
    EXPECT_TRUE(clip->isDisposed);
    EXPECT_TRUE(clip->imageAnimators().empty());
    EXPECT_EQ(juggler->size(), 0u);
    // destroy() also takes the content out of the parent the user gave it.
    EXPECT_EQ(layer->numChildren(), 0);
    frames(60);
    EXPECT_DOUBLE_EQ(top->x(), x);
    EXPECT_EQ(completions, 0);
    clip->gotoAndPlay(0);  // late calls do nothing
    frames(20);
    EXPECT_EQ(completions, 0);
}

TEST_F(TimelineClipTest, TheUserMayDestroyTheClipWhenItCompletes) {
    auto clip = make("fixture", true);
    // Captures by reference: a copied pointer stored in the clip's own listener would make the
    // clip keep itself alive.
    clip->onComplete->addListener([&] { clip->destroy(); });
    clip->gotoAndPlay(0);
    // Left alone, this looping clip would complete 25 times in 100 advances.
    frames(100);
    EXPECT_EQ(completions, 1);
    EXPECT_EQ(juggler->size(), 0u);
}

TEST_F(TimelineClipTest, DroppingAClipLeavesNothingOnTheClock) {
    auto clip = make("fixture");
    clip->gotoAndPlay(0);
    frames(2);
    // Drops the only owner without destroy(); the clock has to be empty at once, before another
    // advance.
    clip.reset();
    EXPECT_EQ(juggler->size(), 0u);
    frames(30);
    EXPECT_EQ(completions, 0);
}

TEST_F(TimelineClipTest, AnUnknownTimelineFailsWithItsName) {
    try {
        make("nope");
        FAIL() << "no error";
    } catch (const std::invalid_argument& e) {
        EXPECT_STREQ(e.what(), "TimelineClip: no timeline 'nope'");
    }
    // Only the application's pointer is cleared. The fixture's `data` still holds the store, which
    // the last check reads.
    project::app::Application::instance().data = nullptr;  // no save store yet
    EXPECT_THROW(make("fixture"), std::invalid_argument);
    // The record itself is acceptable, as a later test creates a clip from "allMissing"; the null
    // juggler is what gets refused.
    EXPECT_THROW(TimelineClip::create(nullptr, atlas, *data->animations.back()),
                 std::invalid_argument);
}

TEST_F(TimelineClipTest, ALayerWhoseTextureIsMissingIsLeftOutAndLogged) {
    std::vector<std::string> logged;
    // The sink is global and refers to the local `logged`, so it is removed right after the clip
    // is made. Messages arrive as views and are stored as copies.
    platform::core::Log::setSink(
        [&](platform::core::LogLevel level, std::string_view, std::string_view message) {
            if (level == platform::core::LogLevel::Error)
                logged.emplace_back(message);
        });
    auto clip = make("halfMissing");
    platform::core::Log::setSink(nullptr);
    ASSERT_EQ(clip->imageAnimators().size(), 1u);  // "top" alone, so it leads
    // One message for the layer, not one per key frame, and none for the layer that is left out
    // because it ends empty.
    ASSERT_EQ(logged.size(), 1u);
    EXPECT_NE(logged[0].find("'ghost'"), std::string::npos);
    clip->gotoAndPlay(0);
    // 1 + 6 + 3 advances of "top"; with "under" leading it would have been 4.
    EXPECT_EQ(framesToComplete(), 10);
    frames(30);
    EXPECT_EQ(completions, 1);
    clip->destroy();
}

TEST_F(TimelineClipTest, AClipThatDrawsNothingStillCompletesOnce) {
    struct Case {
        const char* name;
        bool nullAtlas;
    };
    // Two ways to end up without images: regions the atlas does not have, and no atlas at all.
    // Both clips are asked to loop and still complete a single time.
    for (Case c : {Case{"allMissing", false}, Case{"fixture", true}}) {
        SCOPED_TRACE(c.name);
        completions = 0;
        platform::core::Log::setSink([](auto, auto, auto) {});
        auto clip = TimelineClip::create(juggler, c.nullAtlas ? nullptr : atlas, c.name, true);
        platform::core::Log::setSink(nullptr);
        clip->onComplete->addListener([this] { ++completions; });
        EXPECT_TRUE(clip->imageAnimators().empty());
        EXPECT_EQ(clip->content->numChildren(), 0);
        frames(5);
        EXPECT_EQ(completions, 0);  // not before it is played
        clip->gotoAndPlay(0);
        frames(1);
        EXPECT_EQ(completions, 1);
        frames(30);
        EXPECT_EQ(completions, 1);
        clip->gotoAndPlay(0);
        // Destroyed before the next advance, which shows that the end is delivered by the clock
        // and not inside gotoAndPlay.
        clip->destroy();  // a pending end goes with the clip
        frames(5);
        EXPECT_EQ(completions, 1);
    }
}

TEST_F(TimelineClipTest, TheBuiltInEffectsPlayToTheirEndOnTheCommonAtlas) {
    struct Case {
        const char* name;
        double acc;
        const char* texture;
        std::size_t layers;
    };
    for (int factor : {4, 2}) {
        // The records hold screen units of the factor they were parsed at.
        orrinFramework::util::DeviceAdapt::setScaleFactor(factor);
        // Empties the store so that lookups by name find the records parsed at this factor.
        data->animations.clear();
        project::app::AnimationData builtIn(*data);
        auto common = commonAtlas(factor);
        ASSERT_TRUE(common);
        for (Case c : {Case{"hammerStrikeAnimation", 1, "hammerStrike", 1},
                       Case{"bonus_eff", 1.5, "b_el1", 2}}) {
            SCOPED_TRACE(std::string(c.name) + " at " + std::to_string(factor));
            completions = 0;
            auto record = data->getCustomAnimationByName(c.name);
            ASSERT_TRUE(record);
            auto clip = make(c.name, false, c.acc, common);
            ASSERT_EQ(clip->imageAnimators().size(), c.layers);
            auto texture = common->getTexture(c.texture);
            for (const auto& animator : clip->imageAnimators()) {
                auto* image = dynamic_cast<platform::display::Image*>(animator->image().get());
                ASSERT_NE(image, nullptr);
                // Compares widths to tell that the layer shows the named region.
                EXPECT_DOUBLE_EQ(image->texture()->width(), texture->width());
            }
            clip->gotoAndPlay(0);
            // The record's last layer leads, so its key frames set the completion time.
            const auto& leader = record->objectData.back().frameData;
            const int expected = expectedLastFrame(leader, c.acc);
            EXPECT_EQ(framesToComplete(), expected);
            // Once the others have run out too, every layer stands at its last key frame.
            frames(60);
            for (std::size_t i = 0; i < c.layers; ++i) {
                // Animators run from the last layer up: with two layers, animator 0 pairs with
                // objectData[1]. This holds only while every layer of the record is drawn.
                const auto& last = record->objectData[c.layers - 1 - i].frameData.back();
                auto image = clip->imageAnimators()[i]->image();
                EXPECT_NEAR(image->x(), last.x, 1e-9);
                EXPECT_NEAR(image->y(), last.y, 1e-9);
                EXPECT_NEAR(image->alpha(), std::clamp(last.alpha, 0.0, 1.0), 1e-9);
                EXPECT_NEAR(image->skewY(), last.skewY, 1e-9);
            }
            EXPECT_EQ(completions, 1);
            clip->destroy();
        }
    }
}

TEST_F(TimelineClipTest, TheHammerStrikeTakesFiftyThreeFramesAfterItsFirst) {
    auto common = commonAtlas(4);
    ASSERT_TRUE(common);
    auto clip = make("hammerStrikeAnimation", false, 1, common);
    clip->gotoAndPlay(0);
    EXPECT_EQ(framesToComplete(), 54);
    clip->destroy();
    auto glow = make("bonus_eff", false, 1.5, common);
    // Still 1 from the hammer; without the reset the next count would stop at 1.
    completions = 0;
    glow->gotoAndPlay(0);
    // 11 and 48 frames at 1.5 times the speed: 8 and 32 advances after the first.
    EXPECT_EQ(framesToComplete(), 41);
    glow->destroy();
}

}  // namespace
