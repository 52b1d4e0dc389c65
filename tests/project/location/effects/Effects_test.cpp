/*
 * Runs the visual effects on a live board and checks when each one leaves the engine's element
 * list. Time is counted in driver frames of 1/60 s, so a duration is tested by stepping to just
 * before its end and then just past it. The moving lines do more than draw: they remove tiles and
 * lower locks on their way, and the tile manager counts them in leftMovingLines until they are
 * destroyed. Tests of lines therefore step frames until that count reaches zero before they look
 * at the board.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "Main.h"
#include "project/location/Engine.h"
#include "project/location/GameLocation.h"
#include "project/location/Tile.h"
#include "project/location/TileMatrix.h"
#include "project/location/effects/Explosion1.h"
#include "project/location/effects/MovingLine.h"
#include "project/location/effects/RayExplosion.h"
#include "project/location/effects/ShufflingElement.h"
#include "project/location/effects/TileDisappearing.h"
#include "project/location/effects/TileDisappearingMap.h"
#include "project/location/effects/TileTrace.h"
#include "project/location/managers/TileManager.h"
#include "project/location/RulesFixture.h"

namespace project::location::effects {
namespace {

using support::board::pattern;

class EffectsTest : public support::board::RulesFixture {
protected:
    // Gives the fixture tests a plain 7 x 7 board; a test that needs bonus tiles or locks lays its
    // own over it.
    void SetUp() override {
        RulesFixture::SetUp();
        play(pattern(7, 7));
    }
    // Compares pointers, so it looks for this very effect and not for another of the same type.
    // The caller's pointer keeps the object alive after the engine has dropped it, which lets
    // isDisposed be read afterwards.
    template <class T>
    bool inEngine(const std::shared_ptr<T>& e) {
        const auto& list = loc().engine->elements();
        return std::find(list.begin(), list.end(), e) != list.end();
    }
    std::shared_ptr<Tile> at(int i, int j) { return loc().tileMatrix->getValue(i, j); }
};

TEST(TileDisappearingMap, BurstsByColour) {
    EXPECT_EQ(TileDisappearingMap::getDisappearingStrByNum(1), "disappearing1");
    EXPECT_EQ(TileDisappearingMap::getDisappearingStrByNum(6), "disappearing6");
    EXPECT_EQ(TileDisappearingMap::getDisappearingStrByNum(0), "");
    EXPECT_EQ(TileDisappearingMap::getDisappearingStrByNum(8), "");
}

TEST_F(EffectsTest, TheDisappearingEffectEndsAfterFiftyFiveHundredths) {
    auto e = TileDisappearing::start({100, 100}, 3);
    ASSERT_TRUE(inEngine(e));
    // 0.55 s is 33 frames: 32 stop just before the end and 34 lie just past it.
    driver->advanceFrames(32);  // 0.533 s
    EXPECT_TRUE(inEngine(e));
    driver->advanceFrames(2);  // 0.567 s
    EXPECT_FALSE(inEngine(e));
    EXPECT_TRUE(e->isDisposed);
}

TEST_F(EffectsTest, ARemovedColouredTileStartsItsFlashAndABonusTileNone) {
    auto t = pattern(7, 7);
    t[2][2] = 'B';
    driver->setTiles(t);
    // Counts by type, so other elements in the engine do not disturb the number.
    auto count = [&] {
        int n = 0;
        for (const auto& e : loc().engine->elements())
            n += std::dynamic_pointer_cast<TileDisappearing>(e) ? 1 : 0;
        return n;
    };
    loc().tileManager->removeTile(at(5, 5));
    // No frames pass between the removals, so this first flash is still running and the count must
    // stay at 1 from here on.
    EXPECT_EQ(count(), 1);
    loc().tileManager->removeTile(at(4, 4), false, false);
    EXPECT_EQ(count(), 1) << "no dots asked";
    at(2, 2)->detonated = true;
    loc().tileManager->removeTile(at(2, 2));
    EXPECT_EQ(count(), 1) << "a bonus tile shows none";
}

TEST_F(EffectsTest, ARayBurstPlaysItsFramesAtFortyAFrameSecond) {
    auto e = RayExplosion::start({50, 50});
    ASSERT_GT(e->frameCount(), 1) << "the generated art has the frames";
    const int frames = e->frameCount();
    // At 60 engine steps a second, 40 pictures a second last frames x 1.5 steps.
    const int steps = (frames * 60 + 39) / 40;
    // The step count is rounded up: 5 pictures give (300 + 39) / 40 = 8 steps for 7.5. Two steps
    // short of it the burst must still be there, and the next four carry it two steps past.
    driver->advanceFrames(steps - 2);
    EXPECT_TRUE(inEngine(e));
    driver->advanceFrames(4);  // the engine drops it at its next step
    EXPECT_FALSE(inEngine(e));
}

TEST_F(EffectsTest, DebrisRisesThenFallsBelowTheStage) {
    auto piece = TileTrace::start("lockPart1", {300, 300});
    // The stage's y grows downwards, so a negative speed means the piece sets off upwards.
    EXPECT_LT(piece->velocity().y, 0);
    const double startY = piece->position().y;
    driver->advanceFrames(3);
    EXPECT_LT(piece->position().y, startY);
    // The limit of 600 frames keeps a piece that stays in the engine from hanging the test; the
    // check after the loop then fails instead.
    for (int k = 0; k < 600 && inEngine(piece); ++k) driver->advanceFrames(1);
    EXPECT_FALSE(inEngine(piece));
    EXPECT_GT(piece->position().y, Main::stageHeight);
}

TEST_F(EffectsTest, TheExplosionEndsWithItsMovie) {
    auto e = Explosion1::start({200, 200});
    EXPECT_TRUE(inEngine(e));
    for (int k = 0; k < 600 && inEngine(e); ++k) driver->advanceFrames(1);
    EXPECT_FALSE(inEngine(e));
}

TEST_F(EffectsTest, TheSparkleRecoloursItsTileAtTwentyFourHundredths) {
    auto tile = at(1, 1);
    const auto before = tile->tileImage();
    // Changes the number by hand while the picture stays as it was, so the moment of repainting
    // can be seen. The choice between 2 and 3 makes sure the number really differs from the old
    // one.
    tile->tileNum = tile->tileNum == 2 ? 3 : 2;
    auto e = ShufflingElement::start(tile, 0.1);
    // The delay of 0.1 s and the 0.24 s of the effect put the repaint at 0.34 s, between frame 19
    // and frame 22.
    driver->advanceFrames(19);  // 0.317 s
    EXPECT_EQ(tile->tileImage(), before);
    driver->advanceFrames(3);  // 0.367 s
    EXPECT_NE(tile->tileImage(), before);
    driver->advanceFrames(10);  // 0.533 s
    EXPECT_FALSE(inEngine(e));
}

TEST_F(EffectsTest, ALineHitsOnlyTheTilesOfItsPathWhenItWasMade) {
    auto& hub = *loc().tileManager;
    auto line = MovingLine::start(DirectionNames::RIGHT, at(3, 0)->pos, 3, 0);
    EXPECT_EQ(hub.leftMovingLines(), 1);
    EXPECT_EQ(line->speed(), static_cast<int>(30 * loc().blockScale));
    // A new tile arrives in the path after the line was made.
    hub.forceChangeTile(at(3, 5), 2);
    // Read after the change on purpose: a pointer taken earlier would name the tile that stood
    // there when the line was made.
    const auto newcomer = at(3, 5);
    for (int k = 0; k < 120 && hub.leftMovingLines() > 0; ++k) {
        // Before the fall starts the row is empty but for the newcomer.
        if (tile(3, 4) == 0 && tile(3, 6) == 0) {
            // With both neighbours gone the line has worked on either side of column 5, so the
            // tile still standing there must be the new one.
            EXPECT_EQ(at(3, 5), newcomer);
        }
        driver->advanceFrames(1);
    }
    EXPECT_EQ(hub.leftMovingLines(), 0);
    EXPECT_FALSE(newcomer->isRemoving);
}

TEST_F(EffectsTest, ALinePastALockLowersItAndLeavesTheCell) {
    std::vector<std::string> cells(7, std::string(7, '0'));
    // The lock sits alone in the middle, so a line going left from column 6 crosses it once.
    cells[3][3] = 'L';
    play(pattern(7, 7), cells);
    auto& hub = *loc().tileManager;
    MovingLine::start(DirectionNames::LEFT, at(3, 6)->pos, 3, 6);
    for (int k = 0; k < 120 && hub.leftMovingLines() > 0; ++k) driver->advanceFrames(1);
    EXPECT_EQ(driver->lockAt(3, 3), 1);
    EXPECT_EQ(driver->layersAt(3, 3), 2);
}

TEST_F(EffectsTest, ALineFromTheLastColumnLeavesAtOnceAndHitsNothing) {
    auto& hub = *loc().tileManager;
    const int before = loc().matchCount;
    // Column 6 is the last one, so a line going right has no cell ahead of it.
    auto line = MovingLine::start(DirectionNames::RIGHT, at(2, 6)->pos, 2, 6);
    at(2, 6)->detonated = true;  // the thrower's cell is its own first entry
    driver->advanceFrames(1);
    EXPECT_EQ(hub.leftMovingLines(), 1) << "counted until the engine has destroyed it";
    for (int k = 0; k < 10 && hub.leftMovingLines() > 0; ++k) driver->advanceFrames(1);
    EXPECT_EQ(hub.leftMovingLines(), 0);
    EXPECT_EQ(loc().matchCount, before);
    // The tile behind the start must still stand, which shows that the line did not run the wrong
    // way.
    EXPECT_NE(tile(2, 5), 0);
}

}  // namespace
}  // namespace project::location::effects
