/*
 * Checks the named easing functions, which map a time ratio to an eased ratio, and the registry
 * that finds them by name. Sample values pin down each curve, a second test fixes both ends, and
 * the rest cover failed, replaced and case-blind look-ups. The registry is reached through static
 * functions and shared by all tests, so the replacement test works on a name of its own and leaves
 * the built-in ones alone.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "platform/tween/Transitions.h"

using namespace platform::tween;

namespace {

struct Point {
    const char* name;
    double ratio;
    double expected;
};

class TransitionsAtPoints : public ::testing::TestWithParam<Point> {};

}  // namespace

TEST_P(TransitionsAtPoints, GiveTheExpectedValue) {
    const Point& p = GetParam();
    // get returns a pointer to the function, hence the dereference before the call.
    EXPECT_NEAR((*Transitions::get(p.name))(p.ratio), p.expected, 1e-9)
        << p.name << " at " << p.ratio;
}

// The combined eases squeeze two curves into half the range each. easeIn at 0.5 is 0.5 cubed,
// 0.125, so easeInOut at 0.25 is half of that, 0.0625; at 0.75 it is 0.5 + 0.875 / 2 = 0.9375.
// Back and elastic values may lie below 0 or above 1.
INSTANTIATE_TEST_SUITE_P(
    Starling, TransitionsAtPoints,
    ::testing::Values(
        Point{"linear", 0.3, 0.3}, Point{"easeIn", 0.5, 0.125}, Point{"easeOut", 0.5, 0.875},
        Point{"easeInOut", 0.25, 0.0625}, Point{"easeInOut", 0.75, 0.9375},
        Point{"easeOutIn", 0.25, 0.4375}, Point{"easeInBack", 0.5, -0.0876975},
        Point{"easeOutBack", 0.5, 1.0876975}, Point{"easeInOutBack", 0.25, -0.04384875},
        Point{"easeOutInBack", 0.25, 0.54384875}, Point{"easeInElastic", 0.5, -0.015625},
        Point{"easeOutElastic", 0.5, 1.015625}, Point{"easeInOutElastic", 0.75, 1.0078125},
        Point{"easeOutInElastic", 0.25, 0.5078125}, Point{"easeOutBounce", 0.2, 0.3025},
        Point{"easeOutBounce", 0.5, 0.765625}, Point{"easeInBounce", 0.5, 0.234375},
        Point{"easeInOutBounce", 0.25, 0.1171875}, Point{"easeOutInBounce", 0.75, 0.6171875}));

TEST(Transitions, EveryBuiltInRunsFromZeroToOne) {
    const char* names[] = {
        "linear",          "easeIn",           "easeOut",          "easeInOut",     "easeOutIn",
        "easeInBack",      "easeOutBack",      "easeInOutBack",    "easeOutInBack", "easeInElastic",
        "easeOutElastic",  "easeInOutElastic", "easeOutInElastic", "easeInBounce",  "easeOutBounce",
        "easeInOutBounce", "easeOutInBounce"};
    for (const char* n : names) {
        auto f = Transitions::get(n);
        // Whatever a curve does in between, a tween relies on both ends to start at its start
        // value and finish on its end value.
        EXPECT_NEAR((*f)(0.0), 0.0, 1e-12) << n;
        EXPECT_NEAR((*f)(1.0), 1.0, 1e-12) << n;
    }
}

TEST(Transitions, UnknownNameFailsWithItsName) {
    try {
        Transitions::get("wobble");
        FAIL();
    } catch (const std::invalid_argument& e) {
        EXPECT_STREQ(e.what(), "Invalid transition: wobble");
    }
    // The two look-ups differ in failure: get throws with the name, find returns null.
    EXPECT_EQ(Transitions::find("wobble"), nullptr);
}

TEST(Transitions, RegisteringANameAgainReplacesItButKeepsEarlierLookUps) {
    Transitions::registerTransition("testSquare", [](double r) { return r * r; });
    auto first = Transitions::get("testSquare");
    Transitions::registerTransition("testSquare", [](double r) { return r * r * r; });
    // A function already looked up stays the old one, 0.5 squared, while a new look-up gives the
    // cube, 0.125. An empty function is refused at registration instead of failing when called.
    EXPECT_DOUBLE_EQ((*first)(0.5), 0.25);
    EXPECT_DOUBLE_EQ((*Transitions::get("testSquare"))(0.5), 0.125);
    EXPECT_THROW(Transitions::registerTransition("empty", nullptr), std::invalid_argument);
}

TEST(Transitions, LookUpCanIgnoreCase) {
    // Exact case is the default; ignoring it must be asked for. The result is then the same stored
    // function, as the pointers are equal.
    EXPECT_EQ(Transitions::find("LINEAR"), nullptr);
    EXPECT_EQ(Transitions::find("LINEAR", true), Transitions::get("linear"));
    EXPECT_EQ(Transitions::find("EaseOutBack", true), Transitions::get("easeOutBack"));
}
