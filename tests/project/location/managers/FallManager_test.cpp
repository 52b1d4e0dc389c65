/*
 * Checks how tiles fall, slide sideways into gaps and enter at the top, on small boards drawn as
 * text. The grid takes a tile's next cell as soon as a move begins, while its picture follows over
 * the next frames, so a test may check the cell at once but must step frames before it checks for
 * rest. In the drawings '.' is an empty cell that can be filled and '#' a hole that holds no tile,
 * while a lock among the cells keeps its tile in place.
 */
#include "project/location/managers/FallManager.h"

#include <gtest/gtest.h>

#include "project/location/GameLocation.h"
#include "project/location/Tile.h"
#include "project/location/TileMatrix.h"
#include "project/location/managers/TileManager.h"
#include "project/location/RulesFixture.h"

namespace project::location::managers {
namespace {

using support::board::pattern;

class FallManagerTest : public support::board::RulesFixture {
protected:
    std::shared_ptr<Tile> at(int i, int j) { return loc().tileMatrix->getValue(i, j); }
    TileManager& hub() { return *loc().tileManager; }
};

TEST_F(FallManagerTest, ATileFallingFourCellsTakesFourMovesThenRests) {
    auto t = pattern(6, 3);
    // Empties (1, 0) to (4, 0), so the tile at the top has four cells to fall before it meets the
    // one in row 5.
    for (int i = 1; i <= 4; ++i) t[i][0] = '.';
    play(t);
    const auto faller = at(0, 0);
    loc().tileManager->startTilesFalling();
    EXPECT_TRUE(loc().isFallingProcess);
    EXPECT_EQ(faller->i, 1) << "the grid takes the next cell at once";
    // Four moves of 0.12 s; each starts at the frame after the last one ended.
    driver->advanceFrames(28);  // 0.467 s
    // A move of 0.12 s takes 7.2 frames and so ends on the eighth, which makes about 32 frames for
    // four: 28 are too few and 34 enough.
    EXPECT_TRUE(faller->isFalling);
    driver->advanceFrames(6);  // 0.567 s
    EXPECT_FALSE(faller->isFalling);
    EXPECT_EQ(faller->i, 4);
    EXPECT_EQ(at(4, 0), faller);
}

TEST_F(FallManagerTest, ALockedTileStaysAndItsCellBelowFillsFromTheSide) {
    auto t = pattern(5, 3);
    std::vector<std::string> cells(5, std::string(3, '0'));
    // The lock cuts column 1 in two, so the gaps at (3, 1) and (4, 1) can get no tile from
    // straight above.
    cells[2][1] = 'l';
    t[3][1] = '.';
    t[4][1] = '.';
    play(t, cells);
    const auto locked = at(2, 1);
    const auto above = at(1, 1);
    hub().startTilesFalling();
    driver->runUntilIdle();
    EXPECT_EQ(at(2, 1), locked);
    EXPECT_EQ(at(1, 1), above) << "tiles above a lock stay";
    EXPECT_NE(tile(3, 1), 0) << "filled by a diagonal slide";
    EXPECT_NE(tile(4, 1), 0);
}

TEST_F(FallManagerTest, ANewTileEntersBesideAHoleRightFirstThenLeft) {
    auto t = pattern(4, 3);
    // The hole leaves column 1 without an entry of its own, and both its top neighbours are empty.
    // The first call fills (0, 2), the second (0, 0), and the third finds no place.
    t[0][1] = '#';
    t[0][2] = '.';
    t[0][0] = '.';
    play(t);
    hub().createNewAboveTile(1);
    EXPECT_NE(tile(0, 2), 0);
    EXPECT_EQ(tile(0, 0), 0);
    hub().createNewAboveTile(1);
    EXPECT_NE(tile(0, 0), 0);
    hub().createNewAboveTile(1);  // no qualifying cell: nothing enters
    EXPECT_EQ(tile(0, 1), -1);
}

TEST_F(FallManagerTest, AnEnteringTileSlidesInFromAbove) {
    auto t = pattern(4, 3);
    t[0][0] = '.';
    play(t);
    hub().createNewAboveTile(0);
    const auto entering = at(0, 0);
    ASSERT_TRUE(entering);
    EXPECT_TRUE(entering->isFalling);
    // The tile is in the grid already, but its picture starts above its resting place and has to
    // slide down.
    EXPECT_LT(entering->content->y(), entering->pos.y);
    driver->advanceFrames(8);
    EXPECT_FALSE(entering->isFalling);
    EXPECT_DOUBLE_EQ(entering->content->alpha(), 1);
}

TEST_F(FallManagerTest, OnLevelOneAfterTheFirstTurnTheFirstThreeEnteringColoursAreOneTwoThree) {
    // The fixed colours need three things together: this tip unseen, level 1 and a turn count of
    // 1.
    driver->appData()->wasTip1 = false;
    play(pattern(5, 5), {}, 1);
    loc().matchTurnCount = 1;
    std::vector<int> colours;
    for (int k = 0; k < 5; ++k) {
        auto tile = hub().createTileForFalling(k);
        colours.push_back(tile->tileNum);
        // The tile was made just to read its colour, so it is taken away again at once.
        tile->forceRemove();
    }
    EXPECT_EQ(colours[0], 1);
    EXPECT_EQ(colours[1], 2);
    EXPECT_EQ(colours[2], 3);
    // Past the list the colour is drawn: always one of the six.
    EXPECT_GE(colours[3], 1);
    EXPECT_LE(colours[3], 6);
}

TEST_F(FallManagerTest, TheFirstLevelListIsReadOnlyOnTheFirstCountedTurn) {
    driver->appData()->wasTip1 = false;
    play(pattern(5, 5), {}, 1);
    loc().matchTurnCount = 2;
    // With another turn count the draws are random: 12 draws are not all 1, 2, 3 in turn.
    bool all = true;
    for (int k = 0; k < 12; ++k) {
        auto tile = hub().createTileForFalling(k % 5);
        // The flag survives only if the twelve colours run 1, 2, 3 over and over; with six equally
        // likely colours that is one chance in about two billion.
        all = all && tile->tileNum == (k % 3) + 1;
        tile->forceRemove();
    }
    EXPECT_FALSE(all);
}

TEST_F(FallManagerTest, AGapNoTileCanReachStaysEmptyAndTheBoardSettles) {
    auto t = pattern(4, 3);
    std::vector<std::string> cells(4, std::string(3, '0'));
    // Locks across the whole of row 1 block the gap at (2, 1) from above and from both diagonals.
    cells[1][0] = cells[1][1] = cells[1][2] = 'l';
    t[2][1] = '.';
    t[0][0] = '#';
    t[0][2] = '#';
    cells[0][0] = cells[0][2] = '#';
    play(t, cells);
    hub().startTilesFalling();
    // This must return although a cell stays empty: a fall that waited for a full board would go
    // on without end.
    driver->runUntilIdle();
    EXPECT_EQ(tile(2, 1), 0);
    EXPECT_FALSE(loc().isFallingProcess);
}

}  // namespace
}  // namespace project::location::managers
