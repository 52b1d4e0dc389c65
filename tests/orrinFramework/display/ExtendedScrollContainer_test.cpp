/*
 * Checks the scroll limits and the throw cap that ExtendedScrollContainer adds to a scroll
 * container. Offsets widen the range at either end but are plain fields, so they take effect only
 * when the range is computed again; fill and recompute validate for that reason. speedMax limits
 * how far a single throw may travel on each axis. Motion is advanced by stepping frames on the
 * stage, and gestures are given in stage coordinates.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>

#include "orrinFramework/display/ExtendedScrollContainer.h"
#include "platform/display/Quad.h"
#include "platform/display/Stage.h"
#include "support/ui/Gestures.h"

using orrinFramework::display::ExtendedScrollContainer;
using platform::display::Quad;
using platform::display::Stage;

namespace {

constexpr double NaN = std::numeric_limits<double>::quiet_NaN();

class ExtendedScrollContainerTest : public ::testing::Test {
protected:
    void SetUp() override {
        stage = Stage::create(400, 800);
        // The view covers x 50 to 250 and y 100 to 400 on the stage; the drags below have to start
        // inside it.
        list = ExtendedScrollContainer::create(200, 300);
        list->setPosition(50, 100);
        stage->addChild(list);
    }
    // A column of `rows` rows of 100, `width` wide.
    void fill(int rows, double width = 200) {
        for (int i = 0; i < rows; ++i) {
            auto row = Quad::create(width, 100);
            row->setY(i * 100.0);
            list->content()->addChild(row);
        }
        list->validate();
    }
    // Setting an offset does not mark the range as outdated, so it is invalidated by hand before
    // validating.
    void recompute() {
        list->invalidateScrollRange();
        list->validate();
    }
    void frames(int n) { support::ui::frames(*stage, n); }

    std::shared_ptr<Stage> stage;
    std::shared_ptr<ExtendedScrollContainer> list;
};

}  // namespace

// --- scroll range --------------------------------------------------------------------------

struct RangeCase {
    const char* name;
    int rows;
    double width;
    double minX, maxX, minY, maxY;  // the offsets
    // Expected limits: the minimum is the negated min offset, and the maximum is content size
    // minus view size plus the max offset. For bothEnds that gives -20 and 1000 - 300 + 80 = 780.
    double expMinH, expMaxH, expMinV, expMaxV;
};

class ExtendedScrollRangeTest : public ExtendedScrollContainerTest,
                                public ::testing::WithParamInterface<RangeCase> {};

TEST_P(ExtendedScrollRangeTest, LimitsAreTheContentRangeWidenedByTheOffsets) {
    const RangeCase& c = GetParam();
    fill(c.rows, c.width);
    list->minScrollPositionOffsetX = c.minX;
    list->maxScrollPositionOffsetX = c.maxX;
    list->minScrollPositionOffsetY = c.minY;
    list->maxScrollPositionOffsetY = c.maxY;
    recompute();
    EXPECT_DOUBLE_EQ(list->minHorizontalScrollPosition(), c.expMinH);
    EXPECT_DOUBLE_EQ(list->maxHorizontalScrollPosition(), c.expMaxH);
    EXPECT_DOUBLE_EQ(list->minVerticalScrollPosition(), c.expMinV);
    EXPECT_DOUBLE_EQ(list->maxVerticalScrollPosition(), c.expMaxV);
}

// The view is 200 x 300; rows are 100 high.
INSTANTIATE_TEST_SUITE_P(
    Table, ExtendedScrollRangeTest,
    ::testing::Values(
        RangeCase{"noOffsets", 10, 200, 0, 0, 0, 0, 0, 0, 0, 700},
        RangeCase{"firstRowBelowHeader", 10, 200, 0, 0, 20, 0, 0, 0, -20, 700},
        RangeCase{"lastRowAboveFooter", 10, 200, 0, 0, 0, 80, 0, 0, 0, 780},
        RangeCase{"bothEnds", 10, 200, 0, 0, 20, 80, 0, 0, -20, 780},
        RangeCase{"horizontal", 2, 1000, 30, 40, 0, 0, -30, 840, 0, 0},
        // Shorter than the view: the view port is as tall as the view, so the list scrolls
        // down by its extra range (the competition list fills missing rows this way).
        RangeCase{"shortListSmallOffset", 2, 200, 0, 0, 0, 100, 0, 0, 0, 100},
        RangeCase{"shortListLargeOffset", 2, 200, 0, 0, 0, 250, 0, 0, 0, 250},
        RangeCase{"shortListNoOffset", 2, 200, 0, 0, 0, 0, 0, 0, 0, 0},
        RangeCase{"shortListWithMinOffset", 2, 200, 0, 0, 50, 0, 0, 0, -50, 0},
        // Nothing in the container: all four limits are 0 whatever the offsets.
        RangeCase{"noContent", 0, 200, 30, 40, 20, 80, 0, 0, 0, 0}),
    [](const ::testing::TestParamInfo<RangeCase>& info) { return std::string(info.param.name); });

// The view port offsets take 40 + 10 from the 300 high view, leaving a page of 250, so the maximum
// is 1000 - 250 + 50 = 800.
TEST_F(ExtendedScrollContainerTest, ViewportOffsetsShrinkTheVisibleSizeBeforeTheExtraRange) {
    fill(10);
    list->maxScrollPositionOffsetY = 50;
    list->setViewPortOffsets(0, 0, 40, 10);  // computes the range
    EXPECT_DOUBLE_EQ(list->maxVerticalScrollPosition(), 1000 - 250 + 50);
    EXPECT_DOUBLE_EQ(list->actualPageHeight(), 250);
    // A page height set explicitly wins over the one derived from the view.
    list->setPageHeight(100);
    EXPECT_DOUBLE_EQ(list->actualPageHeight(), 100);
}

TEST_F(ExtendedScrollContainerTest, ChangedOffsetsApplyAtTheNextComputation) {
    fill(10);
    list->minScrollPositionOffsetY = 20;
    EXPECT_DOUBLE_EQ(list->minVerticalScrollPosition(), 0) << "not yet computed";
    // The small quad lies within the rows and leaves the content size alone, so the new minimum
    // comes from the offset set earlier.
    list->content()->addChild(Quad::create(10, 10));  // any content change recomputes
    EXPECT_DOUBLE_EQ(list->minVerticalScrollPosition(), -20);
}

TEST_F(ExtendedScrollContainerTest, ContentRestsBelowTheTopEdgeButNoFurther) {
    fill(10);
    list->minScrollPositionOffsetY = 20;
    recompute();
    // NaN means that this axis is left as it is. The content sits at the negated scroll position,
    // so -20 puts it at y = 20.
    list->scrollToPosition(NaN, -20, 0);
    EXPECT_DOUBLE_EQ(list->content()->y(), 20) << "first row 20 below the top edge";
    frames(40);
    EXPECT_DOUBLE_EQ(list->verticalScrollPosition(), -20) << "inside the range: stays";
    // Pulled further, it springs back to the widened edge, not to 0.
    support::ui::drag(*stage, 150, 150, 150, 300, 5, 10);
    frames(60);
    EXPECT_DOUBLE_EQ(list->verticalScrollPosition(), -20);
}

// --- throw cap -----------------------------------------------------------------------------

struct ThrowCase {
    int speedMax;
    double from, target, expected;
};

class ExtendedScrollThrowTest : public ExtendedScrollContainerTest,
                                public ::testing::WithParamInterface<ThrowCase> {};

TEST_P(ExtendedScrollThrowTest, ThrowTravelsAtMostSpeedMax) {
    const ThrowCase& c = GetParam();
    // The range now ends at 6000 - 300 = 5700, so none of the targets in the table is cut off by
    // the lower end.
    fill(60);                               // 6000 high
    list->minScrollPositionOffsetY = 2000;  // room above the start, so nothing springs back
    recompute();
    list->setVerticalScrollPosition(c.from);
    list->speedMax = c.speedMax;
    list->scrollToPosition(NaN, c.target, 0.5);
    // Enough frames for the 0.5 s throw to finish, so the final position is read and not one on
    // the way.
    frames(32);
    EXPECT_DOUBLE_EQ(list->verticalScrollPosition(), c.expected);
    EXPECT_FALSE(list->isScrolling());
}

// The cap counts from the starting position in both directions: from 1000 towards 3000 ends at
// 1500, and towards 200 at 500. A distance equal to the cap is not shortened, and a cap of 0 or
// less switches it off.
INSTANTIATE_TEST_SUITE_P(
    Table, ExtendedScrollThrowTest,
    ::testing::Values(ThrowCase{500, 0, 2000, 500}, ThrowCase{500, 0, -900, -500},
                      ThrowCase{500, 0, 300, 300}, ThrowCase{500, 0, 500, 500},
                      ThrowCase{500, 1000, 3000, 1500}, ThrowCase{500, 1000, 200, 500},
                      ThrowCase{0, 0, 2000, 2000}, ThrowCase{-5, 0, -900, -900}));

TEST_F(ExtendedScrollContainerTest, CapAppliesToEachAxisOnItsOwn) {
    // Wide enough for a horizontal range of 3000 - 200 = 2800, so 2000 is a valid target and only
    // the cap stops it at 500.
    fill(60, 3000);
    recompute();
    list->speedMax = 500;
    list->scrollToPosition(2000, 100, 0.5);
    frames(32);
    EXPECT_DOUBLE_EQ(list->horizontalScrollPosition(), 500);
    EXPECT_DOUBLE_EQ(list->verticalScrollPosition(), 100);
    // A jump runs through the throw as well.
    list->scrollToPosition(NaN, 4000, 0);
    // The cap starts again from the current position: 100 + 500 = 600. The NaN axis keeps its 500.
    EXPECT_DOUBLE_EQ(list->verticalScrollPosition(), 600);
    EXPECT_DOUBLE_EQ(list->horizontalScrollPosition(), 500);
}

namespace {

// Notes where each throw starts, before the cap is applied.
class ThrowProbe : public ExtendedScrollContainer {
public:
    double startedAt = NaN;

protected:
    // Throws come through this override, so the position is read before the base class starts to
    // move anything. A throw on the horizontal axis alone has NaN for v and is not noted.
    void throwTo(double h, double v, double duration) override {
        if (!std::isnan(v))
            startedAt = verticalScrollPosition();
        ExtendedScrollContainer::throwTo(h, v, duration);
    }
};

}  // namespace

TEST_F(ExtendedScrollContainerTest, FlickGlidesNoFurtherThanTheCap) {
    // The probe takes the place of the fixture's list, at the same position and size, so that the
    // gesture reaches it.
    stage->removeChild(list);
    auto probe = std::make_shared<ThrowProbe>();
    probe->setSize(200, 300);
    probe->setPosition(50, 100);
    stage->addChild(probe);
    for (int i = 0; i < 200; ++i) {  // 20000 high
        auto row = Quad::create(200, 100);
        row->setY(i * 100.0);
        probe->content()->addChild(row);
    }
    probe->validate();
    // Returns the distance glided after the release. Each run stops the previous motion and clears
    // startedAt, so a release that threw nothing is caught by the NaN check.
    auto flick = [&](int cap) {
        probe->stopScrolling();
        probe->setVerticalScrollPosition(1000);
        probe->speedMax = cap;
        probe->startedAt = NaN;
        support::ui::drag(*stage, 150, 390, 150, 150, 4);  // fast upward flick, released moving
        frames(600);
        EXPECT_FALSE(std::isnan(probe->startedAt)) << "the release threw";
        // Measured from the release and not from 1000, because the drag itself has already moved
        // the content by then.
        return probe->verticalScrollPosition() - probe->startedAt;
    };
    // The uncapped run proves that the flick would pass 100 by itself; without it the capped
    // result could be mere weakness of the flick.
    double free = flick(0);
    double capped = flick(100);
    EXPECT_GT(free, 100) << "the flick must be fast enough to need the cap";
    EXPECT_DOUBLE_EQ(capped, 100);
}
