/*
 * Plays the bonus tiles on a headless board and checks what they clear, throw and delay. A test
 * writes a board as text, sets off a bonus tile and reads the direct result at once, then advances
 * frames to follow lines and rays. TileManager keeps count of the lines and ray groups still under
 * way, and the board's fall waits for them. Tile pointers taken before a blast keep those tiles
 * readable after the board has dropped them.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "project/location/Engine.h"
#include "project/location/GameLocation.h"
#include "project/location/Tile.h"
#include "project/location/TileMatrix.h"
#include "project/location/bonus/Bomb1Tile.h"
#include "project/location/bonus/Bomb2Tile.h"
#include "project/location/bonus/Bomb3Tile.h"
#include "project/location/effects/Ray.h"
#include "project/location/effects/TileDisappearing.h"
#include "project/location/managers/TileManager.h"
#include "project/location/RulesFixture.h"

namespace project::location::bonus {
namespace {

using support::board::pattern;

class BonusTilesTest : public support::board::RulesFixture {
protected:
    std::shared_ptr<Tile> at(int i, int j) { return loc().tileMatrix->getValue(i, j); }
    managers::TileManager& hub() { return *loc().tileManager; }
    // Counts the flashes the engine holds at this moment, not those since the start, so the tests
    // read it right after a blast without advancing frames.
    int flashes() {
        int n = 0;
        for (const auto& e : loc().engine->elements())
            n += std::dynamic_pointer_cast<effects::TileDisappearing>(e) ? 1 : 0;
        return n;
    }
};

TEST_F(BonusTilesTest, TheFactoryBuildsTheBonusClasses) {
    auto t = pattern(4, 4);
    t[0][0] = 'B';
    t[0][1] = 'C';
    t[0][2] = 'K';
    play(t);
    EXPECT_TRUE(std::dynamic_pointer_cast<Bomb1Tile>(at(0, 0)));
    EXPECT_TRUE(std::dynamic_pointer_cast<Bomb2Tile>(at(0, 1)));
    EXPECT_TRUE(std::dynamic_pointer_cast<Bomb3Tile>(at(0, 2)));
    EXPECT_TRUE(at(0, 0)->isBonus);
}

TEST(BombSquares, OrdersOfTheBlasts) {
    // The small blast starts with the centre and then takes its neighbours.
    const auto small = Bomb1Tile::squareCells(5, 5);
    ASSERT_EQ(small.size(), 9u);
    EXPECT_EQ(small[0], (managers::TileCoo{5, 5}));
    EXPECT_EQ(small[1], (managers::TileCoo{4, 5}));
    EXPECT_EQ(small[4], (managers::TileCoo{5, 6}));
    EXPECT_EQ(small[8], (managers::TileCoo{6, 6}));
    const auto big = Bomb1Tile::bigSquareCells(5, 5);
    ASSERT_EQ(big.size(), 25u);
    // Entries 9 to 24 are the outer ring of 16 cells, clockwise from the top left corner: (3, 3)
    // to (3, 7), down to (7, 7), back along the bottom and up the left side to (4, 3).
    EXPECT_EQ(big[9], (managers::TileCoo{3, 3}));
    EXPECT_EQ(big[13], (managers::TileCoo{3, 7}));
    EXPECT_EQ(big[17], (managers::TileCoo{7, 7}));
    EXPECT_EQ(big[24], (managers::TileCoo{4, 3}));
    // std::unique only finds equal neighbours, so a sorted copy is needed to prove that no cell
    // repeats.
    std::vector<managers::TileCoo> sorted = big;
    std::sort(sorted.begin(), sorted.end(),
              [](auto a, auto b) { return a.i != b.i ? a.i < b.i : a.j < b.j; });
    EXPECT_EQ(std::unique(sorted.begin(), sorted.end()), sorted.end()) << "no cell twice";
}

TEST_F(BonusTilesTest, ABombInACornerClearsTheCellsThatExist) {
    auto t = pattern(5, 5);
    t[0][0] = 'B';
    play(t);
    // Of the nine cells around (0, 0) only four exist. They are empty in the matrix at once, while
    // their tiles still wait for the removal to finish.
    at(0, 0)->detonate();
    EXPECT_EQ(loc().bombCount, 1);
    EXPECT_EQ(tile(0, 0), 0);
    EXPECT_EQ(tile(0, 1), 0);
    EXPECT_EQ(tile(1, 0), 0);
    EXPECT_EQ(tile(1, 1), 0);
    EXPECT_NE(tile(0, 2), 0);
    EXPECT_EQ(hub().waitingForRemovingCount(), 4);
}

TEST_F(BonusTilesTest, DotsOnlyWhenSetOffByHand) {
    auto t = pattern(7, 7);
    // The two blasts cover rows and columns 0 to 2 and 4 to 6, so they share no cell and the
    // second count is not disturbed by the first.
    t[1][1] = 'B';
    t[5][5] = 'B';
    play(t);
    at(1, 1)->detonate(-1, true);
    // The bomb adds no flash of its own, which leaves eight of the nine cells.
    EXPECT_EQ(flashes(), 8) << "eight coloured neighbours";
    at(5, 5)->detonate(-1, false);
    EXPECT_EQ(flashes(), 8);
}

TEST_F(BonusTilesTest, ABigBlastOfAnUndetonatedBombCountsTwo) {
    auto t = pattern(7, 7);
    t[3][3] = 'B';
    play(t);
    std::static_pointer_cast<Bomb1Tile>(at(3, 3))->bigDetonate();
    EXPECT_EQ(loc().bombCount, 2);
    EXPECT_EQ(flashes(), 0);
    int empty = 0;
    // The big blast reaches two cells each way from (3, 3), so rows and columns 1 to 5 must be
    // empty.
    for (int i = 1; i <= 5; ++i)
        for (int j = 1; j <= 5; ++j) empty += tile(i, j) == 0 ? 1 : 0;
    EXPECT_EQ(empty, 25);
}

TEST_F(BonusTilesTest, ACrossBombThrowsFourLinesThatClearItsRowAndColumn) {
    auto t = pattern(7, 7);
    t[2][4] = 'C';
    play(t);
    at(2, 4)->detonate();
    EXPECT_EQ(loc().bombCount, 1);
    EXPECT_EQ(hub().leftMovingLines(), 4);
    EXPECT_TRUE(loc().isBoardBusy());
    bool cleared = false;
    // The lines clear cells as they fly, and the gap need not last. Each frame is therefore
    // sampled until one shows all 13 cells of row 2 and column 4 empty together.
    for (int k = 0; k < 60 && hub().leftMovingLines() > 0; ++k) {
        bool all = true;
        for (int n = 0; n < 7; ++n) all = all && tile(2, n) == 0 && tile(n, 4) == 0;
        cleared = cleared || all;
        driver->advanceFrames(1);
    }
    EXPECT_TRUE(cleared);
    EXPECT_EQ(hub().leftMovingLines(), 0);
}

TEST_F(BonusTilesTest, AColourBombWithoutItsColourOnTheBoardFiresOnlyItsOwnRayAtNineTenths) {
    auto t = pattern(5, 5);
    t[2][2] = 'K';
    play(t);
    const auto bomb = at(2, 2);
    // pattern() lays out colours 2 to 6 only, so the ray group holds nothing but the bomb's own
    // ray.
    bomb->detonate(1);  // no tile of colour 1
    ASSERT_EQ(hub().rayGroups().size(), 1u);
    ASSERT_EQ(hub().rayGroups()[0]->size(), 1u);
    EXPECT_DOUBLE_EQ(hub().rayGroups()[0]->at(0)->delay(), 0.9);
    EXPECT_TRUE(loc().isRayProcess);
    driver->advanceFrames(53);  // 0.883 s
    EXPECT_FALSE(bomb->isRemoving);
    // Frame 55 is 0.917 s, just past the 0.9 s delay, so the bomb starts its removal and the ray
    // process ends.
    driver->advanceFrames(2);
    EXPECT_TRUE(bomb->isRemoving);
    EXPECT_FALSE(loc().isRayProcess);
}

TEST_F(BonusTilesTest, RaysStartEveryFifteenHundredthsAndTheOwnRayIsForced) {
    auto t = pattern(7, 7);
    t[3][3] = 'K';
    play(t);
    int count = 0;
    for (int i = 0; i < 7; ++i)
        for (int j = 0; j < 7; ++j) count += tile(i, j) == 4 ? 1 : 0;
    at(3, 3)->detonate(4);
    // The bomb's own ray is stored last, yet it is not the last to act. This board has ten tiles
    // of colour 4, with delays from 0.1 to 1.45 s, so the list is not in order of time.
    const auto& rays = *hub().rayGroups().at(0);
    ASSERT_EQ(static_cast<int>(rays.size()), count + 1);
    for (int k = 0; k < count; ++k) EXPECT_NEAR(rays[k]->delay(), 0.1 + 0.15 * k, 1e-9);
    EXPECT_DOUBLE_EQ(rays.back()->delay(), 0.9);
    EXPECT_EQ(rays.back()->distance(), 0);
}

TEST_F(BonusTilesTest, TwoColourBombsHoldTheFallUntilTheLastRayOfBoth) {
    auto t = pattern(7, 7);
    t[0][0] = 'K';
    t[6][6] = 'K';
    play(t);
    const auto a = at(0, 0);
    at(0, 0)->detonate(1);  // its own ray only, ends at 0.9 s
    at(6, 6)->detonate(4);  // rays up to 0.1 + 0.15 x (n - 1)
    EXPECT_EQ(hub().liveRayGroups(), 2);
    // After 1.0 s the first group, due at 0.9 s, is over. The second has ten blue tiles to reach
    // and runs to about 1.45 s, so the fall must still wait.
    driver->advanceFrames(60);
    EXPECT_EQ(hub().liveRayGroups(), 1);
    EXPECT_TRUE(loc().isRayProcess);
    EXPECT_FALSE(loc().isFallingProcess) << "no fall while the other bomb's rays fly";
    driver->advanceFrames(30);
    EXPECT_TRUE(a->isDisposed) << "the first colour bomb is gone";
    // The limit of five seconds makes rays that do not finish fail the checks below instead of
    // hanging the test.
    for (int k = 0; k < 60 * 5 && loc().isRayProcess; ++k) driver->advanceFrames(1);
    EXPECT_FALSE(loc().isRayProcess);
    EXPECT_EQ(hub().liveRayGroups(), 0);
    EXPECT_TRUE(loc().isFallingProcess);
}

TEST_F(BonusTilesTest, RaysOutliveTheirColourBomb) {
    auto t = pattern(7, 7);
    t[3][3] = 'K';
    play(t);
    auto bomb = at(3, 3);
    bomb->detonate(4);
    // The board removes the colour bomb itself now; its rays go on.
    hub().removeTile(bomb);
    // Half a second is enough to dispose of the bomb but not for its rays, the last of which has a
    // delay of 1.45 s.
    driver->advanceFrames(30);
    EXPECT_TRUE(bomb->isDisposed);
    EXPECT_TRUE(loc().isRayProcess);
    for (int k = 0; k < 60 * 5 && loc().isRayProcess; ++k) driver->advanceFrames(1);
    EXPECT_FALSE(loc().isRayProcess);
    // The fall has just begun: new tiles stand only in the top row.
    for (int i = 1; i < 7; ++i)
        for (int j = 0; j < 7; ++j) EXPECT_NE(tile(i, j), 4) << "every blue tile was reached";
}

TEST_F(BonusTilesTest, AConvertingRayAtALockedTileLowersTheLock) {
    auto t = pattern(5, 5);
    std::vector<std::string> cells(5, std::string(5, '0'));
    t[2][2] = 'K';
    t[0][0] = '1';
    cells[0][0] = 'L';
    t[4][4] = '1';
    play(t, cells);
    // Colour 1 is drawn or not: either way the locked tile is never converted.
    std::static_pointer_cast<Bomb3Tile>(at(2, 2))->bigDetonateWithBomb1();
    for (int k = 0; k < 60 * 3 && loc().isRayProcess; ++k) driver->advanceFrames(1);
    EXPECT_EQ(tile(0, 0), 1);
    EXPECT_EQ(tile(2, 2), 8);
    // The unlocked tile at (4, 4) has the same colour and shows which colour was drawn. If it
    // became a bomb, number 8, a ray also hit (0, 0) and took its lock from 2 to 1. Otherwise the
    // lock is still 2.
    EXPECT_EQ(driver->lockAt(0, 0), tile(4, 4) == 8 ? 1 : 2);
}

TEST_F(BonusTilesTest, TeardownWithLinesInTheAirStartsNoFall) {
    auto t = pattern(7, 7);
    t[6][3] = 'C';
    play(t);
    const auto above = at(0, 3);
    at(6, 3)->detonate();
    driver->advanceFrames(2);
    // Without lines still in flight the unload would not test anything, so the test stops here if
    // they are gone.
    ASSERT_GT(hub().leftMovingLines(), 0);
    driver->unload();
    EXPECT_FALSE(above->isFalling);
}

}  // namespace
}  // namespace project::location::bonus
