/*
 * Checks the display demo from its pure rules up to a running scene. The scale rule and the shapes
 * atlas are tested without a runtime; the last test opens a headless one, starts the demo on it
 * and sends taps in window pixels. Input shows in the tap count only after frames are stepped, so
 * each tap is followed by stepFrames.
 */
#include <gtest/gtest.h>

#include "platform/app/RenderHost.h"
#include "platform/app/Runtime.h"
#include "platform/app/demo/DisplayDemo.h"
#include "platform/display/Sprite.h"
#include "platform/display/Stage.h"
#include "platform/display/TextureAtlas.h"

using namespace platform;
using namespace platform::app;

TEST(DisplayDemo, ScaleFactorRule) {
    // The factor changes between 1400 and 1401, so 1400 itself still gets 2.
    EXPECT_EQ(demo::DisplayDemo::scaleFactorFor(768), 2);
    EXPECT_EQ(demo::DisplayDemo::scaleFactorFor(1400), 2);
    EXPECT_EQ(demo::DisplayDemo::scaleFactorFor(1401), 4);
}

TEST(DisplayDemo, AtlasHoldsFourShapesWithTransparentCorners) {
    auto atlas = demo::DisplayDemo::makeShapesAtlas();
    EXPECT_EQ(atlas->getNames(), (std::vector<std::string>{"ball", "diamond", "star", "tree"}));
    const auto& px = atlas->texture()->root()->pixels();
    // Four 64-pixel cells in one row, four bytes a pixel. The size is asserted first because the
    // lines below index into the buffer. Alpha is the fourth byte: pixel (32, 32) has it at (32 x
    // 256 + 32) x 4 + 3 = 32899.
    ASSERT_EQ(px.size(), 256u * 64 * 4);
    EXPECT_EQ(px[3], 0);                          // corner of the ball's cell
    EXPECT_EQ(px[(32 * 256 + 32) * 4 + 3], 255);  // centre of the ball
}

TEST(DisplayDemo, TheTapButtonCountsTapsOverItOnly) {
    RuntimeConfig c;
    c.headless = true;
    c.recordingOnly = true;
    c.width = 1600;
    c.height = 1500;  // factor 4: 1536 logical units, the 768-unit scene doubled
    Runtime rt(c);
    ASSERT_TRUE(rt.open());
    LaunchOptions o;
    demo::DisplayDemo::start(rt, o);
    rt.stepFrames(1);
    EXPECT_GT(rt.renderHost().drawCallsOfLastFrame(), 0);
    auto root = demo::DisplayDemo::root();
    // 1500 / 1536 fits the logical height to the window and the 2 is the doubled scene: 1.953125
    // in all.
    EXPECT_NEAR(root->scaleX(), 1500.0 / 1536.0 * 2, 1e-9);
    auto button = root->getChildByName("button0");
    ASSERT_NE(button, nullptr);
    auto b = button->getBounds(nullptr);  // stage units = window pixels here
    rt.tap(static_cast<float>(b.x + b.width / 2), static_cast<float>(b.y + b.height / 2));
    rt.stepFrames(1);
    EXPECT_EQ(demo::DisplayDemo::tapCount(), 1);
    // A point near the window's corner, away from the button: the count must stay at 1.
    rt.tap(5, 5);
    rt.stepFrames(1);
    EXPECT_EQ(demo::DisplayDemo::tapCount(), 1);
    // Pressed over the button, released away from it: no tap.
    rt.drag({{static_cast<float>(b.x + 5), static_cast<float>(b.y + 5)}, {5, 5}}, 3);
    rt.stepFrames(5);
    EXPECT_EQ(demo::DisplayDemo::tapCount(), 1);
}
