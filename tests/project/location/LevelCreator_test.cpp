/*
 * Tests how a grid of cell codes becomes a board of cells and tiles, and how the frame pieces
 * around the cells are worked out. Many board tests build a level with a fixed seed, reduce its
 * tiles to a table of numbers with colours() and search that for lines. The frame tests call
 * framePieces() on cells made from small text pictures and need no level, except the last, which
 * compares the batch on screen with that list.
 */
#include "project/location/LevelCreator.h"

#include <gtest/gtest.h>

#include <set>

#include "project/location/BackMatrix.h"
#include "project/location/BackTile.h"
#include "project/location/BoardFixture.h"
#include "project/location/LevelLayers.h"
#include "project/location/Tile.h"
#include "project/location/TileMatrix.h"

namespace {

using project::location::BackMatrix;
using project::location::BackTile;
using project::location::BaseLevelCreator;
using project::location::GameLocation;
using project::location::LevelCreator;
using project::location::TileMatrix;

// Gives the tile numbers row by row, with 0 for a place that has no tile. The result is a plain
// copy, so it can be compared after destroyInstance().
std::vector<std::vector<int>> colours(const GameLocation& level) {
    std::vector<std::vector<int>> out(static_cast<std::size_t>(level.tileMatrix->rowCount));
    for (int i = 0; i < level.tileMatrix->rowCount; ++i)
        for (int j = 0; j < level.tileMatrix->colCount; ++j) {
            const auto t = level.tileMatrix->getValue(i, j);
            out[static_cast<std::size_t>(i)].push_back(t ? t->tileNum : 0);
        }
    return out;
}

// Looks only right and down from each place, which is enough because a line is met at its leftmost
// or topmost tile. Numbers outside 1 to 6 are passed over, so neither empty places (0) nor bonus
// tiles such as 8 form a line. The downward look uses the same column in the next rows, so rows
// must be equally long.
bool hasLineOfThree(const std::vector<std::vector<int>>& c) {
    for (std::size_t i = 0; i < c.size(); ++i)
        for (std::size_t j = 0; j < c[i].size(); ++j) {
            const int v = c[i][j];
            if (v < 1 || v > 6)
                continue;
            if (j + 2 < c[i].size() && c[i][j + 1] == v && c[i][j + 2] == v)
                return true;
            if (i + 2 < c.size() && c[i + 1][j] == v && c[i + 2][j] == v)
                return true;
        }
    return false;
}

// rowOf(1, 3) gives the text 1, 1, 1, the form in which build() takes a row.
std::string rowOf(int code, int n) {
    std::string s;
    for (int k = 0; k < n; ++k)
        s += (k ? ", " : "") + std::to_string(code);
    return s;
}

class LevelCreatorTest : public board_test::BoardFixture {};

TEST_F(LevelCreatorTest, LevelOneTakesItsPresetColoursEveryTime) {
    // Five rows of ten match the size of the level 1 preset, so no place is left to a random draw
    // and the seed must not matter.
    const std::vector<std::string> rows(5, rowOf(1, 10));
    for (std::uint64_t seed : {1u, 2u, 3u}) {
        auto& level = build(1, rows, seed);
        EXPECT_EQ(colours(level), LevelCreator::presetFor(1)) << seed;
        GameLocation::destroyInstance();
    }
}

TEST_F(LevelCreatorTest, APresetZeroLeavesThePlaceWithoutATile) {
    auto& level = build(2, std::vector<std::string>(5, rowOf(1, 11)));
    // The code of this place is 1, an ordinary cell, so the missing tile comes from the preset
    // alone and the cell is still made.
    EXPECT_EQ(level.tileMatrix->getValue(0, 0), nullptr);
    EXPECT_NE(level.backMatrix->getValue(0, 0), nullptr);
    EXPECT_EQ(level.tileMatrix->getValue(0, 1)->tileNum, 5);
}

TEST_F(LevelCreatorTest, PlacesBeyondAPresetDrawUnderTheNoLineRule) {
    for (std::uint64_t seed = 1; seed <= 20; ++seed) {
        // The grid is 7 x 12 and the preset 5 x 10, so 34 of the 84 places are drawn. No line may
        // form among them, nor across the border to the preset tiles.
        auto& level = build(1, std::vector<std::string>(7, rowOf(1, 12)), seed);
        const auto c = colours(level);
        const auto& preset = LevelCreator::presetFor(1);
        for (std::size_t i = 0; i < preset.size(); ++i)
            for (std::size_t j = 0; j < preset[i].size(); ++j)
                ASSERT_EQ(c[i][j], preset[i][j]);
        EXPECT_FALSE(hasLineOfThree(c)) << seed;
        for (const auto& row : c)
            for (int v : row)
                EXPECT_TRUE(v >= 1 && v <= 6);
        GameLocation::destroyInstance();
    }
}

TEST_F(LevelCreatorTest, NoBoardStartsWithALineAndLaterLevelsDiffer) {
    // A set keeps equal boards once, so 30 entries mean that no two seeds gave the same board.
    std::set<std::vector<std::vector<int>>> boards;
    for (std::uint64_t seed = 1; seed <= 30; ++seed) {
        auto& level = build(9, std::vector<std::string>(8, rowOf(1, 8)), seed);
        const auto c = colours(level);
        EXPECT_FALSE(hasLineOfThree(c)) << seed;
        boards.insert(c);
        GameLocation::destroyInstance();
    }
    EXPECT_EQ(boards.size(), 30u);
}

TEST_F(LevelCreatorTest, TheSameSeedGivesTheSameBoard) {
    const std::vector<std::string> rows(9, rowOf(3, 9));
    const auto first = colours(build(40, rows, 1234));
    GameLocation::destroyInstance();
    const auto again = colours(start(40, 1234));
    EXPECT_EQ(first, again);
    // Pinned: the generator maps raw bits with fixed arithmetic, so every build agrees.
    EXPECT_EQ(first[0], (std::vector<int>{3, 4, 4, 2, 5, 2, 6, 5, 6}));
}

TEST_F(LevelCreatorTest, BonusTilesInALineStayAndEmptyPlacesNeverCount) {
    // The three codes 8 put bonus tiles in a line, which must stay as given. Code 6 leaves two
    // places in column 0 without a tile, and these must not be taken for equal colours.
    auto& level = build(9, {"8, 8, 8, 1", "6, 1, 1, 1", "6, 1, 1, 1", "1, 1, 1, 1"});
    for (int j = 0; j < 3; ++j) {
        EXPECT_EQ(level.tileMatrix->getValue(0, j)->tileNum, 8);
        EXPECT_TRUE(level.tileMatrix->getValue(0, j)->isBonus);
    }
    EXPECT_EQ(level.tileMatrix->getValue(1, 0), nullptr);
    EXPECT_FALSE(hasLineOfThree(colours(level)));
}

TEST_F(LevelCreatorTest, CodesGiveCellsLayersLocksAndEmptyStarts) {
    auto& level = build(20, {"1"});
    // Straight to the builder: the level files refuse editor codes such as 12.
    level.setBlockCount(0);
    // Setting the count to 0 completes the level, so the flag is cleared again before the new
    // board is laid.
    level.isCompleted = false;
    // The constructor does the work: it lays its grid into the running level, so the checks read
    // the level's own matrices and not the creator.
    LevelCreator creator({{"0", "1", "2", "3"}, {"4", "5", "6", "7"}, {"8", "9", "10", "12"}});
    struct Case {
        int i, j;
        bool cell;
        int layers;
        int tile;  // -1 colour, 0 none, else the number
        int lock;
    };
    // Codes 2 and 3 give one and two layers under a coloured tile. Codes 4 and 5 give two layers
    // and a lock of 1 and 2, and codes 6 and 7 give one and two layers without a tile. The codes
    // from 8 up used here become the tile number itself.
    const Case cases[] = {
        {0, 0, false, 0, 0, 0}, {0, 1, true, 0, -1, 0}, {0, 2, true, 1, -1, 0},
        {0, 3, true, 2, -1, 0}, {1, 0, true, 2, -1, 1}, {1, 1, true, 2, -1, 2},
        {1, 2, true, 1, 0, 0},  {1, 3, true, 2, 0, 0},  {2, 0, true, 0, 8, 0},
        {2, 1, true, 0, 9, 0},  {2, 2, true, 0, 10, 0}, {2, 3, true, 0, 12, 0},
    };
    for (const auto& c : cases) {
        const auto cell = level.backMatrix->getValue(c.i, c.j);
        const auto tile = level.tileMatrix->getValue(c.i, c.j);
        SCOPED_TRACE(std::to_string(c.i) + "," + std::to_string(c.j));
        ASSERT_EQ(cell != nullptr, c.cell);
        if (cell) {
            EXPECT_EQ(cell->matchNum, c.layers);
            EXPECT_EQ(cell->layerPicture() != nullptr, c.layers > 0);
        }
        if (c.tile == 0) {
            EXPECT_EQ(tile, nullptr);
            continue;
        }
        ASSERT_NE(tile, nullptr);
        if (c.tile > 0)
            EXPECT_EQ(tile->tileNum, c.tile);
        else
            EXPECT_TRUE(tile->tileNum >= 1 && tile->tileNum <= 6);
        EXPECT_EQ(tile->lockNum(), c.lock);
        EXPECT_EQ(tile->hasLockPicture(), c.lock > 0);
    }
    // Cells are counted, not layers: codes 2 to 7 make six cells with ten layers between them.
    EXPECT_EQ(level.blockCount(), 6);
}

TEST_F(LevelCreatorTest, TheFirstRowGivesTheShape) {
    auto& level = build(20, {"1"});
    // The level files refuse ragged grids; the builder still keeps to the first row's length.
    LevelCreator creator({{"1", "1", "1"}, {"1", "1"}, {"1", "1", "1", "1"}});
    EXPECT_EQ(level.backMatrix->colCount, 3);
    // Row 1 is one code short and gets neither cell nor tile there, while the fourth code of row 2
    // lies outside the width of 3 and is dropped.
    EXPECT_EQ(level.backMatrix->getValue(1, 2), nullptr);
    EXPECT_EQ(level.tileMatrix->getValue(1, 2), nullptr);
    EXPECT_EQ(level.backMatrix->getValue(2, 3), nullptr);
    EXPECT_NE(level.backMatrix->getValue(2, 2), nullptr);
}

TEST_F(LevelCreatorTest, ACellAndItsTileShareTheCellCentre) {
    auto& level = build(20, {"1, 1", "1, 1"});
    const int b = level.blockSize;
    const auto tile = level.tileMatrix->getValue(1, 0);
    const auto cell = level.backMatrix->getValue(1, 0);
    // Column 0 gives (0 + 0.5) * b and row 1 gives (1 + 0.5) * b.
    EXPECT_DOUBLE_EQ(tile->pos.x, 0.5 * b);
    EXPECT_DOUBLE_EQ(tile->pos.y, 1.5 * b);
    EXPECT_DOUBLE_EQ(cell->content->x(), tile->content->x());
    EXPECT_DOUBLE_EQ(cell->content->y(), tile->content->y());
    EXPECT_EQ(tile->content->parent(), level.layers->tile.get());
    // Both sit in the same layer, so the lower child index draws the cell beneath its tile.
    EXPECT_LT(level.layers->tile->getChildIndex(cell->content.get()),
              level.layers->tile->getChildIndex(tile->content.get()));
}

// Frame ------------------------------------------------------------------------------------------
BackMatrix cellsOf(const std::vector<std::string>& rows) {
    // The width comes from the first row, so there must be at least one row and no later row may
    // be shorter.
    BackMatrix m(static_cast<int>(rows.size()), static_cast<int>(rows.front().size()));
    for (int i = 0; i < m.rowCount; ++i)
        for (int j = 0; j < m.colCount; ++j)
            if (rows[static_cast<std::size_t>(i)][static_cast<std::size_t>(j)] == 'x')
                m.setValue(i, j, std::make_shared<BackTile>(i, j, false));
    return m;
}

// A negative length counts pieces of whatever length.
int count(const std::vector<BaseLevelCreator::FramePiece>& pieces, const std::string& picture,
          int length = -1) {
    int n = 0;
    for (const auto& p : pieces)
        if (p.picture == picture && (length < 0 || p.length == length))
            ++n;
    return n;
}

TEST(FramePieces, ALoneCellGetsFourEdgesAndFourOuterCorners) {
    const auto pieces = BaseLevelCreator::framePieces(cellsOf({"x"}), 100, 12);
    EXPECT_EQ(count(pieces, "frame1", 100), 4);
    // Two short pieces for each of the four corners, as long as the frame offset of 12.
    EXPECT_EQ(count(pieces, "frame1", 12), 8);
    EXPECT_EQ(count(pieces, "frame2"), 4);
    EXPECT_EQ(count(pieces, "frame3"), 0);
    using P = BaseLevelCreator::FramePiece;
    // Cell centre (50, 50), h = 50, F = 12: the edges in the order of the checks.
    EXPECT_EQ(pieces[0], (P{"frame1", 100, -12, 100, 90}));
    // The start point depends on the turn. Unturned, the left piece runs down from (-12, 0).
    // Turned by -90, the bottom one runs right from (0, 112), where 112 = 50 + 50 + 12. Turned by
    // 180, the right one runs up from (112, 100).
    EXPECT_EQ(pieces[1], (P{"frame1", 0, 112, 100, -90}));
    EXPECT_EQ(pieces[2], (P{"frame1", -12, 0, 100, 0}));
    EXPECT_EQ(pieces[3], (P{"frame1", 112, 100, 100, 180}));
    EXPECT_EQ(pieces[6], (P{"frame2", -12, -12, 0, 0}));
}

TEST(FramePieces, AHoleSurroundedByCellsGetsFourInnerCorners) {
    const auto pieces = BaseLevelCreator::framePieces(cellsOf({"xxx", "x.x", "xxx"}), 100, 12);
    // The inner corners stand at the end of the list. The first of them starts at x = 150 - 50 =
    // 100 and y = 50 + 50 + 12 = 112, which is 12 below the top of the hole.
    EXPECT_EQ(count(pieces, "frame3"), 4);
    using P = BaseLevelCreator::FramePiece;
    // Above the hole (1, 1) is the cell centred at (150, 50).
    EXPECT_EQ(pieces[pieces.size() - 4], (P{"frame3", 100, 112, 0, -90}));
    EXPECT_EQ(pieces.back(), (P{"frame3", 112, 200, 0, 180}));
    // The outer ring: 12 edge pieces, four corners, no edge toward the hole... but the hole's
    // four neighbours each get one edge facing it.
    EXPECT_EQ(count(pieces, "frame1", 100), 12 + 4);
    EXPECT_EQ(count(pieces, "frame2"), 4);
}

TEST(FramePieces, FractionsAreCut) {
    const auto pieces = BaseLevelCreator::framePieces(cellsOf({"x"}), 75, 6);
    // h = 37.5: the top edge starts at (75, -6), the bottom one at (0, 81).
    EXPECT_EQ(pieces[0].x, 75);
    // The fraction is cut after the sum: 37.5 + 37.5 + 6 = 81. Cutting h to 37 first would give
    // 80.
    EXPECT_EQ(pieces[1].y, 81);
    EXPECT_EQ(pieces[1].x, 0);
}

TEST_F(LevelCreatorTest, TheFrameIsOneBatchOfAllItsPieces) {
    auto& level = build(20, {"1, 1, 1", "1, 0, 1", "1, 1, 1"});
    const int offset = 12;
    const auto pieces = BaseLevelCreator::framePieces(*level.backMatrix, level.blockSize, offset);
    // Each piece is one quad of four vertices, so a piece left out of the batch or added twice
    // changes the count.
    EXPECT_EQ(level.layers->boardFrame->numVertices(), static_cast<int>(pieces.size()) * 4);
    EXPECT_EQ(level.layers->boardFrame->parent(), level.layers->container.get());
}

}  // namespace
