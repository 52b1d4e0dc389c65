// Movie playback: frames, loops, stop frames, labels, completion, tweening, tints, nesting and
// leaving the clock with the stage.
#include <gtest/gtest.h>

#include <cmath>

#include "platform/display/ColorOffsetStyle.h"
#include "platform/display/Image.h"
#include "platform/display/Stage.h"
#include "platform/tween/Juggler.h"
#include "zentrope/LibraryFixture.h"
#include "zentrope/display/Layer.h"
#include "zentrope/display/Movie.h"
#include "zentrope/mold/ZentropeError.h"

using namespace zentrope::display;
using namespace zentrope_test;
using zentrope::mold::ZentropeError;

namespace {

// Plays small movies tick by tick and compares the frames, labels and displays that result. At 4
// frames per second a tick of 0.25 s is exactly one frame, a number that doubles hold without
// rounding. advanceTime moves the play time, which settles the frame; labels are raised for the
// frames passed on the way, and the complete event when a play reaches its stop frame. goTo jumps
// straight to a frame and raises the labels there. Layers show, hide and tween the displays of
// their key frames to suit the frame.
constexpr const char* FIRST = Movie::FIRST_FRAME;
constexpr const char* LAST = Movie::LAST_FRAME;

// A movie of 8 frames at 4 frames per second (2 s a cycle), only the built-in labels.
struct Eight {
    // Has to stand before movie, whose initialiser uses it: members are set up in the order of
    // their declaration.
    std::shared_ptr<LibraryZentrope> lib = build(
        document({zentrope_test::movie("m8", {layer("l", {keyframe(0, 8, {{"ref", "a"}})})})}, 4));
    std::shared_ptr<Movie> movie = lib->createMovie("m8");
    std::vector<std::string> labels;
    int completes = 0;

    // The listeners hold this, so an Eight has to stay where it was built; the tests keep it as a
    // local and do not copy it.
    Eight() {
        movie->labelPassed()->addListener(
            [this](const orrinFramework::util::EventSender::Sender&,
                   const orrinFramework::util::EventSender::Argument& a) {
                // Works only while the event passes a std::string; another type would throw
                // std::bad_any_cast.
                labels.push_back(std::any_cast<std::string>(a));
            });
        movie->completeEvent()->addListener([this] { ++completes; });
    }
    // Returns the frame after each tick, so the frame the movie starts on is not in the list.
    std::vector<int> tick(int n, double dt = 0.25) {
        std::vector<int> frames;
        for (int i = 0; i < n; ++i) {
            movie->advanceTime(dt);
            frames.push_back(movie->frame());
        }
        return frames;
    }
};

// Takes ZentropeError alone; an exception of another type leaves the test and fails it.
template <class F>
std::string errorOf(F f) {
    try {
        f();
    } catch (const ZentropeError& e) {
        return e.what();
    }
    return "(no error)";
}

}  // namespace

TEST(Movie, LoopsFromConstructionWithoutCompleting) {
    Eight t;
    EXPECT_EQ(t.movie->frame(), 0);
    EXPECT_TRUE(t.movie->isPlaying());
    EXPECT_EQ(t.movie->name(), "m8");
    EXPECT_EQ(t.tick(10), (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 0, 1, 2}));
    // The seventh tick reaches frame 7 and the eighth wraps to 0, hence LAST before FIRST. The
    // start on frame 0 is not in the list, as the movie stood there before the listener was added.
    EXPECT_EQ(t.labels, (std::vector<std::string>{LAST, FIRST}));
    EXPECT_EQ(t.completes, 0);
}

TEST(Movie, PlayOnceStopsOnTheLastFrameAndCompletes) {
    Eight t;
    t.movie->playOnce();
    EXPECT_EQ(t.tick(7), (std::vector<int>{1, 2, 3, 4, 5, 6, 7}));
    EXPECT_EQ(t.labels, std::vector<std::string>{LAST});
    EXPECT_EQ(t.completes, 1);
    EXPECT_FALSE(t.movie->isPlaying());
    // The end is reported once, on arrival; further ticks neither move the movie nor report again.
    EXPECT_EQ(t.tick(3), (std::vector<int>{7, 7, 7}));
    EXPECT_EQ(t.completes, 1);
}

TEST(Movie, PlayToThroughTheWrap) {
    Eight t;
    t.tick(6);
    t.labels.clear();
    // Frame 2 lies behind frame 6, so the play runs on over the end: 7, 0, 1, 2. Passing the last
    // frame does not complete it; reaching the stop frame does.
    t.movie->playTo(2);
    EXPECT_EQ(t.tick(3), (std::vector<int>{7, 0, 1}));
    EXPECT_EQ(t.completes, 0);
    EXPECT_EQ(t.tick(1), std::vector<int>{2});
    EXPECT_EQ(t.completes, 1);
    EXPECT_EQ(t.tick(2), (std::vector<int>{2, 2}));
}

TEST(Movie, LongTicksPassEveryLabelOnTheWay) {
    Eight t;
    t.tick(6);  // frame 6, play time 1.5 s
    t.labels.clear();
    // 1.5 + 0.5 s is a full cycle of 2 s, so the movie passes frame 7 and lands on frame 0.
    t.tick(1, 0.5);
    EXPECT_EQ(t.movie->frame(), 0);
    EXPECT_EQ(t.labels, (std::vector<std::string>{LAST, FIRST}));

    Eight u;
    u.tick(2);  // frame 2, play time 0.5 s
    u.labels.clear();
    // 0.5 + 3.0 = 3.5 s; less one cycle of 2 s that leaves 1.5 s, which is frame 6.
    u.tick(1, 3.0);
    EXPECT_EQ(u.movie->frame(), 6);
    // Twelve frames: 3 to 7, then 0 to 6.
    EXPECT_EQ(u.labels, (std::vector<std::string>{LAST, FIRST}));
}

TEST(Movie, PlayToTheCurrentFrameStopsAtOnceSilently) {
    Eight t;
    t.tick(3);
    t.labels.clear();
    // The movie already stands on the stop frame, so it stops within this call, before a tick, and
    // raises neither a label nor the complete event.
    t.movie->playTo(3);
    EXPECT_FALSE(t.movie->isPlaying());
    t.tick(2);
    EXPECT_EQ(t.movie->frame(), 3);
    EXPECT_EQ(t.completes, 0);
    EXPECT_TRUE(t.labels.empty());

    // In a movie of one frame the first frame is also the last, so playOnce meets the same case,
    // and code waiting for its complete event is not called.
    auto lib = build(document({movie("one", {layer("l", {keyframe(0, 1, {{"ref", "a"}})})})}));
    auto one = lib->createMovie("one");
    int completes = 0;
    one->completeEvent()->addListener([&] { ++completes; });
    one->playOnce();
    one->advanceTime(1);
    EXPECT_FALSE(one->isPlaying());
    EXPECT_EQ(completes, 0);
}

TEST(Movie, StopPlayAndGoTo) {
    Eight t;
    t.tick(1, 0.3);  // frame 1, 0.05 s into it
    t.movie->stop();
    t.tick(4);
    EXPECT_EQ(t.movie->frame(), 1);
    // The play time is kept over the stop: 0.3 + 0.2 = 0.5 s gives frame 2, whereas a start from
    // the beginning of frame 1 would get no further than 0.45 s.
    t.movie->play();
    t.tick(1, 0.2);  // 0.5 s: frame 2
    EXPECT_EQ(t.movie->frame(), 2);
    // Like its siblings, stop() hands the movie back for chaining.
    EXPECT_EQ(&t.movie->stop(), t.movie.get());
    t.labels.clear();
    // A jump to the last frame raises its label but does not end a play, so completes is still 0
    // below.
    t.movie->goTo(7);
    EXPECT_EQ(t.movie->frame(), 7);
    EXPECT_EQ(t.labels, std::vector<std::string>{LAST});
    EXPECT_FALSE(t.movie->isPlaying());
    t.movie->goTo(FIRST);
    EXPECT_EQ(t.movie->frame(), 0);
    EXPECT_EQ(t.completes, 0);
}

TEST(Movie, AZeroTickIsAJumpToTheCurrentFrame) {
    Eight t;
    t.tick(7, 0.3);  // 2.1 s: frame 0 again, 0.1 s into it
    t.labels.clear();
    // Zero does not mean that nothing happens: the 0.1 s already spent in frame 0 is dropped and
    // the frame's label is raised again.
    t.movie->advanceTime(0);
    EXPECT_EQ(t.movie->frame(), 0);
    EXPECT_DOUBLE_EQ(t.movie->playTime(), 0);
    EXPECT_EQ(t.labels, std::vector<std::string>{FIRST});
}

TEST(Movie, GoToFromALabelListenerCutsThePassShort) {
    auto lib = build(document(
        {movie("m8", {layer("l", {keyframe(0, 7, {{"ref", "a"}}),
                                  keyframe(7, 1, {{"ref", "a"}, {"label", "after"}})}),
                      layer("k", {keyframe(0, 3), keyframe(3, 5, {{"label", "three"}})})})},
        4));
    auto movie = lib->createMovie("m8");
    std::vector<std::string> labels;
    movie->labelPassed()->addListener([&](const orrinFramework::util::EventSender::Sender&,
                                          const orrinFramework::util::EventSender::Argument& a) {
        auto label = std::any_cast<std::string>(a);
        // Stored before the jump, because goTo calls this listener again for "three" while LAST is
        // still being handled.
        labels.push_back(label);
        if (label == LAST)
            movie->goTo(3);
    });
    // The seventh tick reaches frame 7. The jump made inside it stands: the tick does not put its
    // own frame back afterwards.
    for (int i = 0; i < 7; ++i)
        movie->advanceTime(0.25);
    EXPECT_EQ(movie->frame(), 3);
    // "after" stands behind the built-in label of frame 7 and is never raised.
    EXPECT_EQ(labels, (std::vector<std::string>{"three", LAST, "three"}));
    EXPECT_DOUBLE_EQ(movie->playTime(), 0.75);
}

TEST(Movie, AStopFromALabelListenerEndsThePlayAtThisTick) {
    Eight t;
    int seen = 0;
    t.movie->labelPassed()->addListener([&] {
        ++seen;
        // Called inside a tick, stop() ends the play as a stop frame would, and the complete event
        // follows. Between ticks, as in StopPlayAndGoTo, it raises none.
        t.movie->stop();
    });
    t.tick(7);
    EXPECT_EQ(t.movie->frame(), 7);
    EXPECT_EQ(t.completes, 1);
    EXPECT_EQ(seen, 1);
}

TEST(Movie, FaultsAndMisuse) {
    Eight t;
    EXPECT_EQ(errorOf([&] { t.movie->advanceTime(-0.25); }), "Invalid time [dt=-0.25]");
    // The valid range ends at the frame count less one. A refused jump leaves the movie where it
    // was.
    EXPECT_EQ(errorOf([&] { t.movie->goTo(8); }), "Invalid frame [frame=8 validRange=0-7]");
    EXPECT_EQ(errorOf([&] { t.movie->goTo(-1); }), "Invalid frame [frame=-1 validRange=0-7]");
    EXPECT_EQ(errorOf([&] { t.movie->goTo("nowhere"); }), "No such label 'nowhere'");
    EXPECT_EQ(errorOf([&] { t.movie->goTo(2.5); }),
              "Movie position must be an int frame or String label");
    EXPECT_EQ(t.movie->frame(), 0);
    // A position given as a double is accepted when it is whole; 2.5 above is not.
    t.movie->goTo(3.0);
    EXPECT_EQ(t.movie->frame(), 3);
    // A stop frame outside the movie fails in the tick that reaches it, without completing.
    t.movie->playTo(12);
    // From frame 3 a tick of 3 s covers twelve frames, enough for the nine up to 12. playTo itself
    // took the number without complaint.
    EXPECT_EQ(errorOf([&] { t.movie->advanceTime(3.0); }),
              "Invalid frame [frame=12 validRange=0-7]");
    EXPECT_FALSE(t.movie->isPlaying());
    EXPECT_EQ(t.completes, 0);

    // In the first movie a layer has no key frames, and the error names it. The second has no
    // layers, so its frame count is 0 and the range runs from 0 to -1.
    auto lib = build(document({movie("empty", {layer("l", {})}), movie("none", {})}));
    EXPECT_EQ(errorOf([&] { lib->createMovie("empty"); }),
              "Orrin: no keyframes at empty movie at layer l");
    EXPECT_EQ(errorOf([&] { lib->createMovie("none"); }),
              "Invalid frame [frame=0 validRange=0--1]");
}

TEST(Movie, WithoutItsCompleteEventItStopsQuietly) {
    Eight t;
    t.movie->removeCompleteEvent();
    EXPECT_EQ(t.movie->completeEvent(), nullptr);
    t.movie->playOnce();
    // Seven ticks reach the last frame, where there is now no event to raise; the eighth comes
    // after the stop.
    EXPECT_NO_THROW(t.tick(8));
    EXPECT_EQ(t.movie->frame(), 7);
    EXPECT_FALSE(t.movie->isPlaying());
}

TEST(Movie, TweensBetweenKeyframesWithTheirEase) {
    struct Case {
        double ease;
        int frame;
        double x;
    };
    // Frame 2 is halfway to the key frame at 4, so t = 0.5. Ease 1 gives t squared, 0.25; ease -1
    // gives 1 - (1 - t) squared, 0.75; ease 0.5 lies midway between linear and ease 1, 0.375. At
    // frames 4 and 6 the second key frame holds, having none after it.
    for (auto c : {Case{0, 2, 50}, Case{1, 2, 25}, Case{-1, 2, 75}, Case{0.5, 2, 37.5},
                   Case{0, 0, 0}, Case{0, 4, 100}, Case{0, 6, 100}}) {
        auto lib = build(document({movie(
            "m",
            {layer("l",
                   {keyframe(0, 4, {{"ref", "a"}, {"ease", c.ease}, {"alpha", 0}}),
                    keyframe(
                        4, 4,
                        {{"ref", "a"}, {"loc", {100, 8}}, {"alpha", 1}, {"pivot", {3, 4}}})})})}));
        auto m = lib->createMovie("m");
        m->goTo(c.frame);
        auto* d = m->layers()[0]->currentDisplay();
        EXPECT_DOUBLE_EQ(d->x(), c.x) << c.ease << " @" << c.frame;
        // y and alpha follow the same eased fraction as x: at x 50, y is 4 and alpha is 0.5.
        EXPECT_DOUBLE_EQ(d->y(), c.x * 8 / 100) << c.ease << " @" << c.frame;
        EXPECT_DOUBLE_EQ(d->alpha(), c.x / 100) << c.ease << " @" << c.frame;
        // The pivot is not tweened; it jumps when the second key frame begins.
        EXPECT_DOUBLE_EQ(d->pivotX(), c.frame >= 4 ? 3 : 0);
    }
}

TEST(Movie, UntweenedKeyframesHoldTheirValues) {
    auto lib = build(document({movie(
        "m",
        {layer("l", {keyframe(0, 4, {{"ref", "a"}, {"tweened", false}}),
                     keyframe(4, 1, {{"ref", "a"}, {"loc", {100, 0}}, {"skew", {1, 1}}})})})}));
    auto m = lib->createMovie("m");
    // A linear tween would put x at 75 here; without one, x waits for the next key frame.
    m->goTo(3);
    EXPECT_DOUBLE_EQ(m->layers()[0]->currentDisplay()->x(), 0);
    m->goTo(4);
    EXPECT_DOUBLE_EQ(m->layers()[0]->currentDisplay()->x(), 100);
    EXPECT_DOUBLE_EQ(m->layers()[0]->currentDisplay()->skewX(), 1);
}

TEST(Movie, SwitchesSymbolsAndNamesTheCurrentDisplay) {
    auto lib = build(document(
        {movie("m", {layer("face", {keyframe(0, 2, {{"ref", "a"}}), keyframe(2, 2, {{"ref", "a"}}),
                                    keyframe(4, 2), keyframe(6, 2, {{"ref", "b"}})})})}));
    auto m = lib->createMovie("m");
    // a (shared by its run of two key frames), an empty sprite, b.
    ASSERT_EQ(m->numChildren(), 3);
    // The display in view bears the layer's name, so the name moves on when the symbol switches;
    // b, still waiting, has its symbol's name.
    EXPECT_EQ(m->getChildAt(0)->name(), "face");
    EXPECT_EQ(m->getChildAt(2)->name(), "b");
    EXPECT_FALSE(m->getChildAt(2)->visible());
    m->goTo(6);
    // Once switched away from, the image has an empty name and does not go back to "a".
    EXPECT_EQ(m->getChildAt(0)->name(), "");
    EXPECT_FALSE(m->getChildAt(0)->visible());
    EXPECT_EQ(m->getChildAt(2)->name(), "face");
    EXPECT_TRUE(m->getChildAt(2)->visible());
    m->goTo(0);
    EXPECT_TRUE(m->getChildAt(0)->visible());
    EXPECT_FALSE(m->getChildAt(2)->visible());
}

TEST(Movie, AShortLayerHidesItsDisplayUntilTheLoop) {
    auto lib = build(document({movie("m", {layer("long", {keyframe(0, 4, {{"ref", "a"}})}),
                                           layer("short", {keyframe(0, 2, {{"ref", "b"}})})})},
                              4));
    auto m = lib->createMovie("m");
    auto* shortOne = m->getChildAt(1).get();
    std::vector<bool> shown;
    for (int i = 0; i < 5; ++i) {
        // Taken before the tick, so the list stands for frames 0, 1, 2, 3 and 0 again. The longer
        // layer sets the movie's length of four frames.
        shown.push_back(shortOne->visible());
        m->advanceTime(0.25);
    }
    EXPECT_EQ(shown, (std::vector<bool>{true, true, false, false, true}));
}

TEST(Movie, TintsImagesOnceFromTheirKeyframe) {
    auto lib = build(document({movie(
        "m",
        {layer("mul", {keyframe(0, 1,
                                {{"ref", "a"},
                                 {"redMultipler", 0.5},
                                 {"blueMultipler", 2},
                                 {"redOffset", 0.25}})}),
         layer("hash", {keyframe(0, 1, {{"ref", "b"}, {"tintColor", "#2F6FD0"}})}),
         layer("plain",
               {keyframe(0, 1,
                         {{"ref", "c"}, {"tintColor", "0xFFFFFF"}, {"greenOffset", 0.5}})})})}));
    auto m = lib->createMovie("m");
    auto* mul = dynamic_cast<platform::display::Image*>(m->getChildAt(0).get());
    auto* hash = dynamic_cast<platform::display::Image*>(m->getChildAt(1).get());
    auto* plain = dynamic_cast<platform::display::Image*>(m->getChildAt(2).get());
    ASSERT_TRUE(mul && hash && plain);
    // Half of 255 is 127.5, cut to 0x7F; blue at 2 is held at 0xFF, and green without a multiplier
    // stays full.
    EXPECT_EQ(mul->color(), 0x7FFFFFu);
    auto* offsets = dynamic_cast<platform::display::ColorOffsetStyle*>(mul->style().get());
    ASSERT_NE(offsets, nullptr);
    EXPECT_DOUBLE_EQ(offsets->redOffset(), 0.25);
    EXPECT_EQ(hash->color(), 0x2F6FD0u);
    EXPECT_EQ(plain->color(), 0xFFFFFFu);
    // This key frame has a tintColor, and its greenOffset of 0.5 brings no offset style; mul,
    // which has no tintColor, got one.
    EXPECT_EQ(dynamic_cast<platform::display::ColorOffsetStyle*>(plain->style().get()), nullptr);
}

TEST(Movie, NestedMoviesRestartWhenTheirLayerSwitchesToThem) {
    auto lib = build(
        document({movie("inner", {layer("l", {keyframe(0, 4, {{"ref", "a"}})})}),
                  movie("outer", {layer("n", {keyframe(0, 2), keyframe(2, 6, {{"ref", "inner"}})}),
                                  layer("steady", {keyframe(0, 8, {{"ref", "inner"}})})})},
                 4));
    auto outer = lib->createMovie("outer");
    // Child 0 is the empty sprite of the first key frame, so the inner movie of layer n is at 1
    // and that of steady at 2.
    auto switched = std::dynamic_pointer_cast<Movie>(outer->getChildAt(1));
    auto steady = std::dynamic_pointer_cast<Movie>(outer->getChildAt(2));
    ASSERT_TRUE(switched && steady);
    std::vector<int> s, k;
    for (int i = 0; i < 12; ++i) {
        outer->advanceTime(0.25);
        s.push_back(switched->frame());
        k.push_back(steady->frame());
    }
    // The switch tick (to frame 2) restarts it and sits out; it runs its own loop while shown,
    // rests while its layer shows the empty key frame, and restarts when switched to again.
    EXPECT_EQ(s, (std::vector<int>{0, 0, 1, 2, 3, 0, 1, 1, 1, 0, 1, 2}));
    // The steady layer has one key frame and never switches, so its movie loops over its four
    // frames from the first tick on.
    EXPECT_EQ(k, (std::vector<int>{1, 2, 3, 0, 1, 2, 3, 0, 1, 2, 3, 0}));
}

TEST(Movie, StoppedMoviesHoldTheirChildrenPlayingChildrenOnlyDoesNot) {
    auto lib = build(document({movie("inner", {layer("l", {keyframe(0, 4, {{"ref", "a"}})})}),
                               movie("outer", {layer("n", {keyframe(0, 4, {{"ref", "inner"}})})})},
                              4));
    auto outer = lib->createMovie("outer");
    auto inner = std::dynamic_pointer_cast<Movie>(outer->getChildAt(0));
    // A stopped movie does not pass its ticks on to the movies inside it.
    outer->stop();
    outer->advanceTime(0.25);
    EXPECT_EQ(inner->frame(), 0);
    // From here on ticks go through to the children while the movie itself stays on frame 0.
    outer->playChildrenOnly();
    outer->advanceTime(0.25);
    outer->advanceTime(0.25);
    EXPECT_EQ(outer->frame(), 0);
    EXPECT_EQ(inner->frame(), 2);
}

TEST(Movie, LeavesItsClockWhenRemovedFromTheStage) {
    Eight t;
    auto stage = platform::display::Stage::create(100, 100);
    auto clock = std::make_shared<platform::tween::Juggler>();
    stage->addChild(t.movie);
    clock->add(t.movie);
    clock->advanceTime(0.25);
    EXPECT_EQ(t.movie->frame(), 1);
    // Leaving the stage takes the movie out of the juggler too, so the clock's next tick no longer
    // reaches it.
    t.movie->removeFromParent();
    EXPECT_FALSE(clock->contains(t.movie.get()));
    clock->advanceTime(0.25);
    EXPECT_EQ(t.movie->frame(), 1);
    stage->addChild(t.movie);
    // Added to the clock again by hand; the movie goes on from frame 1, where it was left.
    clock->add(t.movie);
    clock->advanceTime(0.25);
    EXPECT_EQ(t.movie->frame(), 2);
}

TEST(Movie, BoundsCoverTheSymbolsShown) {
    auto lib =
        build(document({movie("m", {layer("a", {keyframe(0, 1, {{"ref", "a"}, {"loc", {5, 5}}})}),
                                    layer("e", {keyframe(0, 1)})}),
                        movie("blank", {layer("e", {keyframe(0, 1)})})}));
    auto m = lib->createMovie("m");
    auto b = m->getBounds(m.get());
    // The empty sprite of layer e does not count: a point at 0, 0 would make the bounds start at 0
    // and be 15 wide.
    EXPECT_DOUBLE_EQ(b.x, 5);
    EXPECT_DOUBLE_EQ(b.width, 10);
    auto blank = lib->createMovie("blank");
    blank->setPosition(7, 9);
    auto parent = platform::display::Sprite::create();
    parent->addChild(blank);
    // With nothing to show, the bounds shrink to the movie's own position in the parent's space.
    auto z = blank->getBounds(parent.get());
    EXPECT_DOUBLE_EQ(z.x, 7);
    EXPECT_DOUBLE_EQ(z.y, 9);
    EXPECT_DOUBLE_EQ(z.width, 0);
}

TEST(Movie, TouchableReachesEveryDisplay) {
    auto lib = build(document({movie(
        "m", {layer("l", {keyframe(0, 1, {{"ref", "a"}}), keyframe(1, 1, {{"ref", "b"}})})})}));
    auto m = lib->createMovie("m");
    m->setTouchable(false);
    EXPECT_FALSE(m->touchable());
    EXPECT_FALSE(m->getChildAt(0)->touchable());
    // b belongs to the second key frame and is not the current display, yet the setting reaches it
    // as well.
    EXPECT_FALSE(m->getChildAt(1)->touchable());
}

TEST(Movie, DisposeDropsListenersAndChildren) {
    Eight t;
    // Taken before dispose(), since the movie drops its pointer and the event could not be asked
    // afterwards.
    auto labels = t.movie->labelPassed();
    t.movie->dispose();
    EXPECT_EQ(t.movie->labelPassed(), nullptr);
    EXPECT_EQ(t.movie->completeEvent(), nullptr);
    EXPECT_TRUE(labels->isDestroyed());
    EXPECT_EQ(t.movie->numChildren(), 0);
    EXPECT_TRUE(t.movie->isDisposed());
}
