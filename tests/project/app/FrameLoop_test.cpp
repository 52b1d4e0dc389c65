// The frame loop, the display layers and the game blocker.
#include <gtest/gtest.h>

#include <memory>

#include "Main.h"
#include "orrinFramework/motion/MainJuggler.h"
#include "orrinFramework/util/DeviceAdapt.h"
#include "platform/display/Sprite.h"
#include "platform/display/Stage.h"
#include "platform/tween/Juggler.h"
#include "project/app/AppLayers.h"
#include "project/app/AppLooper.h"
#include "project/app/Application.h"
#include "project/app/GameBlocker.h"
#include "project/screen/Screen.h"
#include "platform/core/ServiceContext.h"

using platform::display::Sprite;
using platform::display::Stage;
using project::app::AppLayers;
using project::app::Application;
using project::app::AppLooper;
using project::app::GameBlocker;

namespace {

// Stands in for a game screen: it overrides step() with a bare count, so a test can compare the
// number of steps directly with the number of frames it ran.
class CountingScreen : public project::screen::Screen {
public:
    CountingScreen() : Screen("test") {}
    void step() override { ++steps; }
    int steps = 0;
};

// Building AppLayers is enough to attach the layers to the root. Child index 0 is the bottom, so
// the expected list runs from the game screen up to the cheat layer, and inOrder() has to agree
// with the real child order.
TEST(AppLayers, SixLayersBottomToTopUnderARootAtMaxAlpha) {
    auto root = Sprite::create();
    AppLayers layers(*root);
    ASSERT_EQ(root->numChildren(), 6);
    const auto order = layers.inOrder();
    const std::shared_ptr<Sprite> expected[] = {layers.screen, layers.dialog,      layers.upPath,
                                                layers.gate,   layers.gameBlocker, layers.cheat};
    for (int i = 0; i < 6; ++i) {
        EXPECT_EQ(root->getChildAt(i), expected[i]) << "layer " << i;
        EXPECT_EQ(order[static_cast<std::size_t>(i)], expected[i]);
    }
    // The root takes its alpha from the constant, and the strict comparison after it also fails if
    // someone raises that constant to a full 1.0.
    EXPECT_DOUBLE_EQ(root->alpha(), Application::MAX_ALPHA);
    EXPECT_LT(root->alpha(), 1.0);
}

// Runs the looper on a stage that is advanced by hand, so the number of frames is exact and no
// real time passes.
class LooperTest : public ::testing::Test {
protected:
    // Members are initialised in declaration order, so the stage has to stay above the looper that
    // is built from it.
    std::shared_ptr<Stage> stage = Stage::create(800, 600);
    std::shared_ptr<AppLooper> looper = std::make_shared<AppLooper>(stage);
    std::shared_ptr<CountingScreen> screen = std::make_shared<CountingScreen>();
    void frames(int n) {
        for (int i = 0; i < n; ++i)
            stage->advanceFrame(1.0 / 60);
    }
};

// No start() is called here: init() alone must leave the loop running.
TEST_F(LooperTest, StepsTheCurrentScreenOncePerFrame) {
    looper->init();
    looper->setCurrentScreen(screen);
    frames(60);
    EXPECT_TRUE(looper->isRunning());
    EXPECT_EQ(screen->steps, 60);
}

// If the second start() hooked the looper to the stage again, ten frames would give 20 steps
// instead of 10.
TEST_F(LooperTest, StartingARunningLoopDoesNotStepTwice) {
    looper->start();
    looper->start();
    looper->setCurrentScreen(screen);
    frames(10);
    EXPECT_EQ(screen->steps, 10);
}

// Walks through both ways of having nothing to step: a stopped loop, and a running loop with no
// screen. The fixture keeps its own pointer to the screen, so the count survives
// destroyCurrentScreen() and goes from 3 to 4 once the same screen is set again.
TEST_F(LooperTest, StoppedOrWithoutAScreenNothingIsStepped) {
    looper->start();
    looper->setCurrentScreen(screen);
    frames(3);
    looper->stop();
    looper->stop();
    frames(5);
    EXPECT_FALSE(looper->isRunning());
    EXPECT_EQ(screen->steps, 3);
    looper->start();
    looper->destroyCurrentScreen();  // a screen change is under way
    frames(5);
    EXPECT_EQ(screen->steps, 3);
    looper->setCurrentScreen(screen);
    frames(1);
    EXPECT_EQ(screen->steps, 4);
}

// The screen is set and the loop is running when destroy() comes, so a count of 0 shows that not
// even the next frame reaches the screen.
TEST_F(LooperTest, DestroyStopsTheLoop) {
    looper->start();
    looper->setCurrentScreen(screen);
    looper->destroy();
    frames(2);
    EXPECT_EQ(screen->steps, 0);
    EXPECT_FALSE(looper->isRunning());
}

class BlockerTest : public ::testing::Test {
protected:
    // The reset has to come first, because it also drops the installed main juggler. The blocker's
    // time-out then runs on this test's clock, which moves only through frames().
    void SetUp() override {
        platform::core::ServiceContext::resetForTests();
        // The scale factor is deliberately not 1: the cover is still expected to measure the plain
        // stage size of 1024 by 768.
        orrinFramework::util::DeviceAdapt::setScaleFactor(2);
        Main::stageWidth = 1024;
        Main::stageHeight = 768;
        orrinFramework::motion::MainJuggler::install(clock);
    }
    // The blocker is destroyed while its juggler is still installed, and only then are the
    // services reset.
    void TearDown() override {
        blocker->destroy();
        platform::core::ServiceContext::resetForTests();
    }
    void frames(int n) {
        for (int i = 0; i < n; ++i)
            clock->advanceTime(1.0 / 60);
    }
    std::shared_ptr<platform::tween::Juggler> clock = std::make_shared<platform::tween::Juggler>();
    std::shared_ptr<Sprite> layer = Sprite::create();
    std::shared_ptr<GameBlocker> blocker = std::make_shared<GameBlocker>(layer);
};

// The layer is added above another sprite, and the touches land near two opposite corners and in
// the centre. Each must hit the blocker's own image, so a cover that is too small or off its place
// fails at one of the points.
TEST_F(BlockerTest, CoversTheWholeStageAndSwallowsTouches) {
    auto below = Sprite::create();
    auto stage = Stage::create(1024, 768);
    stage->addChild(below);
    stage->addChild(layer);
    blocker->createBlock();
    ASSERT_TRUE(blocker->isBlocking());
    const auto& back = blocker->backImage();
    EXPECT_DOUBLE_EQ(back->width(), 1024);
    EXPECT_DOUBLE_EQ(back->height(), 768);
    EXPECT_TRUE(back->touchable());
    for (auto [x, y] : {std::pair{1.0, 1.0}, {512.0, 384.0}, {1020.0, 760.0}})
        EXPECT_EQ(stage->hitTest({x, y}), back.get()) << x << "," << y;
}

// 419 frames are just under 7 seconds and 421 just over. The check skips frame 420 itself, where
// the rounding of many added sixtieths could decide the result.
TEST_F(BlockerTest, RemovesItselfSevenSecondsLater) {
    blocker->createBlock();
    frames(7 * 60 - 1);
    EXPECT_TRUE(blocker->isBlocking());
    EXPECT_EQ(layer->numChildren(), 1);
    frames(2);
    EXPECT_FALSE(blocker->isBlocking());
    EXPECT_EQ(layer->numChildren(), 0);
}

// A second createBlock() must replace the first time-out as well as the image. If the old time-out
// were left running, it would remove the new block 2 seconds after the second call, and the check
// 5 seconds after it would fail.
TEST_F(BlockerTest, ASecondBlockRestartsTheSevenSecondsAndStaysSingle) {
    blocker->createBlock();
    frames(5 * 60);
    blocker->createBlock();
    EXPECT_EQ(layer->numChildren(), 1);
    frames(5 * 60);  // 10 s after the first block, 5 s after the second
    EXPECT_TRUE(blocker->isBlocking());
    frames(2 * 60 + 1);
    EXPECT_FALSE(blocker->isBlocking());
}

// Covers destroyBlock() before any block exists and again after the block has gone. The 8 seconds
// at the end outlast the 7-second time-out, so a timer left behind would have fired by then.
TEST_F(BlockerTest, DestroyBlockIsSafeWithoutABlockAndTwice) {
    blocker->destroyBlock();
    blocker->createBlock();
    blocker->destroyBlock();
    blocker->destroyBlock();
    EXPECT_FALSE(blocker->isBlocking());
    EXPECT_EQ(layer->numChildren(), 0);
    frames(8 * 60);  // the cancelled time-out does nothing later
    EXPECT_EQ(layer->numChildren(), 0);
}

}  // namespace
