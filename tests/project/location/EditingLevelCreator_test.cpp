/*
 * Builds boards from levels under edit and compares them with what the editor or the server list
 * held. TestPlay puts the level into the application's data first, and start() then creates the
 * location that reads it; the reverse order would build without that level. Shape, layers, locks
 * and bonus tiles must survive, while colours are drawn again from the seeded generator. Further
 * tests cover the copy of a server level back into the editing data, boosters in a test play, and
 * a level with no grid at all.
 */
#include "project/location/EditingLevelCreator.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "project/data/EditingLevelData.h"
#include "project/editor/EditorNullTile.h"
#include "project/editor/TestPlay.h"
#include "project/location/BackMatrix.h"
#include "project/location/BackTile.h"
#include "project/location/BoardFixture.h"
#include "project/location/CellCodes.h"
#include "project/location/LevelLayers.h"
#include "project/location/Tile.h"
#include "project/location/TileFactory.h"
#include "project/location/TileMatrix.h"
#include "project/location/TilesInfo.h"
#include "project/location/managers/TouchManager.h"
#include "project/location/menu/BonusIcon.h"

namespace {

using project::data::EditingLevelData;
using project::location::BackMatrix;
using project::location::BackTile;
using project::location::EditingLevelCreator;
using project::location::GameLocation;
using project::location::TileFactory;
using project::location::TileMatrix;
using project::location::TilesInfo;
// What a colour tile becomes before the board is filled, whatever colour it had; the real colour
// is drawn later.
constexpr int RANDOM = TilesInfo::TILE_TO_CHANGE_COLOR;

class TestPlayTest : public board_test::BoardFixture {
protected:
    // The test play ends first, while the location and the fixture's data still exist; the base
    // class then destroys both.
    void TearDown() override {
        project::editor::TestPlay::end();
        BoardFixture::TearDown();
    }
    // The editor's grids from text: cells '#' hole, '0'..'2' layers; tiles a number per place
    // (0 none, -1 the editor's empty tile), locks beside them.
    std::shared_ptr<EditingLevelData> editorLevel(const std::vector<std::string>& cells,
                                                  const std::vector<std::vector<int>>& tiles,
                                                  const std::vector<std::vector<int>>& locks = {}) {
        // tiles, and locks when given, need at least the rows and columns of cells, since they are
        // read at the same places. cells needs at least one row, whose length sets the width.
        auto level = std::make_shared<EditingLevelData>();
        level->num = 12;
        level->treeStarTime = 40;
        const int rows = static_cast<int>(cells.size());
        const int cols = static_cast<int>(cells.front().size());
        level->backMatrix = std::make_shared<BackMatrix>(rows, cols);
        level->tileMatrix = std::make_shared<TileMatrix>(rows, cols);
        for (int i = 0; i < rows; ++i)
            for (int j = 0; j < cols; ++j) {
                // A hole is a place without a back cell, so nothing is set there.
                if (cells[i][j] != '#') {
                    auto cell = BackTile::create(i, j, false);
                    // The digit's value is the number of layers: '2' - '0' is 2.
                    cell->matchNum = cells[i][j] - '0';
                    level->backMatrix->setValue(i, j, cell);
                }
                // Only 0 leaves the place without a tile; -1 counts as true and makes the editor's
                // empty tile.
                if (const int num = tiles[i][j]) {
                    auto tile = TileFactory::createTile(i, j, num, false);
                    if (!locks.empty())
                        tile->setLockNum(locks[i][j]);
                    level->tileMatrix->setValue(i, j, tile);
                }
            }
        return level;
    }
    // Hands the level to the test play before building it. start() has to be given the level's own
    // number, and the same seed gives the same draw of colours.
    GameLocation& play(std::shared_ptr<EditingLevelData> level, std::uint64_t seed = 7) {
        project::editor::TestPlay::fromEditor(level, false);
        return start(level->num, seed);
    }
    // The tile numbers row by row, with 0 for a place without a tile, so a hole and an empty cell
    // look alike here. Tests tell them apart through backMatrix.
    static std::vector<std::vector<int>> numbers(const GameLocation& level) {
        std::vector<std::vector<int>> out(static_cast<std::size_t>(level.tileMatrix->rowCount));
        for (int i = 0; i < level.tileMatrix->rowCount; ++i)
            for (int j = 0; j < level.tileMatrix->colCount; ++j) {
                const auto t = level.tileMatrix->getValue(i, j);
                out[static_cast<std::size_t>(i)].push_back(t ? t->tileNum : 0);
            }
        return out;
    }
    // Looks right and down from each place, which finds every line of three from its left or upper
    // end.
    static bool hasLine(const std::vector<std::vector<int>>& c) {
        for (std::size_t i = 0; i < c.size(); ++i)
            for (std::size_t j = 0; j < c[i].size(); ++j) {
                const int v = c[i][j];
                // Bonus tiles, rocks and the 0 of an empty place may stand three in a row without
                // being a line.
                if (!TilesInfo::isColor(v))
                    continue;
                // The bound is tested first, so the two neighbours are read only where they exist.
                if (j + 2 < c[i].size() && c[i][j + 1] == v && c[i][j + 2] == v)
                    return true;
                if (i + 2 < c.size() && c[i + 1][j] == v && c[i + 2][j] == v)
                    return true;
            }
        return false;
    }
};

TEST(TestPlayCodes, EditorTilesAndRecordCodesGiveTheirWorkingValues) {
    using project::location::CellCodePolicy;
    using project::location::CellCodes;
    struct Case {
        int number;
        int fromEditor;  // as the editor's tile number
        int fromRecord;  // as a record's cell code
        int layers;      // under-layers of the record's cell (a hole has none)
    };
    // The same number can mean different things in the two columns. 6 is a colour tile in the
    // editor's grid, but as a record's code it is an empty cell over one layer, hence RANDOM
    // against 0. 11, 40 and 99 differ in the same way, while 32 to 34 give the rocks 12 to 14 in
    // both.
    const Case cases[] = {
        {-1, 0, 0, 0},          {0, 0, 0, 0},           {1, RANDOM, RANDOM, 0},
        {2, RANDOM, RANDOM, 1}, {3, RANDOM, RANDOM, 2}, {4, RANDOM, RANDOM, 2},
        {5, RANDOM, RANDOM, 2}, {6, RANDOM, 0, 1},      {7, RANDOM, 0, 2},
        {8, 8, 8, 0},           {9, 9, 9, 0},           {10, 10, 10, 0},
        {11, RANDOM, 0, 0},     {12, 12, 12, 0},        {13, 13, 13, 0},
        {14, 14, 14, 0},        {32, 12, 12, 2},        {33, 13, 13, 2},
        {34, 14, 14, 2},        {40, RANDOM, 0, 0},     {99, RANDOM, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.number);
        EXPECT_EQ(EditingLevelCreator::valueOfEditorTile(c.number), c.fromEditor);
        const auto content = CellCodes::decode(c.number, CellCodePolicy::TestPlay);
        EXPECT_EQ(EditingLevelCreator::valueOfCellContent(content), c.fromRecord);
        // decode gives a hole -1 layers, which the table writes as 0.
        EXPECT_EQ(std::max(content.layers, 0), c.layers);
    }
}

TEST_F(TestPlayTest, TheEditorsEmptyTileIsAnInvisibleTouchableCell) {
    EXPECT_EQ(TileFactory::getTileClassByNum(-1), TileFactory::TileClass::EditorNullTile);
    // A board is built first because the picture's size is compared with the block size of a
    // running level.
    auto& level = play(editorLevel({"00"}, {{1, 2}}));
    auto tile = TileFactory::createTile(0, 0, -1);
    ASSERT_NE(std::dynamic_pointer_cast<project::editor::EditorNullTile>(tile), nullptr);
    const auto& picture = tile->tileImage();
    ASSERT_NE(picture, nullptr);
    // Nothing is drawn, but the picture still takes touches, so a cell without a tile can be hit.
    EXPECT_EQ(picture->alpha(), 0);
    EXPECT_TRUE(picture->touchable());
    EXPECT_NEAR(picture->width(), level.blockSize, 0.5);
    EXPECT_NEAR(picture->height(), level.blockSize, 0.5);
}

TEST_F(TestPlayTest, EditorGridsGiveCellsLayersBonusesLocksAndNewColours) {
    // Three grids of the same shape, in the order layers, tiles, locks. The second row has an
    // editor's empty tile over two layers, then a hole, then two rocks.
    auto editing =
        editorLevel({"0120", "2#10", "0000"}, {{1, 8, 8, 8}, {-1, 0, 12, 12}, {3, 3, 3, 5}},
                    {{2, 0, 1, 0}, {0, 0, 0, 0}, {1, 0, 0, 2}});
    auto& level = play(editing);
    const auto got = numbers(level);
    // Three bombs side by side and two 12s stay; holes and empty tiles get no tile.
    EXPECT_EQ(got[0][1], 8);
    EXPECT_EQ(got[0][2], 8);
    EXPECT_EQ(got[0][3], 8);
    EXPECT_EQ(got[1][0], 0);
    EXPECT_EQ(got[1][1], 0);
    EXPECT_EQ(got[1][2], 12);
    EXPECT_EQ(got[1][3], 12);
    EXPECT_EQ(level.backMatrix->getValue(1, 1), nullptr);
    // The editor's colours are not kept: a row of three 3s never starts as a line.
    EXPECT_FALSE(hasLine(got));
    for (int j : {0, 1, 2, 3})
        EXPECT_TRUE(TilesInfo::isColor(got[2][j]) || j == 3);
    // Locks as the editor placed them, whatever the layers below.
    EXPECT_EQ(level.tileMatrix->getValue(0, 0)->lockNum(), 2);
    EXPECT_EQ(level.tileMatrix->getValue(0, 2)->lockNum(), 1);
    EXPECT_EQ(level.tileMatrix->getValue(2, 0)->lockNum(), 1);
    EXPECT_EQ(level.tileMatrix->getValue(2, 3)->lockNum(), 2);
    EXPECT_EQ(level.backMatrix->getValue(0, 1)->matchNum, 1);
    EXPECT_EQ(level.backMatrix->getValue(0, 2)->matchNum, 2);
    // Counts cells with layers, not the layers: the grid has 1, 2, 2 and 1, which is four cells
    // though six layers.
    EXPECT_EQ(level.blockCount(), 4);
    // Built from the editor's grids: they stay the editor's.
    EXPECT_EQ(project::app::Application::instance().data->editingLevelData->backMatrix,
              editing->backMatrix);
}

TEST_F(TestPlayTest, EveryTestPlayDrawsTheColoursAgain) {
    auto editing = editorLevel({"000000", "000000", "000000"},
                               {{1, 1, 1, 1, 1, 1}, {1, 1, 1, 1, 1, 1}, {1, 1, 1, 1, 1, 1}});
    // A set keeps equal boards once, so its size is the number of different draws.
    std::set<std::vector<std::vector<int>>> boards;
    for (std::uint64_t seed : {1u, 2u, 3u, 4u}) {
        const auto got = numbers(play(editing, seed));
        EXPECT_FALSE(hasLine(got)) << seed;
        boards.insert(got);
    }
    // Two different boards are enough, as separate seeds may happen to draw the same one.
    EXPECT_GT(boards.size(), 1u);
}

TEST_F(TestPlayTest, AServerLevelIsBuiltFromItsTextCodesThenCopiedBack) {
    auto& levels = project::app::Application::instance().gameConfig->levels;
    // The level's id, 900, and its number, 31, differ, so mixing them up would show. The third row
    // begins with a space, which the reader has to accept before the 9.
    levels->onServerAnswer(R"(<answer status="ok" count="1">
  <levelVal levelId="900" author="ann"><level num="31" version="2" treeStarTime="45">
    <row>1,2,3,4,5</row><row>6,7,40,0,8</row><row> 9,10,0,1,1</row></level></levelVal>
</answer>)");
    ASSERT_TRUE(levels->holdsServerList());
    project::editor::TestPlay::fromServerLevel(900, 31, false);
    auto editing = project::app::Application::instance().data->editingLevelData;
    ASSERT_NE(editing, nullptr);
    EXPECT_EQ(editing->treeStarTime, 45);
    // No grids exist yet, so the first build has to work from the text codes.
    EXPECT_EQ(editing->backMatrix, nullptr);
    auto& level = start(31);
    const auto got = numbers(level);
    for (int j = 0; j < 5; ++j)
        EXPECT_TRUE(TilesInfo::isColor(got[0][j])) << j;
    // Codes 6, 7 and 40 are cells without a tile and 0 is a hole; all four read as 0, and only the
    // bomb is left.
    EXPECT_EQ(got[1], (std::vector<int>{0, 0, 0, 0, 8}));
    EXPECT_EQ(got[2][0], 9);
    EXPECT_EQ(got[2][1], 10);
    EXPECT_EQ(got[2][2], 0);
    // Codes 6 and 40 are cells without a tile; 0 is a hole.
    EXPECT_NE(level.backMatrix->getValue(1, 0), nullptr);
    EXPECT_NE(level.backMatrix->getValue(1, 2), nullptr);
    // 40 is an empty cell with no layers, unlike 6 and 7, which have one and two.
    EXPECT_EQ(level.backMatrix->getValue(1, 2)->matchNum, 0);
    EXPECT_EQ(level.backMatrix->getValue(1, 3), nullptr);
    EXPECT_EQ(level.backMatrix->getValue(2, 2), nullptr);
    // Codes 4 and 5 carry the locks 1 and 2 along with their colour.
    EXPECT_EQ(level.tileMatrix->getValue(0, 3)->lockNum(), 1);
    EXPECT_EQ(level.tileMatrix->getValue(0, 4)->lockNum(), 2);
    EXPECT_EQ(level.blockCount(), 6);  // codes 2, 3, 4, 5, 6 and 7

    // The copy-back: the board as records off the display.
    ASSERT_NE(editing->backMatrix, nullptr);
    // Both grids are read for every place below, so a missing one has to end the test here.
    ASSERT_NE(editing->tileMatrix, nullptr);
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 5; ++j) {
            SCOPED_TRACE(std::to_string(i) + "," + std::to_string(j));
            const auto cell = level.backMatrix->getValue(i, j);
            const auto copy = editing->backMatrix->getValue(i, j);
            // Either both places hold a cell or neither does, so the check of cell below covers
            // copy as well.
            ASSERT_EQ(cell == nullptr, copy == nullptr);
            if (cell) {
                // The copy must be an object of its own; a shared cell would let play on the board
                // change the level under edit.
                EXPECT_NE(copy, cell);
                EXPECT_EQ(copy->matchNum, cell->matchNum);
                // Without a parent the copy hangs in no display tree, so it is not drawn with the
                // board.
                EXPECT_EQ(copy->content->parent(), nullptr);
            }
            const auto tile = level.tileMatrix->getValue(i, j);
            const auto tileCopy = editing->tileMatrix->getValue(i, j);
            ASSERT_EQ(tile == nullptr, tileCopy == nullptr);
            if (tile) {
                EXPECT_EQ(tileCopy->tileNum, tile->tileNum);
                EXPECT_EQ(tileCopy->lockNum(), tile->lockNum());
                EXPECT_EQ(tileCopy->content->parent(), nullptr);
            }
        }

    // A second test play builds from those grids, with fresh colours and the same shape.
    const auto grids = editing->backMatrix;
    // Starts with the first board, so one differing draw among the next three is enough.
    std::set<std::vector<std::vector<int>>> boards{got};
    for (std::uint64_t seed : {11u, 12u, 13u}) {
        auto& again = start(31, seed);
        // The pointer stays the same: a later build reads the copied grids and does not put new
        // ones in their place.
        EXPECT_EQ(editing->backMatrix, grids);
        const auto next = numbers(again);
        // This row has no colour tile, so a new draw must leave it exactly as it was.
        EXPECT_EQ(next[1], got[1]);
        EXPECT_EQ(again.tileMatrix->getValue(0, 4)->lockNum(), 2);
        boards.insert(next);
    }
    EXPECT_GT(boards.size(), 1u);
}

// Armed boosters take the tapped cell in a test play as in the game: a bomb turns the tile into
// its bonus tile, the hammer starts its strike.
TEST_F(TestPlayTest, ArmedBoostersTakeTheTappedCell) {
    // The icon and the setter are pointers to members, so one loop body serves all three boosters.
    struct Case {
        const char* booster;
        std::shared_ptr<project::location::menu::BonusIcon> GameLocation::*icon;
        void (project::data::AppData::*setStock)(std::int32_t);
        int bombNum;  // 0: the hammer
    };
    for (const Case& c :
         {Case{"bomb", &GameLocation::bomb1Icon, &project::data::AppData::setBomb1Count, 1},
          Case{"cross bomb", &GameLocation::bomb2Icon, &project::data::AppData::setBomb2Count, 2},
          Case{"hammer", &GameLocation::hammerIcon, &project::data::AppData::setHammerCount, 0}}) {
        // The stock is set before the board is built, so the location and its icons come up with
        // one booster in hand.
        SCOPED_TRACE(c.booster);
        (data.get()->*c.setStock)(1);
        // Five by five plain cells with a colour tile on each, so the tapped place (2, 2) is the
        // middle, with neighbours on every side.
        auto editing = editorLevel({"00000", "00000", "00000", "00000", "00000"},
                                   std::vector<std::vector<int>>(5, std::vector<int>(5, 1)));
        auto& level = play(editing);
        ASSERT_TRUE(level.*c.icon);
        (level.*c.icon)->onBtnClick();
        // Pressing the icon only arms the booster; nothing on the board has been tapped yet.
        if (c.bombNum)
            ASSERT_EQ(level.takenBombNum, c.bombNum);
        else
            ASSERT_TRUE(level.isTakenHammer);
        const auto tile = level.tileMatrix->getValue(2, 2);
        ASSERT_TRUE(tile && tile->content);
        // The middle of cell (2, 2) in the tile layer: with blocks of 100 that column runs from
        // 200 to 300 and its middle is 250. The touch manager is given stage coordinates, hence
        // the conversion.
        const auto at =
            level.layers->tile->localToGlobal({2.5 * level.blockSize, 2.5 * level.blockSize});
        // A touch names the object it hit, which is the tile's picture when it has one and
        // otherwise its container.
        const platform::display::DisplayObject* touched = tile->content.get();
        if (const auto image = tile->tileImage())
            touched = image.get();
        level.touchManager->touchBegan(at, touched);
        step(2);
        if (c.bombNum) {
            // -1 means no bomb is armed, so the tap has used it up.
            EXPECT_EQ(level.takenBombNum, -1);
            // Read from the matrix again, because the tile at this place may be another object
            // after the change.
            const auto now = level.tileMatrix->getValue(2, 2);
            ASSERT_TRUE(now);
            EXPECT_FALSE(TilesInfo::isColor(now->tileNum)) << "a bonus tile now";
        } else {
            EXPECT_TRUE(level.isHammerProcess) << "the strike has begun";
        }
        // Each booster gets a fresh board. TearDown makes both calls again after the last case, so
        // they have to bear being repeated.
        project::editor::TestPlay::end();
        GameLocation::destroyInstance();
    }
}

TEST_F(TestPlayTest, WithoutAnyGridTheLevelIsMissing) {
    // Only the number is set; both matrices stay null, so there is nothing to build from on the
    // editor's side.
    auto level = std::make_shared<EditingLevelData>();
    level->num = 3;
    project::editor::TestPlay::fromEditor(level, false);
    // Set after fromEditor, so the build looks for this id. No server list was loaded in this
    // test, so the text codes are missing too.
    project::app::Application::instance().data->levelServerID = 777;  // no such level
    auto& built = start(3);
    // The location still exists and reports the missing level through this flag, so start() can
    // return it and the caller can ask.
    EXPECT_TRUE(built.levelMissing);
}

}  // namespace
