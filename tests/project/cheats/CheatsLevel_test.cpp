// The cheat panel's S key on a level in play: a reshuffle of its board starts and runs out.
#include <gtest/gtest.h>

#include <memory>

#include "project/cheats/Cheats.h"
#include "project/location/GameLocation.h"
#include "project/location/RulesFixture.h"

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

}  // namespace
