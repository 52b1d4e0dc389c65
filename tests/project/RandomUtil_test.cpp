/*
 * Pins down the random helpers by replacing their source with scripted fractions, so each expected
 * result can be worked out by hand. Tests call script with the wanted draws, usually built by
 * forInt, and then the helper. The source is shared by all of RandomUtil, so TearDown puts the
 * default back.
 */
#include "RandomUtil.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <deque>

namespace {

class RandomUtilTest : public ::testing::Test {
protected:
    void TearDown() override { RandomUtil::setSource(nullptr); }
    // The source answers these values in turn (then the last again).
    void script(std::deque<double> values) {
        // The lambda is mutable because it uses up its own queue. The queue must hold at least one
        // value, and the last one stays so that any number of draws can follow.
        RandomUtil::setSource([values = std::move(values)]() mutable {
            double v = values.front();
            if (values.size() > 1)
                values.pop_front();
            return v;
        });
    }
    // Inverts the scaling in randomInt: a source value of n / 2147483647 comes back as the integer
    // n.
    static double forInt(std::int64_t n) { return double(n) / 2147483647.0; }
};

// 0.5 scales to 1073741823.5 and rounds up to 1073741824. Rounding also lets a fraction just below
// 1 reach the maximum, 2147483647.
TEST_F(RandomUtilTest, RandomIntScalesAndRounds) {
    for (auto [r, expect] : std::vector<std::pair<double, std::int64_t>>{
             {0.0, 0}, {0.5, 1073741824}, {0.9999999999, 2147483647}, {forInt(7), 7}}) {
        script({r});
        EXPECT_EQ(RandomUtil::randomInt(), expect) << r;
    }
}

// The result is the lesser bound plus the draw modulo the span, in whichever order the bounds
// come. For 4 and 1 with draw 5: 5 % 3 = 2, giving 3. For -5 and 5, draw 10 wraps to -5. Equal
// bounds give that bound.
TEST_F(RandomUtilTest, GenerateRandomNeverReturnsTheGreaterBound) {
    struct Case {
        int aMin, aMax;
        std::int64_t drawn;
        int expect;
    };
    for (const Case& c : {Case{5, 5, 3, 5}, Case{1, 4, 0, 1}, Case{1, 4, 5, 3}, Case{4, 1, 5, 3},
                          Case{4, 1, 3, 1}, Case{-5, 5, 9, 4}, Case{-5, 5, 10, -5},
                          Case{0, 1, 12345, 0}}) {
        script({forInt(c.drawn)});
        EXPECT_EQ(RandomUtil::generateRandom(c.aMin, c.aMax), c.expect)
            << c.aMin << ".." << c.aMax << " drawn " << c.drawn;
    }
}

// A chance of n succeeds when the draw divides by n: 3 fails for 2 and passes for 3. Zero succeeds
// as well.
TEST_F(RandomUtilTest, ChancesAndBooleans) {
    script({forInt(3)});
    EXPECT_TRUE(RandomUtil::chance(0));
    EXPECT_TRUE(RandomUtil::chance(1));
    EXPECT_FALSE(RandomUtil::chance(2));
    EXPECT_TRUE(RandomUtil::chance(3));
    EXPECT_FALSE(RandomUtil::randomBoolean());
    script({forInt(4)});
    EXPECT_TRUE(RandomUtil::randomBoolean());
    EXPECT_TRUE(RandomUtil::chance(2));
}

// The draw modulo the total picks the first index whose running sum exceeds it. Weights 1 and 1
// with draw 1 have sums 1 and 2, hence index 1. A zero total or an empty list gives 0.
TEST_F(RandomUtilTest, WeighedItemsFollowTheRunningSum) {
    script({forInt(1)});
    EXPECT_EQ(RandomUtil::chooseWeighedItem({0, 0}), 0);
    EXPECT_EQ(RandomUtil::chooseWeighedItem({0, 3, 0}), 1);
    EXPECT_EQ(RandomUtil::chooseWeighedItem({1, 1}), 1);
    script({forInt(2)});
    EXPECT_EQ(RandomUtil::chooseWeighedItem({1, 1}), 0);
    EXPECT_EQ(RandomUtil::chooseWeighedItem({}), 0);
}

TEST_F(RandomUtilTest, TheShuffleSwapsEachPositionWithAnyPosition) {
    EXPECT_TRUE(RandomUtil::generateRandomArray(0).empty());
    EXPECT_EQ(RandomUtil::generateRandomArray(1), std::vector<std::int32_t>{0});
    // Draws 2, 0, 1 for positions 0, 1, 2 of [0 1 2]: [2 1 0] -> [1 2 0] -> [1 0 2].
    script({forInt(2), forInt(0), forInt(1)});
    EXPECT_EQ(RandomUtil::generateRandomArray(3), (std::vector<std::int32_t>{1, 0, 2}));
    RandomUtil::setSource(nullptr);
    auto any = RandomUtil::generateRandomArray(20);
    // The order is unpredictable here, so sorting shows that each number from 0 to 19 is still
    // present once.
    std::sort(any.begin(), any.end());
    for (int i = 0; i < 20; ++i)
        EXPECT_EQ(any[std::size_t(i)], i);
}

}  // namespace
