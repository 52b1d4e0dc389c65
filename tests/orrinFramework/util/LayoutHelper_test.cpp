/*
 * Drives the layout tool with key presses sent through a stage and reads the effect off a quad.
 * F1, F2 and F3 choose between moving, scaling and rotating, the keys 1 to 4 set the step, scale
 * factor and angle together, and the arrows apply the one that fits the mode. The number pad sets
 * the pivot. Only one tool may exist, so the table tests reset the shared services before each row
 * creates its own. The named object may be set before or after the tool is made.
 */
#include "orrinFramework/util/LayoutHelper.h"

#include <gtest/gtest.h>

#include <numbers>
#include <stdexcept>
#include <vector>

#include "orrinFramework/util/DeviceAdapt.h"
#include "platform/app/KeyboardEvent.h"
#include "platform/core/ServiceContext.h"
#include "platform/display/Quad.h"
#include "platform/display/Stage.h"

namespace {

using orrinFramework::util::DeviceAdapt;
using orrinFramework::util::LayoutHelper;

constexpr double DEG = std::numbers::pi / 180;

// Gives each test a 100 by 50 quad on a stage, at scale factor 2. The quad's size matters for the
// expected widths and pivots, and the factor halves every distance given in design units.
class LayoutHelperTest : public ::testing::Test {
protected:
    void SetUp() override {
        platform::core::ServiceContext::resetForTests();
        DeviceAdapt::setScaleFactor(2);
        stage = platform::display::Stage::create(400, 300);
        quad = platform::display::Quad::create(100, 50);
        stage->addChild(quad);
    }
    void TearDown() override {
        platform::core::ServiceContext::resetForTests();
        DeviceAdapt::setScaleFactor(0);
    }
    // A real key press as the runtime hands it to the display tree.
    void press(int key) {
        platform::app::KeyboardEvent event(key, 0, true);
        stage->broadcastEvent(event);
    }
    void press(std::initializer_list<int> keys) {
        for (int k : keys)
            press(k);
    }

    std::shared_ptr<platform::display::Stage> stage;
    std::shared_ptr<platform::display::Quad> quad;
};

TEST_F(LayoutHelperTest, OnlyOneToolExists) {
    auto tool = LayoutHelper::create(stage);
    EXPECT_EQ(LayoutHelper::instance(), tool);
    try {
        // The second call has to fail while the first tool lives, and the exact message is checked
        // too.
        LayoutHelper::create(stage);
        FAIL() << "a second tool was made";
    } catch (const std::logic_error& e) {
        EXPECT_STREQ(e.what(), "LayoutHelper is Singleton");
    }
    // Disposing gives up the single place, which is what allows the create call below.
    tool->dispose();
    EXPECT_FALSE(LayoutHelper::instance());
    EXPECT_NO_THROW(LayoutHelper::create(stage));
}

// The row that goes down and up again tells cutting from rounding: 0.95 * 1.05 = 0.9975 becomes
// 0.99, where rounding would give 1. A step up therefore does not always undo a step down.
TEST_F(LayoutHelperTest, ScaleStepsAreCutToTwoDecimalsTowardsZero) {
    struct Case {
        const char* name;
        std::vector<int> keys;  // after F2, starting at scale 1
        double scale;
    };
    const std::vector<Case> cases = {
        {"1.01 up", {LayoutHelper::KEY_1, LayoutHelper::KEY_UP}, 1.01},
        {"1.01 down", {LayoutHelper::KEY_1, LayoutHelper::KEY_DOWN}, 0.99},
        {"1.05 down", {LayoutHelper::KEY_2, LayoutHelper::KEY_DOWN}, 0.95},
        {"1.05 down then up",
         {LayoutHelper::KEY_2, LayoutHelper::KEY_DOWN, LayoutHelper::KEY_UP},
         0.99},
        {"the start factor is 1.05", {LayoutHelper::KEY_UP}, 1.05},
        {"1.5 up twice", {LayoutHelper::KEY_4, LayoutHelper::KEY_UP, LayoutHelper::KEY_UP}, 2.25},
        {"1.1 down", {LayoutHelper::KEY_3, LayoutHelper::KEY_DOWN}, 0.9},
    };
    for (const auto& c : cases) {
        // Without this reset the next create would throw, since the tool of the previous row still
        // holds the single place. The reset also brings back the start presets that some rows
        // depend on.
        platform::core::ServiceContext::resetForTests();
        DeviceAdapt::setScaleFactor(2);
        // The returned pointer can be dropped, because the tool is kept by its own static
        // instance.
        LayoutHelper::create(stage);
        quad->setScale(1);
        LayoutHelper::setObjectToOperate(quad);
        press(LayoutHelper::KEY_F2);
        for (int k : c.keys)
            press(k);
        EXPECT_DOUBLE_EQ(quad->scaleX(), c.scale) << c.name;
        EXPECT_DOUBLE_EQ(quad->scaleY(), c.scale) << c.name;
    }
}

// Keys are pressed in the order listed, and a preset chosen in one mode still holds after
// switching to another. The start step is 10 design units, so a move right gives 10 / 2 = 5; key 4
// makes it 100, which moves by 50.
TEST_F(LayoutHelperTest, ArrowsActByMode) {
    struct Case {
        const char* name;
        std::vector<int> keys;
        // In scale mode the left and right arrows change the width by the step, not by the factor:
        // 100 + 10 / 2 = 105 gives scale 1.05, and 100 - 100 / 2 = 50 gives 0.5.
        double x, y, rotationDegrees, scaleX;
    };
    using L = LayoutHelper;
    // Scale factor 2: a design unit is half a screen unit.
    const std::vector<Case> cases = {
        {"move right by the start step", {L::KEY_RIGHT}, 5, 0, 0, 1},
        {"move left and up by 50", {L::KEY_3, L::KEY_LEFT, L::KEY_UP}, -25, -25, 0, 1},
        {"move down by 100", {L::KEY_F1, L::KEY_4, L::KEY_DOWN}, 0, 50, 0, 1},
        {"preset 1 moves one screen unit", {L::KEY_1, L::KEY_RIGHT, L::KEY_DOWN}, 1, 1, 0, 1},
        {"rotate right by the start angle", {L::KEY_F3, L::KEY_RIGHT}, 0, 0, 15, 1},
        {"after 2 a rotation is 10 degrees", {L::KEY_2, L::KEY_F3, L::KEY_DOWN}, 0, 0, 10, 1},
        {"left and up turn back", {L::KEY_F3, L::KEY_4, L::KEY_LEFT, L::KEY_UP}, 0, 0, -60, 1},
        {"wider by 10 design units", {L::KEY_F2, L::KEY_RIGHT}, 0, 0, 0, 1.05},
        {"narrower by 100 design units", {L::KEY_F2, L::KEY_4, L::KEY_LEFT}, 0, 0, 0, 0.5},
        {"other keys do nothing", {65, 13, 32, 113 + 10}, 0, 0, 0, 1},
    };
    for (const auto& c : cases) {
        platform::core::ServiceContext::resetForTests();
        DeviceAdapt::setScaleFactor(2);
        LayoutHelper::create(stage);
        // The same quad serves all rows, so what the previous row did to it has to be undone
        // first.
        quad->setPosition(0, 0);
        quad->setRotation(0);
        quad->setScale(1);
        LayoutHelper::setObjectToOperate(quad);
        for (int k : c.keys)
            press(k);
        EXPECT_DOUBLE_EQ(quad->x(), c.x) << c.name;
        EXPECT_DOUBLE_EQ(quad->y(), c.y) << c.name;
        // The quad keeps its rotation in radians, while the table and the tool's angles are in
        // degrees.
        EXPECT_NEAR(quad->rotation(), c.rotationDegrees * DEG, 1e-9) << c.name;
        EXPECT_DOUBLE_EQ(quad->scaleX(), c.scaleX) << c.name;
        // The height follows the width even though the arrows used are the horizontal ones.
        EXPECT_DOUBLE_EQ(quad->scaleY(), c.scaleX) << c.name << " (uniform)";
    }
}

// The y axis points down, so 7, in the pad's top left, gives 0, 0 and 1, at the bottom left, gives
// 0, 50. The 5 takes the middle, 50, 25, and the 0 acts like the 7.
TEST_F(LayoutHelperTest, TheNumberPadPutsThePivotWhereThePadHasTheKey) {
    struct Case {
        int digit;
        double pivotX, pivotY;
    };
    const std::vector<Case> cases = {{1, 0, 50},  {2, 50, 50},  {3, 100, 50}, {4, 0, 25},
                                     {5, 50, 25}, {6, 100, 25}, {7, 0, 0},    {8, 50, 0},
                                     {9, 100, 0}, {0, 0, 0}};
    LayoutHelper::create(stage);
    LayoutHelper::setObjectToOperate(quad);
    for (const auto& c : cases) {
        // A pivot that no key produces is set first, so a key that did nothing would not pass as
        // 0, 0.
        quad->setPivotX(33);
        quad->setPivotY(33);
        // Relies on the ten key codes following one another in digit order.
        press(LayoutHelper::NUMPAD_0 + c.digit);
        EXPECT_DOUBLE_EQ(quad->pivotX(), c.pivotX) << c.digit;
        EXPECT_DOUBLE_EQ(quad->pivotY(), c.pivotY) << c.digit;
    }
}

TEST_F(LayoutHelperTest, ModeAndPresetKeysCountWithoutAnObject) {
    // No object is named yet: the mode and preset keys are remembered, while the arrow and the
    // pivot key leave the quad as it was.
    auto tool = LayoutHelper::create(stage);
    press({LayoutHelper::KEY_F2, LayoutHelper::KEY_4, LayoutHelper::KEY_UP,
           LayoutHelper::NUMPAD_0 + 5});
    EXPECT_EQ(tool->mode(), LayoutHelper::STATE_SCALE);
    // One press of 4 sets all three presets, whatever the mode.
    EXPECT_EQ(tool->step(), 100);
    EXPECT_EQ(tool->scaleFactor(), 1.5);
    EXPECT_EQ(tool->angle(), 30);
    EXPECT_EQ(quad->scaleX(), 1);
    EXPECT_EQ(quad->pivotX(), 0);
    // Named now: the keys pressed before take effect.
    LayoutHelper::setObjectToOperate(quad);
    // The mode and factor chosen before the quad was named apply now: 1 * 1.5.
    press(LayoutHelper::KEY_UP);
    EXPECT_DOUBLE_EQ(quad->scaleX(), 1.5);
    press(LayoutHelper::KEY_F3);
    EXPECT_EQ(tool->mode(), LayoutHelper::STATE_ROTATE);
    press(LayoutHelper::KEY_1);
    EXPECT_EQ(tool->step(), 2) << "one screen unit at scale factor 2";
    EXPECT_EQ(tool->angle(), 5);
}

TEST_F(LayoutHelperTest, WithoutAToolNothingHappens) {
    // Naming an object without a tool is allowed, and the name is kept: the tool created further
    // down moves this quad without being told again.
    LayoutHelper::setObjectToOperate(quad);
    LayoutHelper::simulateKey(LayoutHelper::KEY_RIGHT);
    press(LayoutHelper::KEY_RIGHT);
    EXPECT_EQ(quad->x(), 0);
    // With one, a simulated key acts as a pressed one.
    LayoutHelper::create(stage);
    LayoutHelper::simulateKey(LayoutHelper::KEY_RIGHT);
    EXPECT_DOUBLE_EQ(quad->x(), 5);
    // A disposed tool no longer listens.
    LayoutHelper::instance()->dispose();
    press(LayoutHelper::KEY_RIGHT);
    // Still 5; a tool that went on listening would have moved the quad to 10.
    EXPECT_DOUBLE_EQ(quad->x(), 5);
}

TEST_F(LayoutHelperTest, NamingAnObjectKeepsItNotAlive) {
    LayoutHelper::create(stage);
    // This quad is not put on the stage, so the local pointer is its only owner.
    auto other = platform::display::Quad::create(10, 10);
    LayoutHelper::setObjectToOperate(other);
    EXPECT_EQ(LayoutHelper::objectToOperate(), other);
    std::weak_ptr<platform::display::Quad> watch = other;
    other.reset();
    // The tool must hold the object weakly; a strong reference would keep it alive here.
    EXPECT_TRUE(watch.expired());
    EXPECT_FALSE(LayoutHelper::objectToOperate());
    press(LayoutHelper::KEY_RIGHT);  // nothing named any more: nothing to act on
    // The quad on the stage was not named, so the key must not fall back to it.
    EXPECT_EQ(quad->x(), 0);
}

}  // namespace
