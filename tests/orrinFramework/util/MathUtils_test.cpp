/*
 * Tests two classes of the same name, one from the framework and one from the project, often
 * against the same expected values. The random functions are checked by drawing many times and
 * comparing ranges and frequencies, with a seeded generator behind them. The other functions have
 * fixed answers, and angles and divisions run as tables so that each row is reported as a test of
 * its own.
 */
#include "orrinFramework/util/MathUtils.h"

#include <gtest/gtest.h>

#include <map>
#include <vector>

#include "platform/core/Random.h"
#include "project/util/MathUtils.h"

using orrinFramework::util::MathUtils;
using orrinFramework::util::Point;

namespace {

class MathUtilsTest : public ::testing::Test {
protected:
    // A fixed seed makes the draws from the shared generator repeat, so a frequency check does not
    // pass on one run and fail on the next.
    void SetUp() override { platform::core::Random::global().seed(12345); }
};

TEST_F(MathUtilsTest, RandomIntOfEqualBoundsIsThatBound) {
    EXPECT_EQ(MathUtils::getRandomInt(3, 3), 3);
    EXPECT_EQ(project::util::MathUtils::getRandomInt(-4, -4), -4);
}

// The bounds may come in either order; the table has 4 to 1 as well.
struct Range {
    int from;
    int to;
};

class RandomIntRanges : public MathUtilsTest, public ::testing::WithParamInterface<Range> {};

// Every value of the range comes up with about equal frequency, and nothing outside it.
TEST_P(RandomIntRanges, StaysInsideAndIsUniform) {
    const Range r = GetParam();
    // The functions get the bounds as given, while the checks need them sorted.
    const int lo = std::min(r.from, r.to);
    const int hi = std::max(r.from, r.to);
    std::map<int, int> counts;
    const int draws = 30000;
    for (int i = 0; i < draws; ++i) {
        const int v = MathUtils::getRandomInt(r.from, r.to);
        ASSERT_GE(v, lo);
        ASSERT_LE(v, hi);
        ++counts[v];
        // Only the range of the project's function is checked; its draws are not counted.
        const int g = project::util::MathUtils::getRandom(r.from, r.to);
        ASSERT_GE(g, lo);
        ASSERT_LE(g, hi);
    }
    // Values outside were ruled out above, so the right number of different values means that each
    // one came up.
    ASSERT_EQ(counts.size(), static_cast<std::size_t>(hi - lo + 1));
    // For -3 to 3 that is 30000 / 7, about 4286, with 429 allowed either way. Chance alone strays
    // by roughly 60, so the margin is wide.
    const double expected = static_cast<double>(draws) / (hi - lo + 1);
    for (const auto& [value, n] : counts)
        EXPECT_NEAR(n, expected, expected * 0.1) << value;
}

INSTANTIATE_TEST_SUITE_P(Table, RandomIntRanges,
                         ::testing::Values(Range{0, 2}, Range{-5, -1}, Range{-3, 3}, Range{10, 14},
                                           Range{4, 1}));

// The real version draws from the lower bound up to, but not including, the upper bound plus one:
// for 0 and 1 that is below 2. In 2000 draws one above 1.5 is practically certain.
TEST_F(MathUtilsTest, FrameworkRealRandomReachesAboveTheUpperBound) {
    double top = 0;
    for (int i = 0; i < 2000; ++i) {
        const double v = MathUtils::getRandom(0, 1);
        ASSERT_GE(v, 0);
        ASSERT_LT(v, 2);
        top = std::max(top, v);
    }
    EXPECT_GT(top, 1.5);  // below toNum + 1, not below toNum
    // Equal bounds are answered with the bound itself, without the extra one.
    EXPECT_EQ(MathUtils::getRandom(2.5, 2.5), 2.5);
}

TEST_F(MathUtilsTest, RandomNumberStaysBelowB) {
    for (int i = 0; i < 1000; ++i) {
        const double v = project::util::MathUtils::randomNumber(-1, 1);
        ASSERT_GE(v, -1);
        ASSERT_LT(v, 1);
    }
}

struct Angle {
    double x1, y1, x2, y2, degrees;
};

class Angles : public ::testing::TestWithParam<Angle> {};

// The angle is that of the vector from the second point to the first, brought into 0 to 360. For
// 0, 0 and 1, 1 the vector is -1, -1, at -135 degrees, which becomes 225. Two equal points have no
// direction and give 90.
TEST_P(Angles, DirectionInDegrees) {
    const Angle a = GetParam();
    EXPECT_DOUBLE_EQ(MathUtils::getAngle(a.x1, a.y1, a.x2, a.y2), a.degrees);
    EXPECT_DOUBLE_EQ(project::util::MathUtils::getAngle(a.x1, a.y1, a.x2, a.y2), a.degrees);
}

INSTANTIATE_TEST_SUITE_P(Table, Angles,
                         ::testing::Values(Angle{0, 0, 1, 0, 180}, Angle{0, 0, 0, 1, 270},
                                           Angle{0, 0, -1, 0, 0}, Angle{0, 0, 1, 1, 225},
                                           Angle{1, 0, 0, 1, 315}, Angle{2, 2, 2, 2, 90},
                                           Angle{0, 1, 0, 0, 90}));

TEST(MathUtils, Distance) {
    EXPECT_DOUBLE_EQ(MathUtils::getDistance(0, 0, 3, 4), 5);
    EXPECT_DOUBLE_EQ(project::util::MathUtils::getDistance(1, 1, 1, 1), 0);
}

struct Division {
    double a, b, whole, fraction;
};

class Divisions : public ::testing::TestWithParam<Division> {};

// The quotient is cut towards zero and the fraction keeps its sign: -7 / 2 = -3.5 gives -3 and
// -0.5. The fractions in the table are exact in binary, so plain equality works.
TEST_P(Divisions, WholeAndFraction) {
    const Division d = GetParam();
    EXPECT_EQ(MathUtils::divideByIntegerAndFractal(d.a, d.b),
              (std::vector<double>{d.whole, d.fraction}));
    EXPECT_EQ(project::util::MathUtils::DivideByInegerAndFractal(d.a, d.b),
              (std::vector<double>{d.whole, d.fraction}));
}

INSTANTIATE_TEST_SUITE_P(Table, Divisions,
                         ::testing::Values(Division{7, 2, 3, 0.5}, Division{6, 2, 3, 0},
                                           Division{-7, 2, -3, -0.5}, Division{1, 4, 0, 0.25}));

TEST_F(MathUtilsTest, WeightedBuckets) {
    // With [10] only r <= 0.1 picks bucket 1.
    int ones = 0;
    for (int i = 0; i < 5000; ++i) {
        const int v = MathUtils::getNumWithProbability({10});
        ASSERT_TRUE(v == 0 || v == 1);
        ones += v;
    }
    // A weight of 10 means one draw in ten, so 500 of 5000; the usual spread is about 21.
    EXPECT_NEAR(ones, 500, 100);
    for (int i = 0; i < 200; ++i) {
        // The project's version numbers its buckets from 1, and the framework's second function
        // below from 0. The weights add up to 100, so a draw finds a bucket.
        const int v = project::util::MathUtils::getNumWithProbability({50, 50});
        ASSERT_TRUE(v == 1 || v == 2);
        const int w = MathUtils::getNumWithProbability2({50.0, 50.0});
        ASSERT_TRUE(w == 0 || w == 1);
    }
}

TEST(MathUtils, MediumPointOfARun) {
    // The first coordinate is the row and comes out as y. The columns 3 to 6 average 4.5, and half
    // a cell leads to the centre: (4.5 + 0.5) * 100 = 500 for x, and (2 + 0.5) * 100 = 250 for y.
    const std::vector<Point> row = {{2, 3}, {2, 4}, {2, 5}, {2, 6}};
    EXPECT_EQ(MathUtils::getMediumPoint(row, 100), (Point{500, 250}));
    const std::vector<Point> column = {{1, 0}, {2, 0}};
    EXPECT_EQ(MathUtils::getMediumPoint(column, 100), (Point{50, 200}));
    const std::vector<Point> three = {{0, 1}, {0, 2}, {0, 3}};
    EXPECT_EQ(MathUtils::getMediumPoint(three, 10), (Point{25, 5}));
}

struct Bits {
    int data, index, size, value, result;
};

TEST(MathUtils, BitFields) {
    // The arguments are the start bit and the size: four ones shifted up by four.
    EXPECT_EQ(MathUtils::getBitMask(4, 4), 0xF0);
    EXPECT_EQ(MathUtils::writeBitsTo(0, 4, 4, 31), 496);
    // The old bits of the field are cleared before the value goes in, so writing 0 leaves a gap in
    // the ones.
    EXPECT_EQ(MathUtils::writeBitsTo(0xFFFF, 4, 4, 0), 0xFF0F);
    // Shifting right by 4 leaves 0x123, and the lowest eight bits of that are 0x23.
    EXPECT_EQ(MathUtils::readBitsFrom(0x1234, 4, 8), 0x23);
    EXPECT_EQ(MathUtils::readBitsFrom(-16, 4, 4), 0xF);  // the sign bit is repeated
}

TEST(MathUtils, SmallPredicates) {
    EXPECT_TRUE(MathUtils::isEvenInt(4));
    EXPECT_FALSE(MathUtils::isEvenInt(-3));
    EXPECT_TRUE(MathUtils::isPointInArray({1, 2}, {{0, 0}, {1, 2}}));
    // Both coordinates have to match in their places, so 2, 1 is not found as 1, 2.
    EXPECT_FALSE(MathUtils::isPointInArray({2, 1}, {{0, 0}, {1, 2}}));
}

TEST(MathUtils, CloneIsADeepCopy) {
    nlohmann::json src = {{"a", {1, 2}}, {"b", {{"c", "x"}}}};
    auto copy = project::util::MathUtils::clone(src);
    // The source is changed after the copy, so a copy that shared the nested array would show 9.
    src["a"][0] = 9;
    EXPECT_EQ(copy["a"][0], 1);
    EXPECT_EQ(copy["b"]["c"], "x");
}

}  // namespace
