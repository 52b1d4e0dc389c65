/*
 * Checks the arithmetic that places levels on the map's path, the limits the map's scroller puts
 * on throws and scroll bounds, and the start options of the map. Positions depend on the scale
 * factor and the stage size, both of which are global, so stage sets them together before anything
 * is computed. The path repeats every 12 levels, and y grows downwards, so higher levels have
 * smaller values. Several tests run at factors 4 and 2 to show which numbers scale and which do
 * not.
 */
#include "project/screen/levelPack/LevelPositions.h"

#include <gtest/gtest.h>

#include <cmath>

#include "Main.h"
#include "orrinFramework/util/DeviceAdapt.h"
#include "platform/display/Quad.h"
#include "project/screen/levelPack/LevelPackInitData.h"
#include "project/screen/levelPack/LevelPackScroller.h"
#include "platform/core/ServiceContext.h"

namespace {

using orrinFramework::util::DeviceAdapt;
using project::screen::levelPack::LevelPackInitData;
using project::screen::levelPack::LevelPackScroller;
using project::screen::levelPack::LevelPositions;

class LevelPositionsTest : public ::testing::Test {
protected:
    void SetUp() override { stage(4, 2048); }
    // The stage size is static and would otherwise carry over into whatever test runs next.
    void TearDown() override {
        platform::core::ServiceContext::resetForTests();
        Main::stageWidth = Main::stageHeight = 0;
    }
    // The width is given as it would be at factor 4 and scaled from there: 2048 at factor 2 gives
    // a stage of 1024 x 768.
    void stage(int factor, double widthAtFactor4) {
        DeviceAdapt::setScaleFactor(factor);
        Main::stageHeight = 384.0 * factor;
        Main::stageWidth = widthAtFactor4 * factor / 4;
    }
};

TEST_F(LevelPositionsTest, InternalPositionsRepeatEveryGroup) {
    struct Case {
        int level;
        double x, y;
    };
    // Each group of 12 lies 926 above the one before: level 1 has y 1164, level 13 has 238 and
    // level 25 has -688. Level 0 and negative numbers get the place of level 1.
    const Case cases[] = {{1, 412, 1164},  {7, 1634, 692},       {12, 482, 444},
                          {13, 412, 238},  {24, 482, -482},      {0, 412, 1164},
                          {-5, 412, 1164}, {25, 412, 238 - 926}, {19, 1634, 692 - 926}};
    for (const auto& c : cases) {
        const auto p = LevelPositions::getInternalPositionByLevelNum(c.level);
        EXPECT_DOUBLE_EQ(p.x, c.x) << c.level;
        EXPECT_DOUBLE_EQ(p.y, c.y) << c.level;
    }
}

TEST_F(LevelPositionsTest, RawPositionOnTheDesignWideStageKeepsX) {
    const auto p = LevelPositions::getRawPositionByLevel(13);
    EXPECT_DOUBLE_EQ(p.x, 412 - 100);
    // The raw position shifts the path by -100 across and by 7680 - 50 down, so level 13 lands at
    // 312, 7868.
    EXPECT_DOUBLE_EQ(p.y, 238 + 7680 - 50);
    EXPECT_DOUBLE_EQ(LevelPositions::getRawPositionByLevel(1).y, 1164 + 7680 - 50);
}

TEST_F(LevelPositionsTest, RawXStretchesToA16By9StageWithTheSameSlopeAtBothFactors) {
    for (int factor : {4, 2}) {
        stage(factor, 1536.0 * 16 / 9);
        SCOPED_TRACE(factor);
        const double a = LevelPositions::getRawPositionByLevel(1).x;  // path x 312
        const double b = LevelPositions::getRawPositionByLevel(7).x;  // path x 1534
        // Levels 1 and 7 are the leftmost and rightmost places, so the line through them gives the
        // stretch. Only its offset halves with the factor; at factor 4, level 1 lands near 312 *
        // 1.5465 - 218.59 = 263.9.
        const double slope = (b - a) / (1534 - 312);
        EXPECT_NEAR(slope, 1.5465, 0.0001);
        EXPECT_NEAR(a - slope * 312, factor == 4 ? -218.59 : -109.29, 0.01);
    }
}

TEST_F(LevelPositionsTest, LeftestAndRightestSlots) {
    for (int n : {1, 13, 25})
        EXPECT_TRUE(LevelPositions::isLeftest(n)) << n;
    for (int n : {7, 19, 31, -5})  // the remainder keeps the sign: -12 mod 12 is 0
        EXPECT_TRUE(LevelPositions::isRightest(n)) << n;
    for (int n : {2, 12, 7})
        EXPECT_FALSE(LevelPositions::isLeftest(n)) << n;
    for (int n : {1, 6, 8, -4})
        EXPECT_FALSE(LevelPositions::isRightest(n)) << n;
}

// A scroller over one tall quad, laid out.
std::shared_ptr<LevelPackScroller> scroller(double contentHeight) {
    auto s = LevelPackScroller::create(Main::stageWidth, Main::stageHeight);
    s->content()->addChild(platform::display::Quad::create(100, contentHeight, 0xffffff));
    // The scroll range comes out of the layout, so it must be done before a test sets or reads a
    // position.
    s->validate();
    return s;
}

TEST_F(LevelPositionsTest, AThrowTravelsAtMostFourThousandDesignUnits) {
    for (int factor : {4, 2}) {
        stage(factor, 2048);
        SCOPED_TRACE(factor);
        EXPECT_EQ(LevelPackScroller::maxSpeed(), factor == 4 ? 4000 : 2000);
        auto s = scroller(100000);
        s->setVerticalScrollPosition(20000);
        // The target is 10000 away, so the throw is cut to 24000 at factor 4 and 22000 at factor
        // 2. Advancing a whole second takes the half-second throw past its end.
        s->scrollToPosition(NAN, 30000, 0.5);
        s->advanceTime(1);
        EXPECT_DOUBLE_EQ(s->verticalScrollPosition(), 20000 + LevelPackScroller::maxSpeed());
        // The limit holds backwards too: one full throw back ends at 20000 again.
        s->scrollToPosition(NAN, 1000, 0.5);
        s->advanceTime(1);
        EXPECT_DOUBLE_EQ(s->verticalScrollPosition(), 20000);
        s->scrollToPosition(NAN, 20500, 0.5);  // a short one is not touched
        s->advanceTime(1);
        EXPECT_DOUBLE_EQ(s->verticalScrollPosition(), 20500);
    }
}

TEST_F(LevelPositionsTest, BoundsWidenByTheFourOffsets) {
    auto s = scroller(5000);
    EXPECT_DOUBLE_EQ(s->minVerticalScrollPosition(), 0);
    EXPECT_DOUBLE_EQ(s->maxVerticalScrollPosition(), 5000 - Main::stageHeight);
    s->minScrollPositionOffsetY = 100;
    s->maxScrollPositionOffsetY = 30;
    s->minScrollPositionOffsetX = 7;
    s->maxScrollPositionOffsetX = 5;
    // New offsets count only once the range is marked as out of date and validated. The end then
    // becomes 5000 - 1536 + 30 = 3494.
    s->invalidateScrollRange();
    s->validate();
    EXPECT_DOUBLE_EQ(s->minVerticalScrollPosition(), -100);
    EXPECT_DOUBLE_EQ(s->maxVerticalScrollPosition(), 5000 - Main::stageHeight + 30);
    EXPECT_DOUBLE_EQ(s->minHorizontalScrollPosition(), -7);
    // The content is narrower than the view: the end never comes before the start.
    EXPECT_DOUBLE_EQ(s->maxHorizontalScrollPosition(), -7);

    // With no content there is nothing to scroll, so the offset of 100 is ignored and both bounds
    // stay 0.
    auto empty = LevelPackScroller::create(100, 100);
    empty->minScrollPositionOffsetY = 100;
    empty->validate();
    EXPECT_DOUBLE_EQ(empty->minVerticalScrollPosition(), 0);
    EXPECT_DOUBLE_EQ(empty->maxVerticalScrollPosition(), 0);
}

TEST(LevelPackInitDataTest, DefaultsAndChainedSetters) {
    const auto d = LevelPackInitData::create();
    EXPECT_FALSE(d.isFinalLevel || d.afterComplete || d.afterCompetitionPrizeAchieved || d.withAds);
    EXPECT_EQ(d.fromLevelNum, -1);
    // Each setter hands the data on to the next, and flags that were not named keep their false.
    const auto c = LevelPackInitData::create().setWithAds().setFromLevelNum(42).setAfterComplete();
    EXPECT_TRUE(c.withAds && c.afterComplete);
    EXPECT_FALSE(c.isFinalLevel);
    EXPECT_EQ(c.fromLevelNum, 42);
    EXPECT_TRUE(LevelPackInitData::create().setIsFinalLevel().isFinalLevel);
}

}  // namespace
