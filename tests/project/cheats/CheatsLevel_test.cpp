// The cheat panel on a level in play: the S key starts a reshuffle of its board that runs out,
// and the level's countdown ends a developer's test time once its last ten seconds begin.
#include <gtest/gtest.h>

#include <memory>

#include "project/app/Application.h"
#include "project/cheats/Cheats.h"
#include "project/data/AppData.h"
#include "project/location/GameLocation.h"
#include "project/location/RulesFixture.h"
#include "project/location/menu/StarProgress.h"

namespace {

using project::cheats::Cheats;

class CheatsOnALevelTest : public support::board::RulesFixture {};

TEST_F(CheatsOnALevelTest, SStartsAReshuffleOfTheBoardInPlay) {
    driver->load(30, 11);
    driver->runUntilIdle();
    auto cheats = Cheats::create();
    auto& level = driver->location();
    ASSERT_FALSE(level.isShufflingProcess);
    cheats->onKeyDown(83);
    EXPECT_TRUE(level.isShufflingProcess);
    EXPECT_FALSE(cheats->isMenuOpen());
    driver->runUntilIdle();
    EXPECT_FALSE(level.isShufflingProcess);
    cheats->destroy();
}

TEST_F(CheatsOnALevelTest, TheCountdownEndsTheTestTimeInItsLastTenSeconds) {
    using project::location::menu::StarProgress;
    driver->withCountdown = true;
    driver->load(30, 11);
    // The level's low-time tips would stop the countdown near its end.
    auto data = project::app::Application::instance().data;
    ASSERT_TRUE(data);
    data->wasTip13 = true;
    data->wasHelperTip = true;
    auto& bar = driver->location().starProgress;
    ASSERT_TRUE(bar);
    bar->index = StarProgress::BADGE_FRAMES + 3;
    Cheats::cheatedTime = 30;
    driver->advanceFrames(2);
    EXPECT_GE(bar->index, StarProgress::BADGE_FRAMES);
    EXPECT_EQ(Cheats::cheatedTime, 30) << "ten seconds or more left";
    driver->advanceFrames(4);
    ASSERT_LT(bar->index, StarProgress::BADGE_FRAMES);
    EXPECT_EQ(Cheats::cheatedTime, 0);
    Cheats::cheatedTime = 10;
    driver->advanceFrames(1);
    EXPECT_EQ(Cheats::cheatedTime, 0) << "set again on every frame below ten seconds";
    Cheats::resetSharedState();
}

}  // namespace
