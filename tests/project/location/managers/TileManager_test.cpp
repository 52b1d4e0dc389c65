/*
 * Checks how matches and single removals change the board: where a bonus appears, how locks and
 * layers take hits, how pending removals lead into the fall, and how a level ends. Many tests call
 * the tile manager directly after play, so the first result can be read before a frame has passed;
 * the later phases are reached by stepping frames or running until idle. Locks, cell layers, the
 * block count and the bomb count are the state on which these paths meet, and raised events show
 * the end of a level.
 */
#include "project/location/managers/TileManager.h"

#include <gtest/gtest.h>

#include "project/location/BackMatrix.h"
#include "project/location/BackTile.h"
#include "project/location/GameLocation.h"
#include "project/location/Tile.h"
#include "project/location/TileMatrix.h"
#include "project/location/managers/BombExploder.h"
#include "project/location/managers/TileChanger.h"
#include "support/net/FakeHttpClient.h"
#include "project/location/RulesFixture.h"

namespace project::location::managers {
namespace {

using support::board::pattern;

class TileManagerTest : public support::board::RulesFixture {
protected:
    std::shared_ptr<Tile> at(int i, int j) { return loc().tileMatrix->getValue(i, j); }
    TileManager& hub() { return *loc().tileManager; }
};

// ---- bonus cells ------------------------------------------------------------------------------
TEST_F(TileManagerTest, ASwappedTileAtTheLeftEndOfFourGetsTheBomb) {
    auto t = pattern(7, 7);
    t[3][1] = t[3][2] = t[3][3] = '1';
    // One row below the gap at (3, 0): swapping it up completes four in a row, with the moved tile
    // at the left end.
    t[4][0] = '1';
    play(t);
    driver->tap(4, 0);
    driver->tap(3, 0);
    driver->advanceFrames(20);
    // The cell of the swapped tile wins here. Without a swap the bonus would go to the last cell
    // of the group, (3, 3).
    EXPECT_EQ(tile(3, 0), 8);
    EXPECT_EQ(tile(3, 1), 0);
    EXPECT_EQ(tile(3, 3), 0);
    EXPECT_EQ(loc().matchCount, 1);
    EXPECT_EQ(loc().matchTurnCount, 1);
}

struct BonusCellCase {
    const char* name;
    std::vector<std::pair<int, int>> cells;  // colour 1 here
    // Given the cell code 'l', which stands for one lock on the tile over two layers in the cell.
    std::vector<std::pair<int, int>> locked;
    std::pair<int, int> bonusAt;
    int bonus;
};

class BonusCells : public TileManagerTest, public ::testing::WithParamInterface<BonusCellCase> {};

TEST_P(BonusCells, ACascadeGroupGetsItsBonusOnTheLastEmptiedCell) {
    const auto& c = GetParam();
    auto t = pattern(7, 7);
    std::vector<std::string> cells(7, std::string(7, '0'));
    for (auto [i, j] : c.cells) t[i][j] = '1';
    for (auto [i, j] : c.locked) cells[i][j] = 'l';
    play(t, cells);
    // Called without a tap before it, so no swapped tile can claim the bonus and the choice falls
    // to the last cell the group empties.
    ASSERT_TRUE(hub().searchMatch3());
    EXPECT_EQ(tile(c.bonusAt.first, c.bonusAt.second), c.bonus) << driver->describe();
    for (auto [i, j] : c.locked) {
        EXPECT_EQ(tile(i, j), 1) << "a locked tile stays";
        EXPECT_EQ(driver->lockAt(i, j), 0);
        // The lock takes the hit in place of the cell: it goes from 1 to 0 while both layers
        // remain.
        EXPECT_EQ(driver->layersAt(i, j), 2) << "its cell is not hit";
    }
}

INSTANTIATE_TEST_SUITE_P(
    Table, BonusCells,
    ::testing::Values(
        BonusCellCase{"vertical_four_lowest", {{1, 2}, {2, 2}, {3, 2}, {4, 2}}, {}, {4, 2}, 8},
        BonusCellCase{"horizontal_four_rightmost", {{2, 1}, {2, 2}, {2, 3}, {2, 4}}, {}, {2, 4}, 8},
        BonusCellCase{"five_in_a_column", {{0, 3}, {1, 3}, {2, 3}, {3, 3}, {4, 3}}, {}, {4, 3}, 9},
        BonusCellCase{"L_of_two_threes", {{1, 1}, {2, 1}, {3, 1}, {1, 2}, {1, 3}}, {}, {1, 3}, 9},
        BonusCellCase{"locked_lowest_never", {{1, 2}, {2, 2}, {3, 2}, {4, 2}}, {{4, 2}}, {3, 2}, 8},
        BonusCellCase{"six_colour_bomb", {{3, 0}, {3, 1}, {3, 2}, {3, 3}, {3, 4}, {3, 5}}, {},
                      {3, 5}, 10}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(TileManagerTest, AGroupOfLockedTilesOnlyGetsNoBonusAndAnErrorRecord) {
    auto t = pattern(7, 7);
    std::vector<std::string> cells(7, std::string(7, '0'));
    for (int j = 1; j <= 4; ++j) {
        t[2][j] = '1';
        cells[2][j] = 'l';
    }
    auto http = support::net::FakeHttpClient::create();
    // Set before the level starts, so that the error record is caught by the fake client and can
    // be searched below.
    platform::net::HttpClient::setDevice(http);
    play(t, cells);
    ASSERT_TRUE(hub().searchMatch3());
    // With four locked tiles no cell is emptied, which leaves the bonus of a group of four without
    // a place. The tiles stay and the failure is only recorded.
    for (int j = 1; j <= 4; ++j) EXPECT_EQ(tile(2, j), 1);
    bool reported = false;
    for (const auto& s : http->sent()) {
        const auto body = s.request.body.value_or("");
        if (body.find("TileManager startRemovingTiles error") != std::string::npos &&
            body.find("bonusPos == null in startRemovingTiles") != std::string::npos)
            reported = true;
    }
    EXPECT_TRUE(reported);
    // The client is set through a static call and would otherwise outlast this test.
    platform::net::HttpClient::setDevice(nullptr);
}

TEST_F(TileManagerTest, TwoSeparateLinesAreTwoGroups) {
    auto t = pattern(7, 7);
    t[0][0] = t[0][1] = t[0][2] = '1';
    t[5][4] = t[5][5] = t[5][6] = '1';
    play(t);
    ASSERT_TRUE(hub().searchMatch3());
    EXPECT_EQ(loc().matchCount, 2);
    EXPECT_TRUE(loc().isRemovingProcess);
    // Two groups of three unlocked tiles, each waiting for its removal to finish.
    EXPECT_EQ(hub().waitingForRemovingCount(), 6);
}

// ---- removeTile -------------------------------------------------------------------------------
struct RemoveCase {
    const char* name;
    // A digit gives the number of layers; 'l' and 'L' give one and two locks, both over two
    // layers.
    char cell;          // the cell's code letter
    char tileChar;      // the tile
    bool fast;
    int lockAfter;
    int layersAfter;
    bool leavesGrid;
    // 1 when at least one removal is awaited, 0 when there is none. It is no exact count, since a
    // bomb also takes its neighbours.
    int pendingAfter;
    int bombsAfter;
};

class RemoveTile : public TileManagerTest, public ::testing::WithParamInterface<RemoveCase> {};

// A hit is used up by the first thing it meets. A lock loses one level and the tile stays; without
// a lock the tile leaves the grid, the cell loses a layer if it has one, and a bomb goes off.
TEST_P(RemoveTile, FollowsItsOrder) {
    const auto& c = GetParam();
    auto t = pattern(7, 7);
    std::vector<std::string> cells(7, std::string(7, '0'));
    t[3][3] = c.tileChar;
    cells[3][3] = c.cell;
    play(t, cells);
    const int blocks = loc().blockCount();
    hub().removeTile(at(3, 3), c.fast);
    EXPECT_EQ(at(3, 3) == nullptr, c.leavesGrid);
    // The lock is compared only while a tile is still there, so lockAfter means nothing in rows
    // where the tile leaves the grid.
    if (!c.leavesGrid) {
        EXPECT_EQ(driver->lockAt(3, 3), c.lockAfter);
    }
    EXPECT_EQ(driver->layersAt(3, 3), c.layersAfter);
    EXPECT_EQ(hub().waitingForRemovingCount() > 0 ? 1 : 0, c.pendingAfter);
    EXPECT_EQ(loc().bombCount, c.bombsAfter);
    // Losing the last layer takes the cell off the block count. A cell going from two layers to
    // one is not compared here.
    if (c.cell == '1') {
        EXPECT_EQ(loc().blockCount(), blocks - 1);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Table, RemoveTile,
    ::testing::Values(RemoveCase{"lock_two_to_one", 'L', '3', false, 1, 2, false, 0, 0},
                      RemoveCase{"lock_one_to_none", 'l', '3', false, 0, 2, false, 0, 0},
                      RemoveCase{"two_layers_to_one", '2', '3', false, 0, 1, true, 1, 0},
                      RemoveCase{"last_layer", '1', '3', false, 0, 0, true, 1, 0},
                      RemoveCase{"fast_is_not_waited_for", '0', '3', true, 0, 0, true, 0, 0},
                      RemoveCase{"a_bomb_goes_off", '0', 'B', false, 0, 0, true, 1, 1}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(TileManagerTest, AChainedBombTakesItsNeighbours) {
    auto t = pattern(7, 7);
    t[3][3] = 'B';
    t[3][4] = 'B';
    play(t);
    hub().removeTile(at(3, 3));
    EXPECT_EQ(loc().bombCount, 2);
    // The first square and the second one, one column further.
    for (int i = 2; i <= 4; ++i)
        for (int j = 2; j <= 5; ++j) EXPECT_EQ(tile(i, j), 0) << i << "," << j;
    EXPECT_NE(tile(3, 6), 0);
}

TEST_F(TileManagerTest, ATileBeingRemovedIsNotHitAgain) {
    auto t = pattern(7, 7);
    std::vector<std::string> cells(7, std::string(7, '0'));
    cells[3][3] = '2';
    play(t, cells);
    // The pointer is kept because the first removal takes the tile out of the matrix, and a second
    // lookup at (3, 3) would no longer find it.
    auto tile33 = at(3, 3);
    hub().removeTile(tile33);
    hub().removeTile(tile33);
    EXPECT_EQ(driver->layersAt(3, 3), 1);
    EXPECT_EQ(hub().waitingForRemovingCount(), 1);
}

TEST_F(TileManagerTest, ThePendingCountNeverGoesBelowZeroAndTheFallFollows) {
    auto t = pattern(7, 7);
    play(t);
    hub().removeTile(at(6, 0), true);
    hub().removeTile(at(6, 1), true);
    EXPECT_EQ(hub().waitingForRemovingCount(), 0);
    // Ten frames are about 0.17 s, just past the fades. Fast removals were never added to the
    // count, so their end must not subtract from it, yet it must still start the fall.
    driver->advanceFrames(10);  // 0.15 s fades end
    EXPECT_EQ(hub().waitingForRemovingCount(), 0);
    EXPECT_TRUE(loc().isFallingProcess);
    driver->runUntilIdle();
    EXPECT_NE(tile(6, 0), 0);
    EXPECT_NE(tile(6, 1), 0);
}

TEST_F(TileManagerTest, ExplodeBonusSkipsHolesAndEmptyCells) {
    auto t = pattern(5, 5);
    t[0][0] = '#';
    t[0][1] = '.';
    play(t);
    // A hole, an empty cell, a plain tile and two positions outside the five by five board: only
    // (0, 2) may be removed, which leaves one pending removal.
    hub().explodeBonus({{0, 0}, {0, 1}, {0, 2}, {-1, 3}, {9, 9}});
    EXPECT_EQ(tile(0, 2), 0);
    EXPECT_EQ(hub().waitingForRemovingCount(), 1);
}

TEST_F(TileManagerTest, ForcedRemovalsAndChangesHitNothing) {
    auto t = pattern(5, 5);
    std::vector<std::string> cells(5, std::string(5, '2'));
    play(t, cells);
    hub().forceRemoveTile(at(1, 1));
    EXPECT_EQ(tile(1, 1), 0);
    EXPECT_EQ(driver->layersAt(1, 1), 2);
    // The tile becomes a cross bomb in place; neither its cell's layers nor the bomb count may
    // react.
    hub().forceChangeTile(at(2, 2), 9);
    EXPECT_EQ(tile(2, 2), 9);
    EXPECT_EQ(driver->layersAt(2, 2), 2);
    EXPECT_EQ(loc().bombCount, 0);
}

// ---- the settle step and the final blast ------------------------------------------------------
TEST_F(TileManagerTest, TheLastLayerWinsOnceAndTheFinalBlastEndsTheLevel) {
    auto t = pattern(7, 7);
    std::vector<std::string> cells(7, std::string(7, '0'));
    t[6][1] = t[6][2] = t[6][3] = '1';
    // The only block of the level lies under the middle of the match, so this one group brings the
    // count from 1 to 0.
    cells[6][2] = '1';
    play(t, cells);
    ASSERT_EQ(loc().blockCount(), 1);
    ASSERT_TRUE(hub().searchMatch3());
    EXPECT_TRUE(loc().isCompleted);
    driver->runUntilIdle();
    const auto& e = driver->raisedEvents();
    ASSERT_GE(e.size(), 2u);
    // The final blast removes more tiles after the win, and those removals must not announce the
    // win again.
    EXPECT_EQ(std::count(e.begin(), e.end(), "preCompletedEvent"), 1);
    EXPECT_EQ(e.back(), "completedEvent");
}

TEST_F(TileManagerTest, ALostLevelIsNotWonByACascade) {
    auto t = pattern(7, 7);
    std::vector<std::string> cells(7, std::string(7, '0'));
    t[6][1] = t[6][2] = t[6][3] = '1';
    cells[6][2] = '1';
    play(t, cells);
    loc().isDefeated = true;
    hub().searchMatch3();
    driver->runUntilIdle(300);
    // The completed flag is set even on a lost level; what must not happen is that an event is
    // raised.
    EXPECT_TRUE(loc().isCompleted);
    EXPECT_TRUE(driver->raisedEvents().empty());
}

TEST_F(TileManagerTest, TheFinalBlastSetsOffTheFirstBonusInRowOrderEveryRest) {
    auto t = pattern(7, 7);
    std::vector<std::string> cells(7, std::string(7, '0'));
    // In row order (1, 5) comes before (4, 0), although its column is higher. Its row and column
    // do not pass through (4, 0), so the cross cannot set the bomb off.
    t[1][5] = 'C';
    t[4][0] = 'B';
    cells[6][6] = '1';
    play(t, cells);
    // The block count is forced to 0 and the event dispatched by hand, which starts the final
    // blast without a match to win the level.
    loc().setBlockCount(0);
    loc().allBombsExplodeEvent->dispatch();
    ASSERT_TRUE(loc().bombExploder);
    // The first detonation has to fall between frame 23 and frame 25, roughly 0.38 to 0.42 s after
    // the start.
    driver->advanceFrames(23);  // 0.38 s
    EXPECT_EQ(tile(1, 5), 9);
    driver->advanceFrames(2);
    EXPECT_EQ(loc().bombCount, 1) << "the cross bomb first";
    EXPECT_EQ(tile(4, 0), 8) << "the bomb waits for the next rest";
    driver->runUntilIdle();
    EXPECT_NE(tile(4, 0), 8);
    EXPECT_GE(loc().bombCount, 2);
    EXPECT_EQ(driver->raisedEvents().back(), "completedEvent");
}

TEST_F(TileManagerTest, WithNoBonusLeftTheLevelEndsAfterTheWait) {
    play(pattern(5, 5));
    loc().setBlockCount(0);
    loc().allBombsExplodeEvent->dispatch();
    // The same wait applies without a bonus on the board: nothing at 23 frames, the end of the
    // level by frame 25.
    driver->advanceFrames(23);
    EXPECT_TRUE(driver->raisedEvents().empty());
    driver->advanceFrames(2);
    ASSERT_FALSE(driver->raisedEvents().empty());
    EXPECT_EQ(driver->raisedEvents().back(), "completedEvent");
}

TEST_F(TileManagerTest, TheTimeOutOffersThePreDefeatUnlessARefillRuns) {
    play(pattern(5, 5), {}, 9);
    bool refilling = true;
    hub().timeIsOut = [] { return true; };
    // Captured by reference, so changing the local variable later changes the answer for the
    // second check without setting the hook again.
    hub().isTimeRefilling = [&] { return refilling; };
    hub().checkOnAllTilesAreRightPlaces();
    EXPECT_FALSE(loc().isPreDefeated);
    refilling = false;
    hub().checkOnAllTilesAreRightPlaces();
    EXPECT_TRUE(loc().isPreDefeated);
}

// Takes the level, the turn just made and flags that silence a tip; 0 means no tip. Level 1 has
// tips after turns 1 and 2, while levels 2 to 4 show theirs after turn 1.
TEST(TileManagerTips, TheTurnTipsOfTheFirstLevels) {
    EXPECT_EQ(TileManager::tipAfterTurn(1, 1, false, false, false, false), 2);
    EXPECT_EQ(TileManager::tipAfterTurn(1, 2, false, false, false, false), 3);
    EXPECT_EQ(TileManager::tipAfterTurn(1, 3, false, false, false, false), 0);
    EXPECT_EQ(TileManager::tipAfterTurn(1, 1, true, false, false, false), 0);
    EXPECT_EQ(TileManager::tipAfterTurn(2, 1, false, false, false, false), 5);
    EXPECT_EQ(TileManager::tipAfterTurn(3, 1, false, false, false, false), 7);
    EXPECT_EQ(TileManager::tipAfterTurn(4, 1, false, false, false, false), 9);
    EXPECT_EQ(TileManager::tipAfterTurn(4, 1, false, false, false, true), 0);
    EXPECT_EQ(TileManager::tipAfterTurn(5, 1, false, false, false, false), 0);
}

}  // namespace
}  // namespace project::location::managers
