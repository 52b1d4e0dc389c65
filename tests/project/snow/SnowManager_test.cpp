/*
 * Checks how snowflakes are spawned, moved and dropped, and how scrolling changes their vertical
 * speed. The flake tests give a manager an empty sprite, overwrite the position or speed of its
 * flakes and call step() by hand, so plain arithmetic predicts the outcome. The speed multiplier
 * is static, so it outlives a single test.
 */
#include "project/snow/SnowManager.h"

#include <gtest/gtest.h>

#include "Main.h"
#include "platform/core/Random.h"
#include "project/screen/ScreenFixture.h"
#include "project/snow/SnowFlake.h"

namespace {

using project::snow::SnowFlake;
using project::snow::SnowManager;

class SnowTest : public screen_test::ScreenFixture {};

TEST_F(SnowTest, ScrollPositionSetsTheSpeedMultiplierWithinItsLimits) {
    struct Case {
        double posY;
        double multiplier;
    };
    // The first call only remembers; each later move counts from the last change.
    const Case cases[] = {{100, 1}, {100, 1}, {110, 2}, {109, 0.8}, {104, 0.7}, {104, 1}};
    // Row order matters, as the position is remembered between calls. The move of -1 takes 0.2 off
    // the multiplier, yet -5 stops at the lower limit of 0.7; the last row leaves the static at 1
    // again.
    for (const auto& c : cases) {
        SnowManager::setScrollPosition(c.posY);
        EXPECT_DOUBLE_EQ(SnowFlake::verticalSpeedMultiplier, c.multiplier) << "posY " << c.posY;
    }
}

TEST_F(SnowTest, MainMenuSnowStartsWithSixtyFlakesAndAddsOneEveryEighthStep) {
    platform::core::Random::global().seed(7);
    auto layer = platform::display::Sprite::create();
    auto snow = SnowManager::create(layer, 60, 8);
    ASSERT_EQ(snow->snowflakes.size(), 60u);
    for (const auto& f : snow->snowflakes) {
        EXPECT_GE(f->dy, 0.866 * 3 - 1e-9);  // every flake falls
        EXPECT_GE(f->content->scaleX(), 0.5);
        EXPECT_LE(f->content->scaleX(), 1.0);
    }
    for (const auto& f : snow->snowflakes)
        f->dx = f->dy = 0;  // none leaves, so the count shows the spawns
    // Steps 8 and 16 wrap the index to 0 and add a flake; integer division gives 60, then 61, then
    // 62.
    for (int step = 1; step <= 16; ++step) {
        snow->step();
        EXPECT_EQ(snow->snowflakeCreatingIndex(), step % 8) << step;
        EXPECT_EQ(snow->snowflakes.size(), 60u + step / 8) << step;
    }
    EXPECT_EQ(layer->numChildren(), 62);
    snow->destroy();
    EXPECT_EQ(layer->numChildren(), 0);
    EXPECT_TRUE(snow->snowflakes.empty());
}

TEST_F(SnowTest, AFlakeBeyondTheRightEdgeGoesWhileStillAboveTheBottom) {
    auto layer = platform::display::Sprite::create();
    auto snow = SnowManager::create(layer, 1, 1000);
    // A copy of the handle, so the flake can still be read once the manager has dropped it.
    auto flake = snow->snowflakes.at(0);
    flake->content->setPosition(Main::stageWidth + 1, 10);
    flake->dx = 0;
    flake->dy = 1;
    snow->step();
    EXPECT_TRUE(snow->snowflakes.empty());
    EXPECT_EQ(flake->content->parent(), nullptr);
    EXPECT_TRUE(flake->isDisposed);
}

TEST_F(SnowTest, AFlakeLeftOfTheStageStaysUntilItFallsOut) {
    auto layer = platform::display::Sprite::create();
    auto snow = SnowManager::create(layer, 1, 1000);
    auto flake = snow->snowflakes.at(0);
    // At a multiplier of 1, y goes from 5 above the bottom to 2 above, then 1 and 4 below.
    flake->content->setPosition(-200, Main::stageHeight - 5);
    flake->dx = -1;
    flake->dy = 3;
    snow->step();
    EXPECT_EQ(snow->snowflakes.size(), 1u);
    snow->step();
    snow->step();
    EXPECT_TRUE(snow->snowflakes.empty());
}

}  // namespace
