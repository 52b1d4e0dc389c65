/*
 * Drives a scroll container on a real stage with injected touches and fixed frames, then reads its
 * position, range, state and events. The fixture puts ten rows of 200 by 100 into a list of 200 by
 * 300, so the vertical range is 0 to 700 unless a test changes it. ProbeScroll overrides the range
 * hook and the throw hook to record or alter what passes through, and hands on to the base class.
 * Touches are in stage coordinates and are followed by a frame, so state is read only after the
 * list has had time to react.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

#include "platform/display/Event.h"
#include "platform/display/Quad.h"
#include "platform/display/Stage.h"
#include "platform/display/TouchEvent.h"
#include "platform/ui/ScrollContainer.h"
#include "support/ui/Gestures.h"

using namespace platform::display;
using namespace platform::ui;

namespace {

constexpr double FRAME = 1.0 / 60.0;

// Counts range computations and records throws; can widen the vertical range like a list
// that lets its first row be pulled below a header.
class ProbeScroll : public ScrollContainer {
public:
    // Holds the arguments as the container passed them, before any cap. NaN in h or v means that
    // this axis is not to move.
    struct Throw {
        double h, v, duration;
    };
    int refreshes = 0;
    // Distance by which the minimum is lowered; 20 turns a range starting at 0 into one starting
    // at -20. Setting it does not refresh the range by itself.
    double extraTop = 0;
    double speedMax = 0;  // longest distance of one throw; 0: no cap
    std::vector<Throw> throws;

protected:
    void refreshMinAndMaxScrollPositions() override {
        ++refreshes;
        // The base class has to run first, because it computes the minimum that the next line
        // shifts. In the other order the shift would be overwritten.
        ScrollContainer::refreshMinAndMaxScrollPositions();
        _minVerticalScrollPosition -= extraTop;
    }
    void throwTo(double h, double v, double duration) override {
        // Recorded before the cap, so a test can see what the container asked for.
        throws.push_back({h, v, duration});
        // The cap is relative to the current position: from 0 a throw to 2000 with a cap of 250
        // goes to 250. A NaN target means no movement and is passed on as it is.
        if (speedMax > 0 && !std::isnan(v))
            v = std::clamp(v, verticalScrollPosition() - speedMax,
                           verticalScrollPosition() + speedMax);
        ScrollContainer::throwTo(h, v, duration);
    }
};

class ScrollContainerTest : public ::testing::Test {
protected:
    void SetUp() override {
        stage = Stage::create(400, 800);
        list = std::make_shared<ProbeScroll>();
        list->setSize(200, 300);
        // The list covers x 50 to 250 and y 100 to 400 on the stage. A touch at (150, 150)
        // therefore falls on the first row, which spans y 100 to 200.
        list->setPosition(50, 100);
        stage->addChild(list);
        for (int i = 0; i < 10; ++i) {
            auto row = Quad::create(200, 100);
            row->setY(i * 100.0);
            rows.push_back(row);
            list->content()->addChild(row);
        }
        list->addEventListener(ScrollEvents::SCROLL_START, [this](Event&) { ++starts; });
        list->addEventListener(ScrollEvents::SCROLL_COMPLETE, [this](Event&) { ++completes; });
        list->addEventListener(ScrollEvents::SCROLL, [this](Event&) { ++scrolls; });
    }
    void frames(int n) {
        for (int i = 0; i < n; ++i)
            stage->advanceFrame(FRAME);
    }
    // One frame follows each phase, so a move is handled separately from the touch before it and
    // has a time from which a speed can be worked out.
    void touch(TouchPhase phase, double x, double y) {
        stage->injectTouch(phase, x, y);
        frames(1);
    }
    // A finger that goes down at (x, y) and moves by (dx, dy) per frame for n frames.
    void drag(double x, double y, double dx, double dy, int n) {
        // The finger stays down afterwards. A test that wants a release, and with it a throw or a
        // snap back, sends Ended itself.
        touch(TouchPhase::Began, x, y);
        for (int i = 1; i <= n; ++i)
            touch(TouchPhase::Moved, x + dx * i, y + dy * i);
    }

    std::shared_ptr<Stage> stage;
    std::shared_ptr<ProbeScroll> list;
    std::vector<std::shared_ptr<Quad>> rows;
    int starts = 0, completes = 0, scrolls = 0;
};

}  // namespace

TEST_F(ScrollContainerTest, RangeFollowsContentViewAndOffsets) {
    EXPECT_DOUBLE_EQ(list->minVerticalScrollPosition(), 0);
    EXPECT_DOUBLE_EQ(list->maxVerticalScrollPosition(), 700);  // 1000 of rows, 300 visible
    EXPECT_DOUBLE_EQ(list->maxHorizontalScrollPosition(), 0);
    EXPECT_DOUBLE_EQ(list->actualPageHeight(), 300);
    // The last two arguments are top and bottom. They leave 300 - 40 - 10 = 250 visible, so the
    // maximum grows to 1000 - 250 = 750.
    list->setViewPortOffsets(0, 0, 40, 10);
    EXPECT_DOUBLE_EQ(list->visibleHeight(), 250);
    EXPECT_DOUBLE_EQ(list->maxVerticalScrollPosition(), 750);
    ASSERT_TRUE(list->clipRect().has_value());
    EXPECT_EQ(*list->clipRect(), (Rectangle{0, 40, 200, 250}));
    EXPECT_DOUBLE_EQ(list->content()->y(), 40);  // content starts below the top offset
    list->setPageHeight(100);
    EXPECT_DOUBLE_EQ(list->actualPageHeight(), 100);
    // A page size that was not set reads as NaN; only the actual page size falls back to the
    // visible one, as seen above.
    EXPECT_TRUE(std::isnan(ScrollContainer().pageWidth()));
}

TEST_F(ScrollContainerTest, RangeHookRunsOnSizeContentAndOffsetChangesOnly) {
    // Tracks the expected count. Each ++n below demands exactly one more computation, so both a
    // missed and a doubled refresh fail.
    int n = list->refreshes;
    list->validate();
    EXPECT_EQ(list->refreshes, n) << "nothing changed";
    list->setSize(200, 400);
    EXPECT_EQ(list->refreshes, ++n);
    EXPECT_DOUBLE_EQ(list->maxVerticalScrollPosition(), 600);
    // The new row lands at y 0, over the first one, and does not lengthen the content, but adding
    // it still counts as a change.
    list->content()->addChild(Quad::create(200, 100));
    EXPECT_EQ(list->refreshes, ++n);
    list->content()->getChildAt(-1)->setY(1000);  // moved after it was added
    frames(1);
    EXPECT_EQ(list->refreshes, ++n);
    // The moved row makes the content 1100 long, and the view is now 400. The bottom offset of 50
    // then cuts the view to 350, giving 750.
    EXPECT_DOUBLE_EQ(list->maxVerticalScrollPosition(), 700);
    list->setBottomViewPortOffset(50);
    EXPECT_EQ(list->refreshes, ++n);
    EXPECT_DOUBLE_EQ(list->maxVerticalScrollPosition(), 750);
    rows[0]->setY(-100);  // a row moved: found on the next frame
    frames(1);
    EXPECT_EQ(list->refreshes, ++n);
    EXPECT_DOUBLE_EQ(list->minVerticalScrollPosition(), -100);
    // Measuring each frame must not refresh the range while nothing has moved.
    frames(3);
    EXPECT_EQ(list->refreshes, n);
    // Without the per-frame check a moved row waits for an explicit invalidation.
    list->setMeasureContentEachFrame(false);
    rows[0]->setY(-200);
    frames(2);
    EXPECT_EQ(list->refreshes, n);
    list->invalidateScrollRange();
    frames(1);
    EXPECT_EQ(list->refreshes, ++n);
    EXPECT_DOUBLE_EQ(list->minVerticalScrollPosition(), -200);
}

TEST_F(ScrollContainerTest, ShortContentHasAnEmptyRangeAndAutoPolicyDoesNotScroll) {
    // Keeps the first two rows, 200 of content in a view of 300, so there is nothing to scroll.
    list->content()->removeChildren(2);
    frames(1);
    EXPECT_DOUBLE_EQ(list->maxVerticalScrollPosition(), 0);
    EXPECT_FALSE(list->canScrollVertically());
    drag(150, 250, 0, -20, 5);
    EXPECT_FALSE(list->isDragging());
    EXPECT_DOUBLE_EQ(list->verticalScrollPosition(), 0);
    // Lifts the finger that the drag helper left down.
    touch(TouchPhase::Ended, 150, 150);
    // The policy outranks the range both ways: On allows scrolling although all content fits, and
    // Off forbids it even with a row 2000 long.
    list->setVerticalScrollPolicy(ScrollPolicy::On);
    EXPECT_TRUE(list->canScrollVertically());
    list->setVerticalScrollPolicy(ScrollPolicy::Off);
    list->content()->addChild(Quad::create(200, 2000));
    frames(1);
    EXPECT_FALSE(list->canScrollVertically());
}

TEST_F(ScrollContainerTest, DragMovesContentWithTheFinger) {
    drag(150, 350, 0, -20, 5);  // up by 100; the first 8 units only start the drag
    EXPECT_TRUE(list->isDragging());
    EXPECT_TRUE(list->isScrolling());
    EXPECT_EQ(starts, 1);
    // The first move of 20 crosses the 8 unit threshold and is used up in starting the drag. The
    // other four give 80.
    EXPECT_NEAR(list->verticalScrollPosition(), 100 - 20, 1e-9);
    // Scrolling forward moves the content up, so its y is the negative of the position.
    EXPECT_DOUBLE_EQ(list->content()->y(), -list->verticalScrollPosition());
    EXPECT_GT(scrolls, 0);
}

TEST_F(ScrollContainerTest, DragCancelsTheTapOfAButtonUnderTheFinger) {
    int cancels = 0, ends = 0;
    rows[0]->addEventListener(ScrollEvents::TOUCH_CANCEL, [&](Event&) { ++cancels; });
    rows[0]->addEventListener(Event::TOUCH, [&](Event& e) {
        auto& t = static_cast<TouchEvent&>(e);
        if (t.getTouch(rows[0].get(), TouchPhase::Ended))
            ++ends;
    });
    // A tap: no cancel, the button hears its release.
    touch(TouchPhase::Began, 150, 150);
    touch(TouchPhase::Ended, 150, 151);
    EXPECT_EQ(cancels, 0);
    EXPECT_EQ(ends, 1);
    // A drag: the button hears the cancel as soon as the touch becomes a drag, once.
    touch(TouchPhase::Began, 150, 150);
    // 5 units are still below the 8 that start a drag, so this could yet become a tap. The next
    // move, 20 from the start, decides it.
    touch(TouchPhase::Moved, 150, 145);
    EXPECT_EQ(cancels, 0);
    touch(TouchPhase::Moved, 150, 130);
    EXPECT_EQ(cancels, 1);
    touch(TouchPhase::Moved, 150, 110);
    touch(TouchPhase::Ended, 150, 110);
    EXPECT_EQ(cancels, 1);
}

TEST_F(ScrollContainerTest, SidewaysWiggleOnAVerticalListCancelsNothing) {
    int cancels = 0;
    rows[0]->addEventListener(ScrollEvents::TOUCH_CANCEL, [&](Event&) { ++cancels; });
    // 45 units sideways would be enough for a drag, but the rows are just as wide as the view, so
    // there is no horizontal range and the touch stays with the row.
    support::ui::drag(*stage, 150, 150, 195, 150, 3);
    EXPECT_EQ(cancels, 0);
    EXPECT_DOUBLE_EQ(list->horizontalScrollPosition(), 0);
}

TEST_F(ScrollContainerTest, ThrowGetsNaNForTheLockedAxis) {
    list->content()->addChild(Quad::create(1000, 100));  // wide enough to scroll sideways too
    frames(1);
    ASSERT_TRUE(list->canScrollHorizontally());
    // The content is 1000 wide in a view of 200, so only the policy stops the horizontal axis. The
    // diagonal drag must then throw vertically alone.
    list->setHorizontalScrollPolicy(ScrollPolicy::Off);
    drag(200, 380, -20, -20, 6);
    // Released where the last move ended and without a rest, so the finger still has its speed and
    // a throw follows.
    touch(TouchPhase::Ended, 80, 260);
    ASSERT_EQ(list->throws.size(), 1u);
    const auto& t = list->throws[0];
    EXPECT_TRUE(std::isnan(t.h));
    EXPECT_GT(t.v, list->verticalScrollPosition());  // the content glides on upwards
    EXPECT_GT(t.duration, 0);
    EXPECT_DOUBLE_EQ(list->horizontalScrollPosition(), 0);
    // Converts the duration to frames. The cast rounds down, and two extra frames cover the lost
    // part and the finish.
    frames(static_cast<int>(t.duration * 60) + 2);
    // The throw may aim beyond the range, in which case the list ends at 700.
    EXPECT_NEAR(list->verticalScrollPosition(), std::min(t.v, 700.0), 1e-6);
    EXPECT_FALSE(list->isScrolling());
    EXPECT_EQ(completes, 1);
}

TEST_F(ScrollContainerTest, ElasticEdgePullsBackIntoRange) {
    double pulled = 0;
    // The pull is gone by the time the list has settled, so the lowest position is caught from the
    // scroll events.
    list->addEventListener(ScrollEvents::SCROLL, [&](Event&) {
        pulled = std::min(pulled, list->verticalScrollPosition());
    });
    // Pull down at the top, rest (no throw), let go.
    support::ui::drag(*stage, 150, 150, 150, 250, 5, 10);
    EXPECT_LT(pulled, 0);
    EXPECT_GT(pulled, -50);  // only a third of the finger's way past the edge
    EXPECT_TRUE(list->throws.empty()) << "a resting finger throws nothing";
    EXPECT_TRUE(list->isScrolling());
    // 40 frames are two thirds of a second, enough for the pull back to finish and report
    // completion once.
    frames(40);
    EXPECT_DOUBLE_EQ(list->verticalScrollPosition(), 0);
    EXPECT_FALSE(list->isScrolling());
    EXPECT_EQ(completes, 1);
}

TEST_F(ScrollContainerTest, ThrowPastTheEndOvershootsAndSettlesOnTheEdge) {
    // Only 50 short of the end, so a drag of 180 with a fast release is sure to run past it.
    list->setVerticalScrollPosition(650);
    drag(150, 380, 0, -30, 6);
    touch(TouchPhase::Ended, 150, 200);
    double maxSeen = 0;
    // The overshoot lasts only some frames, so the position is sampled after each one. The limit
    // of 300 frames, 5 s, turns a scroll that does not end into a failure instead of a hang.
    for (int i = 0; i < 300 && list->isScrolling(); ++i) {
        frames(1);
        maxSeen = std::max(maxSeen, list->verticalScrollPosition());
    }
    EXPECT_GT(maxSeen, 700);
    EXPECT_DOUBLE_EQ(list->verticalScrollPosition(), 700);
    EXPECT_FALSE(list->isScrolling());
}

TEST_F(ScrollContainerTest, WithoutElasticEdgesTheContentStopsAtTheEdge) {
    list->setHasElasticEdges(false);
    drag(150, 150, 0, 20, 5);
    // Read with the finger still down: without elastic edges the position does not leave the range
    // even during the pull.
    EXPECT_DOUBLE_EQ(list->verticalScrollPosition(), 0);
}

TEST_F(ScrollContainerTest, SubclassRangeIsWhereTheContentSettles) {
    list->extraTop = 20;
    // The list cannot notice that extraTop changed, so the range is marked stale and then brought
    // up to date at once.
    list->invalidateScrollRange();
    list->validate();
    EXPECT_DOUBLE_EQ(list->minVerticalScrollPosition(), -20);
    drag(150, 150, 0, 30, 5);
    // The finger rests for ten frames, so the release carries no speed and the list just goes back
    // to its edge, here -20 instead of 0.
    frames(10);
    touch(TouchPhase::Ended, 150, 300);
    frames(40);
    EXPECT_DOUBLE_EQ(list->verticalScrollPosition(), -20);
}

TEST_F(ScrollContainerTest, ScrollToPositionAnimatesThroughThrowTo) {
    // NaN leaves the horizontal axis where it is. The call goes through the same hook as a
    // finger's throw, so an override of throwTo governs both.
    list->scrollToPosition(std::nan(""), 200, 0.5);
    ASSERT_EQ(list->throws.size(), 1u);
    EXPECT_TRUE(std::isnan(list->throws[0].h));
    EXPECT_EQ(starts, 1);
    // 15 frames are half of the 0.5 s, so the list must be on its way; 35 frames are past the end.
    frames(15);
    EXPECT_GT(list->verticalScrollPosition(), 0);
    EXPECT_LT(list->verticalScrollPosition(), 200);
    frames(20);
    EXPECT_DOUBLE_EQ(list->verticalScrollPosition(), 200);
    EXPECT_EQ(completes, 1);
    // With zero duration the position is set in the call itself, without waiting for a frame.
    list->scrollToPosition(std::nan(""), 50, 0);
    EXPECT_DOUBLE_EQ(list->verticalScrollPosition(), 50);
}

TEST_F(ScrollContainerTest, TouchOnAMovingListCatchesItWithoutTapping) {
    int cancels = 0, touches = 0;
    for (auto& r : rows) {
        r->addEventListener(ScrollEvents::TOUCH_CANCEL, [&](Event&) { ++cancels; });
        r->addEventListener(Event::TOUCH, [&](Event&) { ++touches; });
    }
    list->scrollToPosition(std::nan(""), 600, 2.0);
    // A sixth of a second into a two second scroll, so the list is surely still moving when it is
    // touched.
    frames(10);
    double caught = list->verticalScrollPosition();
    touch(TouchPhase::Began, 150, 200);
    frames(10);
    // The touch stops the scroll on the spot, and ten more frames do not move it. The rows hear
    // neither a touch nor a cancel, since they were not given this touch at all.
    EXPECT_DOUBLE_EQ(list->verticalScrollPosition(), caught);
    touch(TouchPhase::Ended, 150, 200);
    EXPECT_EQ(touches, 0);
    EXPECT_EQ(cancels, 0);
    EXPECT_FALSE(list->isScrolling());
}

TEST_F(ScrollContainerTest, EmptyPartOfTheViewCanBeDragged) {
    list->content()->removeChildren(4);  // 400 of rows in a 300 view: the range is 100
    frames(1);
    list->setSize(200, 300);
    list->content()->getChildAt(0)->setX(150);  // leaves the left of the view empty
    frames(1);
    // The point is (10, 50) inside the list, where only the first row could be, and that row now
    // starts at x 150. The list itself has to answer the hit, or a drag could not begin on empty
    // ground.
    EXPECT_EQ(stage->hitTest({60, 150}), list.get());
    EXPECT_EQ(stage->hitTest({60, 50}), stage.get());  // above the view
    drag(60, 350, 0, -20, 4);
    EXPECT_TRUE(list->isDragging());
}

TEST_F(ScrollContainerTest, BoundsCoverTheViewNotTheContent) {
    Rectangle b = list->getBounds(stage.get());
    // The content is 1000 long, but bounds and size are those of the view, in the coordinates of
    // the space asked for.
    EXPECT_EQ(b, (Rectangle{50, 100, 200, 300}));
    EXPECT_DOUBLE_EQ(list->width(), 200);
    EXPECT_DOUBLE_EQ(list->height(), 300);
}

TEST_F(ScrollContainerTest, LeavingTheStageMidDragEndsTheDrag) {
    drag(150, 350, 0, -20, 5);
    ASSERT_TRUE(list->isDragging());
    // The finger is still down and no Ended follows, so removal itself has to clear the dragging
    // and scrolling states.
    list->removeFromParent();
    EXPECT_FALSE(list->isDragging());
    EXPECT_FALSE(list->isScrolling());
}

TEST_F(ScrollContainerTest, ReplacedThrowDecidesWhereTheContentGoes) {
    list->speedMax = 250;
    list->scrollToPosition(std::nan(""), 2000, 0.5);
    // 40 frames outlast the 0.5 s scroll, so the position read is the final one: 250, where the
    // override sent it, not the end of the range.
    frames(40);
    EXPECT_DOUBLE_EQ(list->verticalScrollPosition(), 250);
    list->scrollToPosition(std::nan(""), -900, 0.5);
    frames(40);
    EXPECT_DOUBLE_EQ(list->verticalScrollPosition(), 0);  // 250 back, the rest was cut
}
