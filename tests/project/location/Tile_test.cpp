/*
 * Checks single tiles, cells and sound limiters on small boards built from rows of codes. A test
 * builds a board, fetches a tile or cell through the GameLocation singleton, calls it directly and
 * then runs the engine with step(), where six steps are 0.1 s. Results are read from the matrices,
 * from the tile's picture in content and from the fixture's effects list, which keeps what was
 * thrown until a test clears it. Tests that build several boards destroy the singleton between
 * builds.
 */
#include "project/location/Tile.h"

#include <gtest/gtest.h>

#include "project/location/BackMatrix.h"
#include "project/location/BackTile.h"
#include "project/location/BoardFixture.h"
#include "project/location/Grid.h"
#include "project/location/RockBreakingSound.h"
#include "project/location/TileFactory.h"
#include "project/location/TileMatrix.h"
#include "project/location/TileOnPlaceSound.h"

namespace {

using project::location::GameLocation;
using project::location::RockBreakingSound;
using project::location::Tile;
using project::location::TileFactory;
using project::location::TileMatrix;
using project::location::TileOnPlaceSound;

TEST(TileMatrix, ReadsOutsideTheGridGiveNothing) {
    TileMatrix m(2, 3);
    auto t = std::make_shared<Tile>(1, 2, 1, false);
    m.setValue(1, 2, t);
    EXPECT_EQ(m.getValue(1, 2), t);
    for (auto [i, j] : {std::pair{-1, 0}, {0, 3}, {2, 0}, {0, -1}})
        EXPECT_EQ(m.getValue(i, j), nullptr) << i << "," << j;
    // The new row sits at the bottom and starts empty. Reading (2, 0) gave null before the row
    // existed as well, so rowCount is the check that proves the change.
    m.addRow();
    EXPECT_EQ(m.rowCount, 3);
    EXPECT_EQ(m.getValue(2, 0), nullptr);
    m.removeRow();
    EXPECT_EQ(m.rowCount, 2);
}

TEST(TileFactory, TablesByTileNumber) {
    struct Case {
        int num;
        TileFactory::TileClass cls;
        const char* picture;
        const char* flash;
    };
    using C = TileFactory::TileClass;
    // Coloured numbers such as 1, 4 and 6 have both a picture and a flash, while the bombs 8 to 10
    // have a picture and an empty flash name. Numbers without names, such as 7, 15 and 40, still
    // give the plain tile class.
    const Case cases[] = {{-1, C::EditorNullTile, "", ""},
                          {1, C::Tile, "tile1", "red_white_part"},
                          {4, C::Tile, "tile4", "blue_white_part"},
                          {6, C::Tile, "tile6", "orange_white_part"},
                          {8, C::Bomb1Tile, "bomb1", ""},
                          {9, C::Bomb2Tile, "bomb2", ""},
                          {10, C::Bomb3Tile, "bomb3", ""},
                          {7, C::Tile, "", ""},
                          {15, C::Tile, "", ""},
                          {40, C::Tile, "", ""}};
    for (const auto& c : cases) {
        EXPECT_EQ(TileFactory::getTileClassByNum(c.num), c.cls) << c.num;
        EXPECT_EQ(TileFactory::getTileStrByNum(c.num), c.picture) << c.num;
        EXPECT_EQ(TileFactory::getWhiteDisappearingByNum(c.num), c.flash) << c.num;
    }
}

class TileTest : public board_test::BoardFixture {
protected:
    // Hands out an owning pointer, so a test can go on checking a tile after the board has let go
    // of it.
    std::shared_ptr<Tile> at(int i, int j) { return loc().tileMatrix->getValue(i, j); }
    GameLocation& loc() { return *GameLocation::instance(); }
};

TEST_F(TileTest, TheFallDecision) {
    struct Case {
        const char* name;
        std::vector<std::string> rows;
        int i, j;      // the tile asked
        int toI, toJ;  // where it stands afterwards
    };
    // In the rows 0 is a hole, 1 a tile, 4 a locked tile and 6 a cell without a tile. The last two
    // cases differ only above the asked tile (1, 1). Its own way down is blocked and (2, 2) is
    // free, but a loose tile at (0, 1) could slide into the side cell (1, 2), so it must wait. A
    // locked tile at (0, 1) cannot move, so (1, 1) slides to (2, 2).
    const Case cases[] = {
        {"straight down into an empty cell", {"1, 1", "6, 1"}, 0, 0, 1, 0},
        {"bottom row stays", {"1, 1", "1, 1"}, 1, 0, 1, 0},
        {"a hole below and no diagonal", {"1, 1", "0, 1"}, 0, 0, 0, 0},
        {"locked tiles do not fall", {"4, 1", "6, 1"}, 0, 0, 0, 0},
        {"top row beside a hole slides", {"1, 0", "1, 6"}, 0, 0, 1, 1},
        {"top row beside an empty cell waits for the refill", {"1, 6", "1, 6"}, 0, 0, 0, 0},
        {"top row beside a locked tile slides", {"1, 4", "1, 6"}, 0, 0, 1, 1},
        {"down-left when the right is blocked", {"1, 1, 0", "6, 1, 1"}, 0, 1, 0, 1},
        {"down-left beside a hole", {"0, 1", "6, 1"}, 0, 1, 1, 0},
        {"refused while a tile above may fill the side cell",
         {"0, 1, 0, 0", "1, 1, 6, 1", "1, 1, 6, 1"}, 1, 1, 1, 1},
        {"allowed when the tile above is locked", {"0, 4, 0, 0", "1, 1, 6, 1", "1, 1, 6, 1"}, 1,
         1, 2, 2},
    };
    for (const auto& c : cases) {
        build(30, c.rows);
        const auto tile = at(c.i, c.j);
        ASSERT_NE(tile, nullptr) << c.name;
        // The decision takes effect at once: matrix, i, j and pos are checked below without a
        // single frame having run.
        tile->checkOnFalling();
        EXPECT_EQ(tile->i, c.toI) << c.name;
        EXPECT_EQ(tile->j, c.toJ) << c.name;
        EXPECT_EQ(at(c.toI, c.toJ), tile) << c.name;
        const bool moved = c.toI != c.i || c.toJ != c.j;
        EXPECT_EQ(tile->isFalling, moved) << c.name;
        if (moved) {
            // A tile leaving the top row has a new one put above it.
            if (c.i > 0) {
                EXPECT_EQ(at(c.i, c.j), nullptr) << c.name;
            } else {
                EXPECT_NE(at(c.i, c.j), tile) << c.name;
            }
            // pos is the centre of the target cell in pixels, with x from the column and y from
            // the row. A slide to (1, 1) gives 1.5 block sizes both ways.
            const int b = loc().blockSize;
            EXPECT_DOUBLE_EQ(tile->pos.x, (c.toJ + 0.5) * b) << c.name;
            EXPECT_DOUBLE_EQ(tile->pos.y, (c.toI + 0.5) * b) << c.name;
        }
        // The next case builds its own board, so the singleton holding this one has to go first.
        GameLocation::destroyInstance();
    }
}

TEST_F(TileTest, AFallingTileStepsCellByCellThenLandsAndBounces) {
    // Rows 1 and 2 start free and row 3 is taken, so the tile has two cells to fall and must stop
    // in row 2. The decision puts it in row 1 at once, and row 2 follows when the first step ends.
    build(30, {"1", "6", "7", "1"});
    const auto tile = at(0, 0);
    const double b = loc().blockSize;
    tile->checkOnFalling();
    EXPECT_DOUBLE_EQ(tile->fallStepTime(), Tile::START_MOVE_TIME);
    step(6);  // 0.1 s: still on the way, stretched
    EXPECT_LT(tile->content->scaleX(), 1.0);
    EXPECT_GT(tile->content->scaleY(), 1.0);
    step(2);  // the first step ended: the next one started from the fall decision
    EXPECT_EQ(tile->i, 2);
    EXPECT_TRUE(tile->isFalling);
    int frames = 0;
    // The frame limit turns a tile that keeps falling into a failed check instead of an endless
    // loop.
    while (tile->isFalling && frames++ < 60)
        step();
    EXPECT_EQ(tile->i, 2);
    EXPECT_FALSE(tile->isFalling);
    EXPECT_FALSE(loc().tileOnPlaceSound->isAllowed());  // the landing asked for its sound
    // isFalling ends before the bounce does. These frames let the picture settle at the centre of
    // row 2, 2.5 block sizes down, at its normal scale.
    step(40);
    EXPECT_DOUBLE_EQ(tile->content->y(), 2.5 * b);
    EXPECT_DOUBLE_EQ(tile->content->scaleX(), 1.0);
}

TEST_F(TileTest, RemovalFadesRaisesItsEventAndIsDestroyedByTheEngine) {
    for (bool fast : {false, true}) {
        build(30, {"1, 8"});
        const auto tile = at(0, 0);
        const auto bonus = at(0, 1);
        int removed = 0;
        // The listener captures a local by reference, which is fine here because the board is
        // destroyed inside the same pass of the loop.
        tile->removedEvent->addListener([&] { ++removed; });
        loc().tileMatrix->setValue(0, 0, nullptr);
        tile->startRemoving(fast);
        bonus->startRemoving(fast);
        EXPECT_TRUE(tile->isRemoving);
        // The two counts bracket the removal time: a fast one ends after 8 to 10 steps, about 0.13
        // to 0.17 s, and a normal one after 17 to 19, about 0.28 to 0.32 s.
        step(fast ? 8 : 17);
        EXPECT_EQ(removed, 0);
        step(2);
        EXPECT_EQ(removed, 1);
        EXPECT_TRUE(tile->isDisposed);
        int flashes = 0;
        for (const auto& e : effects)
            if (e.kind == project::location::TileEffect::Kind::Disappearing) {
                ++flashes;
                EXPECT_EQ(e.tileNum, tile->tileNum);
            }
        EXPECT_EQ(flashes, 1) << "never for a bonus tile";
        // The list belongs to the fixture and outlives the board, so without this the second pass
        // would count the first pass's flash too.
        effects.clear();
        GameLocation::destroyInstance();
    }
}

TEST_F(TileTest, ForcedRemovalEndsAtTheNextStepWithoutAnything) {
    build(30, {"1, 1"});
    const auto tile = at(0, 0);
    int removed = 0;
    tile->removedEvent->addListener([&] { ++removed; });
    // Unlike startRemoving, this path disposes of the tile without raising removedEvent, so
    // anything that waits for that event is not told.
    tile->forceRemove();
    step();
    EXPECT_TRUE(tile->isDisposed);
    EXPECT_EQ(removed, 0);
    EXPECT_TRUE(effects.empty());
}

TEST_F(TileTest, LockBreakingThrowsSevenThenSixPieces) {
    build(30, {"5, 1"});
    const auto tile = at(0, 0);
    EXPECT_TRUE(effects.empty()) << "the builder's first setting throws nothing";
    EXPECT_TRUE(tile->hasLockPicture());
    tile->setLockNum(1);
    EXPECT_EQ(tracesOf("lockPart"), 7);
    EXPECT_EQ(tracesOf("lockPart2"), 1);
    EXPECT_TRUE(tile->hasLockPicture());
    // The plate piece keeps its design offset; the bars scale with the board.
    const auto centre = tile->pos;
    // Only the bars follow this factor. At a scale of 0.5 the first bar would start 31 pixels left
    // of the centre, while the plate piece would stay 26 pixels left.
    const double k = loc().blockScale;
    EXPECT_DOUBLE_EQ(effects[0].pos.x, centre.x - 26);
    EXPECT_DOUBLE_EQ(effects[0].pos.y, centre.y - 20);
    EXPECT_DOUBLE_EQ(effects[1].pos.x, centre.x - 62 * k);
    EXPECT_DOUBLE_EQ(effects[1].rotation, 45);
    // Emptied so that effects[0] below is the first piece of the second break.
    effects.clear();
    tile->setLockNum(0);
    EXPECT_EQ(tracesOf("lockPart1"), 6);
    EXPECT_FALSE(tile->hasLockPicture());
    EXPECT_DOUBLE_EQ(effects[0].rotation, -45);
}

TEST_F(TileTest, HintPulsesUntilStopped) {
    build(30, {"1, 1"});
    const auto tile = at(0, 0);
    // Stopping a hint that was not started must leave the scale alone.
    tile->stopHintEffect();
    EXPECT_DOUBLE_EQ(tile->content->scaleX(), 1.0);
    tile->startHintEffect();
    // Half a second brings the swell to 1.1 and the next half second the dip to 0.9. After a stop
    // the picture gets ten frames to return to exactly 1.
    step(30);
    EXPECT_NEAR(tile->content->scaleX(), 1.1, 0.01);
    step(30);
    EXPECT_NEAR(tile->content->scaleX(), 0.9, 0.01);
    tile->stopHintEffect();
    step(10);
    EXPECT_DOUBLE_EQ(tile->content->scaleX(), 1.0);
}

TEST_F(TileTest, RefreshColorShowsTheNewNumber) {
    build(30, {"1, 1"});
    const auto tile = at(0, 0);
    const auto before = tile->tileImage();
    // Moves to the next colour and wraps at six: 3 becomes 4 and 6 becomes 1. The number therefore
    // changes, but the picture follows only when refreshColor is called.
    tile->tileNum = tile->tileNum % 6 + 1;
    tile->refreshColor();
    ASSERT_NE(tile->tileImage(), nullptr);
    EXPECT_NE(tile->tileImage(), before);
    // The picture is a new object, so it has to be attached to content and made touchable again.
    EXPECT_EQ(tile->tileImage()->parent(), tile->content.get());
    EXPECT_TRUE(tile->tileImage()->touchable());
}

TEST_F(TileTest, ATileMadeWithoutAddingIsInNoLayer) {
    build(30, {"1"});
    // The last argument decides whether the tile joins a layer. With false it still gets its
    // picture, but content has no parent.
    const auto free = TileFactory::createTile(0, 0, 2, false);
    EXPECT_EQ(free->content->parent(), nullptr);
    ASSERT_NE(free->tileImage(), nullptr);
}

// Cells ------------------------------------------------------------------------------------------
TEST_F(TileTest, ACellBreaksOneLayerPerHit) {
    build(30, {"3, 1"});
    const auto cell = loc().backMatrix->getValue(0, 0);
    // blockCount counts cells that still have layers, not the layers themselves. This cell has
    // two, so the count stays 1 after the first hit and drops to 0 after the second, which
    // completes the level.
    EXPECT_EQ(loc().blockCount(), 1);
    cell->makeMatch();
    EXPECT_EQ(cell->matchNum, 1);
    EXPECT_EQ(tracesOf("match2Part"), 6);
    EXPECT_EQ(loc().blockCount(), 1);
    EXPECT_NE(cell->layerPicture(), nullptr);
    cell->makeMatch();
    EXPECT_EQ(cell->matchNum, 0);
    EXPECT_EQ(tracesOf("match1Part"), 7);
    EXPECT_EQ(cell->layerPicture(), nullptr);
    EXPECT_EQ(loc().blockCount(), 0);
    EXPECT_TRUE(loc().isCompleted);
    const auto thrown = effects.size();
    // A hit on a cell without layers throws no pieces.
    cell->makeMatch();
    EXPECT_EQ(effects.size(), thrown);
    for (const auto& e : effects)
        EXPECT_DOUBLE_EQ(e.scale, 2.0);
}

TEST_F(TileTest, SeveralCellsBrokenInOneStepGiveOneRockSound) {
    build(30, {"2, 2, 2"});
    for (int j = 0; j < 3; ++j)
        loc().backMatrix->getValue(0, j)->makeMatch();
    // The cells share one limiter. The first break starts its silence, and requests made during it
    // are dropped.
    EXPECT_FALSE(loc().rockBreakingSound->isAllowed());
}

TEST(SoundLimiter, SilentForTheGivenStepsAfterASound) {
    struct Case {
        std::shared_ptr<project::location::SoundLimiter> limiter;
        int silentSteps;
    };
    const Case cases[] = {{std::make_shared<RockBreakingSound>(), 6},
                          {std::make_shared<TileOnPlaceSound>(), 11}};
    for (const auto& c : cases) {
        auto& l = *c.limiter;
        EXPECT_TRUE(l.isAllowed());
        l.playSound();
        // With 6 silent steps the limiter still refuses after steps 1 to 5 and allows a sound
        // again after the 6th. The playSound call inside the loop would push that end back if a
        // dropped request restarted the count.
        for (int k = 1; k < c.silentSteps; ++k) {
            l.step();
            l.playSound();  // dropped, and does not restart the silence
            EXPECT_FALSE(l.isAllowed()) << c.silentSteps << " after " << k;
        }
        l.step();
        EXPECT_TRUE(l.isAllowed()) << c.silentSteps;
        // One more step past the end checks that the limiter stays open.
        l.step();
        EXPECT_TRUE(l.isAllowed());
    }
}

}  // namespace
