/*
 * Drives whole levels through the board driver and checks what comes out: repeatable replays,
 * tutorial moves, swipes, taps and a failed load. The fixture supplies the driver, and its
 * location holds the counters and process flags that the tests read and sometimes set by hand. A
 * swap plays out over frames, so a test that wants its result first steps the driver with
 * advanceFrames or runUntilIdle.
 */
#include "project/location/driver/BoardDriver.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "project/location/GameLocation.h"
#include "project/location/RulesFixture.h"

namespace project::location::driver {
namespace {

class BoardDriverTest : public support::board::RulesFixture {
protected:
    // The defaulted comparison covers grid, counters and score together, so two replays that
    // differ in just one of them are unequal.
    struct Outcome {
        std::vector<std::vector<int>> grid;
        int matchCount, bombCount, turns;
        std::int64_t score;
        bool operator==(const Outcome&) const = default;
    };
    // Loads the level again on the shared driver, so successive calls start from the same point.
    // It stops early once findMove has nothing to offer; with moves = 0 it returns the freshly
    // dealt board.
    Outcome replay(int level, std::uint64_t seed, int moves) {
        driver->load(level, seed);
        for (int k = 0; k < moves; ++k) {
            const auto move = driver->findMove();
            if (!move) break;
            driver->swapTiles(move->first, move->second);
            driver->runUntilIdle();
        }
        auto& l = driver->location();
        return {driver->tileGrid(), l.matchCount, l.bombCount, l.matchTurnCount, driver->score()};
    }
};

TEST_F(BoardDriverTest, TheSameLevelSeedAndMovesGiveTheSameBoard) {
    const auto a = replay(30, 11, 12);
    const auto b = replay(30, 11, 12);
    EXPECT_EQ(a, b);
    EXPECT_GT(a.matchCount, 0);
    // Twelve counted turns show that the replay did not break off early for want of a move.
    EXPECT_EQ(a.turns, 12);
}

TEST_F(BoardDriverTest, AnotherSeedGivesAnotherBoard) {
    const auto a = replay(30, 11, 0);
    const auto b = replay(30, 12, 0);
    EXPECT_NE(a.grid, b.grid);
}

TEST_F(BoardDriverTest, LevelTwosTutorialSwapMakesABomb) {
    driver->appData()->wasTip4 = false;
    driver->load(2, 1);
    driver->swapTiles({3, 5}, {2, 5});
    driver->advanceFrames(20);
    int bombs = 0;
    // Tile number 8 is the bomb; the match of the swap must leave exactly one on the whole grid.
    for (const auto& row : driver->tileGrid())
        bombs += static_cast<int>(std::count(row.begin(), row.end(), 8));
    EXPECT_EQ(bombs, 1) << driver->describe();
    EXPECT_EQ(driver->location().matchTurnCount, 1);
}

TEST_F(BoardDriverTest, LevelFivesBombAndCrossGoOffTogether) {
    driver->appData()->wasTip10 = false;
    driver->load(5, 1);
    ASSERT_EQ(driver->tileNum(3, 5), 8) << driver->describe();
    ASSERT_EQ(driver->tileNum(3, 6), 9);
    driver->swapTiles({3, 5}, {3, 6});
    driver->advanceFrames(20);
    EXPECT_EQ(driver->location().bombCount, 3);
    driver->runUntilIdle();
    EXPECT_TRUE(driver->isIdle());
}

TEST_F(BoardDriverTest, AMissingLevelFailsClearly) {
    EXPECT_THROW(driver->load(999999, 1), std::runtime_error);
    EXPECT_FALSE(driver->isLoaded());
}

TEST_F(BoardDriverTest, ASwipeChoosesTheNeighbourAndSwaps) {
    auto t = support::board::pattern(7, 7);
    // The 1s at (3, 1) and (3, 2) wait for a third: swiping (2, 3) down puts its 1 at (3, 3) and
    // completes columns 1 to 3.
    t[3][1] = t[3][2] = '1';
    t[2][3] = '1';
    play(t);
    driver->swipe(2, 3, BoardDriver::Direction::Down);
    driver->runUntilIdle();
    EXPECT_EQ(driver->location().matchTurnCount, 1);
    EXPECT_EQ(driver->location().matchCount >= 1, true);
}

TEST_F(BoardDriverTest, TouchesAreIgnoredWhileTheBoardIsBusy) {
    auto t = support::board::pattern(7, 7);
    play(t);
    auto& l = driver->location();
    struct Flag {
        const char* name;
        bool* flag;
    };
    for (auto f : {Flag{"changing", &l.isChangingProcess}, Flag{"removing", &l.isRemovingProcess},
                   Flag{"falling", &l.isFallingProcess}, Flag{"rays", &l.isRayProcess},
                   Flag{"shuffling", &l.isShufflingProcess}, Flag{"completed", &l.isCompleted},
                   Flag{"defeated", &l.isDefeated}, Flag{"preDefeated", &l.isPreDefeated},
                   Flag{"pot", &l.potStartedShowing}}) {
        *f.flag = true;
        // Tapped while the flag is up, (1, 1) must not become the selection. The tap on its
        // neighbour (1, 2) then counts as a first tap and starts no swap.
        driver->tap(1, 1);
        *f.flag = false;
        driver->tap(1, 2);
        // Had the first tap been taken, the second would have started a swap.
        EXPECT_FALSE(l.isChangingProcess) << f.name;
        driver->runUntilIdle();
        driver->tap(5, 5);  // a tap far away forgets the selection again
        driver->tap(0, 5);
    }
}

TEST_F(BoardDriverTest, ASwipeTowardTheEdgeSelectsOnlyTheFirstTile) {
    play(support::board::pattern(5, 5));
    // Row 0 has no neighbour above it, so the swipe has no second tile to swap with.
    driver->swipe(0, 2, BoardDriver::Direction::Up);
    EXPECT_FALSE(driver->location().isChangingProcess);
}

}  // namespace
}  // namespace project::location::driver
