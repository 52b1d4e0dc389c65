/*
 * Looks up easing functions in the shared Transitions table by their string names and compares
 * their values at chosen ratios. The built-in eases are expected under fixed names, while a custom
 * one has to be created before its name can be looked up.
 */
#include "orrinFramework/motion/TransitionsOrrin.h"

#include <gtest/gtest.h>

#include "platform/tween/Transitions.h"

using orrinFramework::motion::TransitionsOrrin;
using platform::tween::Transitions;

namespace {

double eased(const std::string& name, double r) {
    return (*Transitions::get(name))(r);
}

TEST(TransitionsOrrin, LiteEasingsAreRegisteredByTheirNames) {
    EXPECT_EQ(TransitionsOrrin::EASE_LITE_IN(), "orrinLiteIn");
    EXPECT_EQ(TransitionsOrrin::EASE_LITE_OUT(), "orrinLiteOut");
    EXPECT_EQ(TransitionsOrrin::EASE_LITE_IN_OUT(), "orrinLiteInOut");
    // Values of quadratic curves: in gives r * r, so 0.5 becomes 0.25, and out mirrors it to 0.75.
    // In-out gives 2 * 0.25 * 0.25 = 0.125 at a quarter and 1 - 0.125 = 0.875 at three quarters.
    const std::vector<std::tuple<std::string, double, double>> table = {
        {"orrinLiteIn", 0, 0},           {"orrinLiteIn", 0.5, 0.25},
        {"orrinLiteIn", 1, 1},           {"orrinLiteOut", 0, 0},
        {"orrinLiteOut", 0.5, 0.75},     {"orrinLiteOut", 1, 1},
        {"orrinLiteInOut", 0.25, 0.125}, {"orrinLiteInOut", 0.5, 0.5},
        {"orrinLiteInOut", 0.75, 0.875}, {"orrinLiteInOut", 1, 1}};
    for (const auto& [name, r, v] : table)
        EXPECT_DOUBLE_EQ(eased(name, r), v) << name << " " << r;
}

TEST(TransitionsOrrin, EaseInBackOfAChosenStrength) {
    EXPECT_EQ(TransitionsOrrin::createEaseInBack(200), "orrinEaseInBackCustom200");
    // With p = 2: 0.25 * (3 * 0.5 - 2) = -0.125, a dip below the start.
    EXPECT_DOUBLE_EQ(eased("orrinEaseInBackCustom200", 0.5), -0.125);
    EXPECT_DOUBLE_EQ(eased("orrinEaseInBackCustom200", 1), 1);
    EXPECT_EQ(TransitionsOrrin::createEaseInBack(300, true), "orrinEaseInBackCustom300rev");
    // 2r - f(r) with p = 3: f(0.5) = 0.25 * (2 - 3) = -0.25, so 1.25: an overshoot.
    EXPECT_DOUBLE_EQ(eased("orrinEaseInBackCustom300rev", 0.5), 1.25);
    EXPECT_DOUBLE_EQ(eased("orrinEaseInBackCustom300rev", 1), 1);
    // Whole percents only: 250 behaves as 200.
    TransitionsOrrin::createEaseInBack(250);
    EXPECT_DOUBLE_EQ(eased("orrinEaseInBackCustom250", 0.5), -0.125);
}

}  // namespace
