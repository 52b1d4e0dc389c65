/*
 * Pins down how real numbers are cut, rounded, divided and clamped, above all at the edges: NaN,
 * infinities, halves and values beyond the integer types. Most tests walk a table of inputs and
 * expected results and name the failing input. Real results are compared through one helper, since
 * NaN is not equal to itself. Conversions to integers stop at the limits of the type and turn NaN
 * into 0.
 */
#include "orrinFramework/util/NumberRules.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>

using orrinFramework::util::NumberRules;

namespace {

constexpr double kInf = std::numeric_limits<double>::infinity();
const double kNaN = NumberRules::NaN();

// Compares two reals, NaN equal to NaN.
::testing::AssertionResult sameNumber(double expected, double actual) {
    // Plain equality covers equal infinities and also takes 0 and -0 as the same, so the sign of a
    // zero result is not checked.
    if ((std::isnan(expected) && std::isnan(actual)) || expected == actual)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "expected " << expected << ", got " << actual;
}

TEST(NumberRules, NotANumber) {
    EXPECT_TRUE(NumberRules::isNaN(NumberRules::NaN()));
    // A NaN made by arithmetic has to be recognised as well as the one the class hands out.
    EXPECT_TRUE(NumberRules::isNaN(std::sqrt(-1.0)));
    for (double v : {0.0, -0.0, 1.5, -1e300, kInf, -kInf})
        EXPECT_FALSE(NumberRules::isNaN(v)) << v;
    EXPECT_FALSE(NumberRules::isFiniteNumber(kNaN));
    EXPECT_FALSE(NumberRules::isFiniteNumber(kInf));
    EXPECT_TRUE(NumberRules::isFiniteNumber(-3.25));
}

TEST(NumberRules, CutsTowardZero) {
    // One input is checked against three results: the cut real, which has no limits, and the two
    // integers, which stop at theirs.
    struct Case {
        double in;
        double whole;
        std::int32_t i32;
        std::int64_t i64;
    };
    constexpr auto i32max = std::numeric_limits<std::int32_t>::max();
    constexpr auto i32min = std::numeric_limits<std::int32_t>::min();
    constexpr auto i64max = std::numeric_limits<std::int64_t>::max();
    constexpr auto i64min = std::numeric_limits<std::int64_t>::min();
    // The rows around 2147483648 mark the border: 2147483647.9 is cut to the largest 32-bit value,
    // the next whole number is held at that value, and the 64-bit result still takes it exactly.
    const Case cases[] = {
        {2.7, 2, 2, 2},
        {-2.7, -2, -2, -2},
        {0.999, 0, 0, 0},
        {-0.999, -0.0, 0, 0},
        {1.5, 1, 1, 1},
        {2147483647.9, 2147483647, i32max, 2147483647},
        {2147483648.0, 2147483648.0, i32max, 2147483648LL},
        {-2147483648.5, -2147483648.0, i32min, -2147483648LL},
        {-2147483649.0, -2147483649.0, i32min, -2147483649LL},
        {1e30, 1e30, i32max, i64max},
        {-1e30, -1e30, i32min, i64min},
        {kInf, kInf, i32max, i64max},
        {-kInf, -kInf, i32min, i64min},
        {kNaN, kNaN, 0, 0},
    };
    for (const auto& c : cases) {
        EXPECT_TRUE(sameNumber(c.whole, NumberRules::truncate(c.in))) << c.in;
        EXPECT_EQ(NumberRules::toInt32(c.in), c.i32) << c.in;
        EXPECT_EQ(NumberRules::toInt64(c.in), c.i64) << c.in;
    }
}

// Halves go towards positive infinity, not away from zero: 2.5 gives 3, but -2.5 gives -2.
TEST(NumberRules, RoundsHalvesUp) {
    struct Case {
        double in;
        double out;
    };
    // The value just below 0.5 is there because adding 0.5 to it rounds to exactly 1 in a double;
    // taking the floor of that sum would give 1 instead of 0.
    const Case cases[] = {
        {2.5, 3},     {-2.5, -2},  {5.333, 5},  {5.5, 6},   {-5.5, -5},
        {-5.51, -6},  {0.4999, 0}, {0.5, 1},    {-0.5, 0},  {0.49999999999999994, 0},
        {7, 7},       {-7, -7},    {1e300, 1e300}, {kInf, kInf}, {kNaN, kNaN},
    };
    for (const auto& c : cases)
        EXPECT_TRUE(sameNumber(c.out, NumberRules::roundHalfUp(c.in))) << c.in;
    EXPECT_EQ(NumberRules::roundHalfUpToInt32(2.5), 3);
    EXPECT_EQ(NumberRules::roundHalfUpToInt32(kNaN), 0);
    // 3e9 is beyond 32 bits, so the result stays at the largest value.
    EXPECT_EQ(NumberRules::roundHalfUpToInt32(3e9), std::numeric_limits<std::int32_t>::max());
}

TEST(NumberRules, RemainderTakesTheDividendsSign) {
    // In the rows with finite results, quotient times divisor plus remainder gives the dividend
    // again: -2 * 3 + -1 = -7. A zero divisor makes both results NaN, and an infinite one leaves 5
    // as its own remainder.
    struct Case {
        double a;
        double b;
        double rem;
        double quotient;
    };
    const Case cases[] = {
        {7, 3, 1, 2},       {-7, 3, -1, -2},     {7, -3, 1, -2},      {-7, -3, -1, 2},
        {7.5, 2, 1.5, 3},   {-7.5, 2, -1.5, -3}, {0, 5, 0, 0},        {3, 5, 3, 0},
        {5, 0, kNaN, kNaN}, {kNaN, 3, kNaN, kNaN}, {3, kNaN, kNaN, kNaN}, {kInf, 3, kNaN, kInf},
        {5, kInf, 5, 0},
    };
    for (const auto& c : cases) {
        EXPECT_TRUE(sameNumber(c.rem, NumberRules::remainder(c.a, c.b))) << c.a << " % " << c.b;
        EXPECT_TRUE(sameNumber(c.quotient, NumberRules::divideTruncated(c.a, c.b)))
            << c.a << " / " << c.b;
    }
    // The integer overload has no NaN to return, so a zero divisor gives 0.
    struct IntCase {
        std::int64_t a;
        std::int64_t b;
        std::int64_t rem;
    };
    // In C++ the plain % operator is undefined for a zero divisor and for the smallest value by
    // -1, so these two rows need answers of their own.
    const IntCase intCases[] = {
        {7, 3, 1},
        {-7, 3, -1},
        {7, -3, 1},
        {-7, -3, -1},
        {5, 0, 0},
        {std::numeric_limits<std::int64_t>::min(), -1, 0},
        {-86399999, 86400000, -86399999},
    };
    for (const auto& c : intCases)
        EXPECT_EQ(NumberRules::remainder(c.a, c.b), c.rem) << c.a << " % " << c.b;
}

TEST(NumberRules, Clamps) {
    struct Case {
        double v;
        double out;
    };
    // NaN ends at the lower bound, and infinity at the upper one.
    const Case cases[] = {{-1, 0}, {0, 0}, {3.2, 3.2}, {6, 6}, {9, 6}, {kNaN, 0}, {kInf, 6}};
    for (const auto& c : cases)
        EXPECT_TRUE(sameNumber(c.out, NumberRules::clamp(c.v, 0, 6))) << c.v;
}

}  // namespace
