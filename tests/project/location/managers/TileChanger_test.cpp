/*
 * Checks what a tap or a swap does to the selection, the turn count, the bomb count and the board.
 * Two static rule tables are tested without a board; the other tests lay out tiles and cell codes,
 * start a level with play, tap through the driver and then step frames until the effect can be
 * read. Tile number 0 stands for an empty cell, and 8, 9 and 10 for bomb, cross bomb and colour
 * bomb. Because cleared cells refill as frames go on, the moment at which the board is read is
 * part of each expectation.
 */
#include "project/location/managers/TileChanger.h"

#include <gtest/gtest.h>

#include "project/location/GameLocation.h"
#include "project/location/Tile.h"
#include "project/location/TileMatrix.h"
#include "project/location/managers/TileManager.h"
#include "project/location/RulesFixture.h"

namespace project::location::managers {
namespace {

using support::board::pattern;
using Combo = TileChanger::Combination;

class TileChangerTest : public support::board::RulesFixture {
protected:
    TileChanger& changer() { return *loc().tileChanger; }
    std::shared_ptr<Tile> at(int i, int j) { return loc().tileMatrix->getValue(i, j); }
    // Both taps, then the swap to its end.
    void swapCells(int i1, int j1, int i2, int j2) {
        // The two cells must be neighbours, or the second tap would only move the selection. After
        // the swap the tile from the first cell stands in the second one, so blasts are expected
        // around the exchanged positions.
        driver->tap(i1, j1);
        driver->tap(i2, j2);
        // The second tap already contains the first frame of the swap, so these 19 bring it to 20
        // frames, a third of a second at 60 frames per second.
        driver->advanceFrames(19);
    }
    // Both bounds are inclusive: rows 2 to 4 and columns 3 to 5 cover 9 cells.
    int emptyIn(int i0, int i1, int j0, int j1) {
        int n = 0;
        for (int i = i0; i <= i1; ++i)
            for (int j = j0; j <= j1; ++j) n += tile(i, j) == 0 ? 1 : 0;
        return n;
    }
};

// Plain numbers give None even when they are equal, as with 3 and 3. The order of the two tiles
// makes no difference: 8 with 9 and 9 with 8 are both BombCross.
TEST(TileChangerRules, CombinationTable) {
    EXPECT_EQ(TileChanger::combinationOf(1, 2), Combo::None);
    EXPECT_EQ(TileChanger::combinationOf(3, 3), Combo::None);
    EXPECT_EQ(TileChanger::combinationOf(8, 2), Combo::BonusAndPlain);
    EXPECT_EQ(TileChanger::combinationOf(4, 10), Combo::BonusAndPlain);
    EXPECT_EQ(TileChanger::combinationOf(8, 8), Combo::BombBomb);
    EXPECT_EQ(TileChanger::combinationOf(9, 9), Combo::CrossCross);
    EXPECT_EQ(TileChanger::combinationOf(8, 9), Combo::BombCross);
    EXPECT_EQ(TileChanger::combinationOf(9, 8), Combo::BombCross);
    EXPECT_EQ(TileChanger::combinationOf(10, 10), Combo::ColorColor);
    EXPECT_EQ(TileChanger::combinationOf(10, 8), Combo::BombColor);
    EXPECT_EQ(TileChanger::combinationOf(9, 10), Combo::CrossColor);
}

// The first two arguments are the level and the turns already made, the flags switch single steps
// off. An empty result means that no pair of cells is prescribed: level 2 asks for (3, 5) and (2,
// 5) on turn 0, but for nothing once its flag is set or a turn has been made.
TEST(TileChangerRules, TutorialCellTable) {
    using A = std::array<TileCoo, 2>;
    EXPECT_EQ(TileChanger::tutorialCells(2, 0, false, false, false, false), (A{{{3, 5}, {2, 5}}}));
    EXPECT_FALSE(TileChanger::tutorialCells(2, 0, true, false, false, false));
    EXPECT_FALSE(TileChanger::tutorialCells(2, 1, false, false, false, false));
    EXPECT_EQ(TileChanger::tutorialCells(3, 0, false, false, false, false), (A{{{2, 6}, {1, 6}}}));
    EXPECT_EQ(TileChanger::tutorialCells(4, 0, false, false, false, false), (A{{{2, 3}, {2, 4}}}));
    EXPECT_EQ(TileChanger::tutorialCells(4, 1, false, false, false, false), (A{{{4, 4}, {3, 4}}}));
    EXPECT_FALSE(TileChanger::tutorialCells(4, 1, false, false, true, false));
    EXPECT_EQ(TileChanger::tutorialCells(5, 0, false, false, false, false), (A{{{3, 5}, {3, 6}}}));
    EXPECT_FALSE(TileChanger::tutorialCells(5, 0, false, false, false, true));
    EXPECT_FALSE(TileChanger::tutorialCells(6, 0, false, false, false, false));
    // The hold on detonations takes no flags, so it can still apply on level 4, turn 1, when the
    // prescribed cells for that turn have been switched off.
    EXPECT_TRUE(TileChanger::isDetonationHeld(4, 1));
    EXPECT_TRUE(TileChanger::isDetonationHeld(5, 0));
    EXPECT_FALSE(TileChanger::isDetonationHeld(4, 0));
    EXPECT_FALSE(TileChanger::isDetonationHeld(5, 1));
}

TEST_F(TileChangerTest, OnLevelTwoOnlyTheTutorialCellsAreTaken) {
    driver->appData()->wasTip4 = false;
    play(pattern(7, 7), {}, 2);
    driver->tap(0, 0);
    EXPECT_FALSE(changer().getFirstSelectedTileCoo());
    driver->tap(3, 5);
    ASSERT_TRUE(changer().getFirstSelectedTileCoo());
    EXPECT_EQ(*changer().getFirstSelectedTileCoo(), (TileCoo{3, 5}));
    // A counted turn lifts the restriction to the tutorial cells. The old selection has to be
    // cleared as well, or (3, 5) would still be selected and the last check would pass without the
    // tap on (0, 0) being accepted.
    loc().matchTurnCount = 1;
    changer().nullSelectedTiles();
    driver->tap(0, 0);
    EXPECT_TRUE(changer().getFirstSelectedTileCoo());
}

TEST_F(TileChangerTest, ATapTwoCellsAwayReplacesTheFirstSelection) {
    play(pattern(7, 7));
    driver->tap(1, 1);
    driver->tap(1, 3);
    ASSERT_TRUE(changer().getFirstSelectedTileCoo());
    EXPECT_EQ(*changer().getFirstSelectedTileCoo(), (TileCoo{1, 3}));
    EXPECT_FALSE(changer().getSecondSelectedTileCoo());
    // (1, 4) is next to (1, 3) but three columns from (1, 1), so a swap can start only if the
    // second tap really took over as first selection.
    driver->tap(1, 4);
    EXPECT_TRUE(loc().isChangingProcess);
}

// The tap on the locked tile also drops the selection of (1, 1) made before it, so the next tap
// would have to begin a new pair.
TEST_F(TileChangerTest, ALockedTileClearsTheSelection) {
    std::vector<std::string> cells(7, std::string(7, '0'));
    cells[2][2] = 'l';
    play(pattern(7, 7), cells);
    driver->tap(1, 1);
    driver->tap(2, 2);
    EXPECT_FALSE(changer().getFirstSelectedTileCoo());
    EXPECT_FALSE(changer().getSecondSelectedTileCoo());
}

TEST_F(TileChangerTest, ASwapWithoutAGroupGoesBackAfterSixTenthsAndCountsNoTurn) {
    play(pattern(7, 7));
    // The numbers are kept before the taps because the two cells hold each other's tile while the
    // swap is under way, and only these copies can show that both returned.
    const int a = tile(3, 3);
    const int b = tile(3, 4);
    driver->tap(3, 3);
    driver->tap(3, 4);  // the swap starts in this tap's first frame
    driver->advanceFrames(19);
    EXPECT_TRUE(loc().isChangingProcess) << "swapping back";
    EXPECT_EQ(tile(3, 3), b);
    // One frame of the tap, 19 and 13 make 33 frames, or 0.55 s; the swap back must still be
    // running. Three more make 36 frames, or 0.6 s, when it must be over.
    driver->advanceFrames(13);  // 0.55 s since the swap began
    EXPECT_TRUE(loc().isChangingProcess);
    driver->advanceFrames(3);  // 0.6 s
    EXPECT_FALSE(loc().isChangingProcess);
    EXPECT_EQ(tile(3, 3), a);
    EXPECT_EQ(tile(3, 4), b);
    EXPECT_EQ(loc().matchTurnCount, 0);
    EXPECT_FALSE(changer().getFirstSelectedTileCoo());
}

TEST_F(TileChangerTest, ABonusSwappedWithAPlainTileAlwaysCountsAndGoesOff) {
    auto t = pattern(7, 7);
    t[3][3] = 'B';
    play(t);
    swapCells(3, 3, 3, 4);
    EXPECT_EQ(loc().matchTurnCount, 1);
    EXPECT_EQ(loc().bombCount, 1);
    // The bomb went off in (3, 4), where the swap had taken it, so its square of three by three
    // covers columns 3 to 5 and not 2 to 4.
    EXPECT_EQ(emptyIn(2, 4, 3, 5), 9) << driver->describe();
}

TEST_F(TileChangerTest, ASecondTapSetsABonusOffExceptOnLevelFourTurnOne) {
    auto t = pattern(7, 7);
    t[3][3] = 'B';
    play(t, {}, 4);
    loc().matchTurnCount = 1;
    // Lifts the limit to the tutorial cells, so that the tap on (3, 3) is accepted and only the
    // hold on detonations is left to stop the bomb.
    driver->appData()->wasTip8 = true;
    driver->tap(3, 3);
    driver->tap(3, 3);
    EXPECT_EQ(loc().bombCount, 0);
    EXPECT_TRUE(changer().getFirstSelectedTileCoo()) << "the selection stays";
    loc().matchTurnCount = 2;
    // The bomb is still selected from before, so this single tap is enough to set it off. The
    // detonation counts as a turn itself and takes the count from 2 to 3.
    driver->tap(3, 3);
    EXPECT_EQ(loc().bombCount, 1);
    EXPECT_EQ(loc().matchTurnCount, 3);
    EXPECT_FALSE(changer().getFirstSelectedTileCoo());
}

TEST_F(TileChangerTest, BombAndBombCountFourAndClearBothBigSquares) {
    auto t = pattern(7, 7);
    t[3][2] = t[3][3] = 'B';
    play(t);
    swapCells(3, 2, 3, 3);
    EXPECT_EQ(loc().bombCount, 4);
    // Each bomb clears five by five cells: columns 0 to 4 around (3, 2) and 1 to 5 around (3, 3).
    // Together they cover five rows of six columns, 30 cells, and column 6 stays.
    EXPECT_EQ(emptyIn(1, 5, 0, 5), 30) << driver->describe();
    EXPECT_NE(tile(3, 6), 0);
}

class BombCrossEitherOrder : public TileChangerTest,
                             public ::testing::WithParamInterface<bool> {};

TEST_P(BombCrossEitherOrder, CountThreeAndClearTheSquareAndTheCrossLines) {
    auto t = pattern(9, 9);
    t[4][3] = GetParam() ? 'B' : 'C';
    t[4][4] = GetParam() ? 'C' : 'B';
    play(t);
    swapCells(4, 3, 4, 4);
    EXPECT_EQ(loc().bombCount, 3);
    // The cross stood in the bomb's square: its lines start from its own cell.
    const auto cross = GetParam() ? TileCoo{4, 3} : TileCoo{4, 4};
    const auto bomb = GetParam() ? TileCoo{4, 4} : TileCoo{4, 3};
    EXPECT_EQ(emptyIn(bomb.i - 2, bomb.i + 2, bomb.j - 2, bomb.j + 2), 25) << driver->describe();
    bool crossCleared = false;
    // The lines need time to cross the board and refilling may follow, so the row and column are
    // checked frame by frame and one frame with both empty is remembered. The limit of 90 frames
    // keeps a line that never ends from hanging the test.
    for (int k = 0; k < 90 && loc().tileManager->leftMovingLines() > 0; ++k) {
        bool all = true;
        for (int n = 0; n < 9; ++n) all = all && tile(n, cross.j) == 0 && tile(cross.i, n) == 0;
        crossCleared = crossCleared || all;
        driver->advanceFrames(1);
    }
    EXPECT_TRUE(crossCleared);
}

INSTANTIATE_TEST_SUITE_P(Orders, BombCrossEitherOrder, ::testing::Bool());

TEST_F(TileChangerTest, CrossAndCrossThrowTwelveLinesAndHitTheFirstCellOnce) {
    auto t = pattern(9, 9);
    // Two layers in each cell make hits countable: 1 left means one hit, 2 means none. An empty
    // tile cell could not tell one hit from two.
    std::vector<std::string> cells(9, std::string(9, '2'));
    t[4][4] = t[4][5] = 'C';
    play(t, cells);
    swapCells(4, 4, 4, 5);
    EXPECT_EQ(loc().bombCount, 1);
    // Three rows and three columns, each with a line in both directions: 6 times 2 is 12.
    EXPECT_EQ(loc().tileManager->leftMovingLines(), 12);
    for (int k = 0; k < 90 && loc().tileManager->leftMovingLines() > 0; ++k)
        driver->advanceFrames(1);
    ASSERT_EQ(loc().tileManager->leftMovingLines(), 0);
    // The first cross ended in (4, 5), the second in (4, 4).
    EXPECT_EQ(driver->layersAt(4, 5), 1) << "the first cross's cell: once";
    EXPECT_EQ(driver->layersAt(4, 4), 2) << "the second cross's cell: never";
    // Rows 3 to 5 and columns 4 to 6 are hit once each, the second cross's cell excepted.
    for (int n = 0; n < 9; ++n) {
        for (const int k : {3, 4, 5}) {
            // (4, 4) lies on row 4 and on column 4, so both loops have to leave it out. Cells
            // where a row and a column cross, such as (3, 5), are still expected to lose just one
            // layer.
            if (!(k == 4 && n == 4)) {
                EXPECT_EQ(driver->layersAt(k, n), 1) << k << "," << n;
            }
        }
        for (const int k : {4, 5, 6}) {
            if (!(n == 4 && k == 4)) {
                EXPECT_EQ(driver->layersAt(n, k), 1) << n << "," << k;
            }
        }
    }
    EXPECT_EQ(driver->layersAt(0, 0), 2);
    EXPECT_EQ(driver->layersAt(8, 2), 2);
}

TEST_F(TileChangerTest, ColourAndColourRemoveEveryPlainTileAndCountOne) {
    auto t = pattern(6, 6);
    std::vector<std::string> cells(6, std::string(6, '0'));
    cells[0][0] = 'L';
    t[2][2] = t[2][3] = 'K';
    t[5][5] = 'B';
    play(t, cells);
    swapCells(2, 2, 2, 3);
    EXPECT_EQ(loc().bombCount, 1);
    EXPECT_TRUE(loc().isRayProcess);
    for (int k = 0; k < 60 * 8 && loc().isRayProcess; ++k) driver->advanceFrames(1);
    // Tells a finished ray process from a loop that ran into its limit of 480 frames; the board
    // would mean nothing in the second case.
    ASSERT_FALSE(loc().isRayProcess);
    // The fall has just begun: only the top row has new tiles.
    EXPECT_EQ(driver->lockAt(0, 0), 1) << "a locked tile loses one level";
    EXPECT_EQ(tile(5, 5), 8) << "bonus tiles get no ray";
    // Rows 1 to 5 have 30 cells, and the bomb at (5, 5) keeps one of them filled. Row 0 is left
    // out because new tiles already enter there.
    EXPECT_EQ(emptyIn(1, 5, 0, 5), 29) << driver->describe();
}

TEST_F(TileChangerTest, BombAndColourTurnOneColourIntoBombsAndSetNothingOff) {
    auto t = pattern(7, 7);
    t[3][3] = 'B';
    t[3][4] = 'K';
    t[0][0] = t[6][6] = '1';
    play(t);
    // Column 4 refills after the partner bomb's cell empties; the count leaves it out.
    auto countOf = [&](int num) {
        int n = 0;
        for (int i = 0; i < 7; ++i)
            for (int j = 0; j < 7; ++j) n += (j != 4 && tile(i, j) == num) ? 1 : 0;
        return n;
    };
    std::array<int, 7> before{};
    // Taken before the swap, which moves only the two bonus tiles, so the plain counts still hold
    // when the conversion starts. Index 0 stays unused so that colours index the array directly.
    for (int c = 1; c <= 6; ++c) before[c] = countOf(c);
    swapCells(3, 3, 3, 4);
    EXPECT_EQ(loc().bombCount, 1);
    EXPECT_EQ(tile(3, 4), 0) << "the partner bomb's cell is empty";
    for (int k = 0; k < 60 * 5 && loc().isRayProcess; ++k) driver->advanceFrames(1);
    ASSERT_FALSE(loc().isRayProcess);
    EXPECT_EQ(tile(3, 3), 8) << "the colour bomb became a bomb";
    // The colour is not fixed by the test but found afterwards: it had tiles outside column 4
    // before and has none now.
    int converted = -1;
    for (int c = 1; c <= 6; ++c)
        if (before[c] > 0 && countOf(c) == 0) converted = c;
    ASSERT_NE(converted, -1) << driver->describe();
    // If the chosen colour had 5 tiles outside column 4, 6 bombs are expected there: those 5 and
    // the former colour bomb at (3, 3).
    EXPECT_EQ(countOf(8), before[converted] + 1);
    EXPECT_EQ(loc().bombCount, 1) << "nothing exploded";
}

}  // namespace
}  // namespace project::location::managers
