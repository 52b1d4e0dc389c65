/*
 * Tests the life of a level from creation to teardown, and the rules that decide its size,
 * placing, completion and defeat. Most tests go through the fixture: build() takes a grid of cell
 * codes and starts the level, while start() plays one from level data already held, and both hand
 * back the single current instance. That reference is dead after destroyInstance(), so values
 * needed later are copied first, and a test that plays several levels tears each one down before
 * the next.
 */
#include "project/location/GameLocation.h"

#include <gtest/gtest.h>

#include "project/location/BackMatrix.h"
#include "project/location/BoardFixture.h"
#include "project/location/LevelLayers.h"
#include "project/location/RockBreakingSound.h"
#include "project/location/Tile.h"
#include "project/location/TileMatrix.h"
#include "project/location/TileOnPlaceSound.h"
#include "project/location/managers/FallManager.h"
#include "project/location/managers/MatchManager.h"
#include "project/location/managers/TileManager.h"

namespace {

using project::location::GameLocation;

// Small grids stop at a cap for the device: 5 x 5 gives 252 on the phone and 220 on the tablet.
// The row at scale factor 2 halves the width, the height and the unit, so its 78 is half of the
// 156 in the first row. A grid without columns or rows must give 0.
TEST(GameLocationBlockSize, FollowsTheDeviceTheBannerAndTheInset) {
    struct Case {
        const char* name;
        GameLocation::Screen screen;
        int columns;
        int rows;
        int blockSize;
    };
    // stageWidth, stageHeight, isPhone, banner, inset, unit
    const Case cases[] = {
        {"phone, by height", {2732, 1536, true, 0, 0, 1}, 10, 9, 156},
        {"phone, by width", {2048, 1536, true, 0, 0, 1}, 10, 5, 158},
        {"phone, capped", {2732, 1536, true, 0, 0, 1}, 5, 5, 252},
        {"tablet", {2048, 1536, false, 0, 0, 1}, 9, 9, 164},
        {"tablet, capped", {2048, 1536, false, 0, 0, 1}, 5, 5, 220},
        {"phone, banner cut to whole units", {2732, 1536, true, 100.7, 0, 1}, 10, 9, 145},
        {"phone, bottom inset", {2732, 1536, true, 0, 40, 1}, 10, 9, 151},
        {"phone at scale factor 2", {1366, 768, true, 0, 0, 0.5}, 10, 9, 78},
        {"empty grid", {2048, 1536, false, 0, 0, 1}, 0, 0, 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(GameLocation::computeBlockSize(c.screen, c.columns, c.rows), c.blockSize)
            << c.name;
}

class GameLocationTest : public board_test::BoardFixture {};

TEST_F(GameLocationTest, BlockSizeIsZeroBeforeCreateAndScaledAfter) {
    holdLevels(board_test::levelXml(12, 60, {"1, 1, 1", "1, 2, 1"}));
    GameLocation::createInstance();
    EXPECT_EQ(GameLocation::instance()->blockSize, 0);
    GameLocation::destroyInstance();
    // The bare instance has no grid yet and so no size; start() makes a new one and builds its
    // board.
    auto& level = start(12);
    // Tablet 2048 x 1536, 3 x 2: capped at 220.
    EXPECT_EQ(level.blockSize, 220);
    EXPECT_DOUBLE_EQ(level.blockScale, 220.0 / 160.0);
}

TEST_F(GameLocationTest, CreateBuildsInOrderAndDestroyTearsDownInOrder) {
    auto& level = build(12, {"1, 2, 3", "6, 7, 0"});
    ASSERT_TRUE(level.engine && level.levelClock && level.layers);
    EXPECT_TRUE(juggler->contains(level.levelClock.get()));
    EXPECT_EQ(level.layers->container->parent(),
              project::app::Application::instance().layers->screen.get());
    ASSERT_TRUE(level.tileMatrix && level.backMatrix);
    // Codes 2, 3, 6 and 7 carry layers, so four cells count. A cell counts once however many
    // layers it has: 3 and 7 have two each, yet the total is not 6.
    EXPECT_EQ(level.blockCount(), 4);
    // The sounds come last but for the rules hub's matcher and falling pass, which its init
    // adds after them.
    const auto& elements = level.engine->elements();
    // Stops the test if the list is too short, because size() is unsigned and size() - 4 would
    // wrap round.
    ASSERT_GE(elements.size(), 4u);
    EXPECT_EQ(elements[elements.size() - 4], level.tileOnPlaceSound);
    EXPECT_EQ(elements[elements.size() - 3], level.rockBreakingSound);
    EXPECT_EQ(elements[elements.size() - 2], level.tileManager->matchManager);
    EXPECT_EQ(elements.back(), level.tileManager->fallManager);

    const auto tile = level.tileMatrix->getValue(0, 0);
    // The shared pointer keeps the event alive past the location, so it can be raised after the
    // teardown to show that the listener no longer hears it.
    auto completed = level.completedEvent;
    const auto clock = level.levelClock;  // the location itself is gone after destroyInstance
    int raised = 0;
    completed->addListener([&] { ++raised; });
    GameLocation::destroyInstance();
    EXPECT_EQ(GameLocation::instance(), nullptr);
    completed->dispatch();
    EXPECT_EQ(raised, 0);
    EXPECT_TRUE(tile->isDisposed);
    EXPECT_FALSE(juggler->contains(clock.get()));
}

TEST_F(GameLocationTest, TheTeardownFlagIsSetBeforeTheElementsGo) {
    auto& level = build(12, {"1, 1"});
    struct Watcher : project::abstract::Controller {
        bool sawTeardown = false;
        void destroy() override {
            // The location must still be reachable while its elements are destroyed; a null here
            // would leave sawTeardown false and fail the test.
            if (auto* l = loc())
                sawTeardown = l->isDestroying;
            Controller::destroy();
        }
    };
    auto watcher = std::make_shared<Watcher>();
    level.engine->addElement(watcher);
    GameLocation::destroyInstance();
    EXPECT_TRUE(watcher->sawTeardown);
}

TEST_F(GameLocationTest, BlockCountZeroCompletesTheLevel) {
    auto& level = build(12, {"2, 1"});
    EXPECT_EQ(level.blockCount(), 1);
    EXPECT_FALSE(level.isCompleted);
    level.setBlockCount(0);
    EXPECT_TRUE(level.isCompleted);
}

TEST_F(GameLocationTest, ALevelWithoutLayersNeverCompletes) {
    auto& level = build(12, {"1, 1, 1"});
    // The count is 0 from the start and nothing brings it down to 0, so a count of 0 alone does
    // not complete a level.
    EXPECT_EQ(level.blockCount(), 0);
    EXPECT_FALSE(level.isCompleted);
}

TEST_F(GameLocationTest, OnPreDefeatChoosesBetweenDefeatAndTheOffer) {
    struct Case {
        const char* name;
        int levelNum;
        bool busy;
        bool completed;
        int calls;
        int defeats;
        int offers;
    };
    // Level 7 is lost at once, even while tiles fall. Level 8 makes the offer, but raises nothing
    // while busy. A second call adds no event, and a completed level ignores the call.
    const Case cases[] = {
        {"level 7 idle", 7, false, false, 1, 1, 0},
        {"level 7 while tiles fall", 7, true, false, 1, 1, 0},
        {"level 7 twice", 7, false, false, 2, 1, 0},
        {"level 8 idle", 8, false, false, 1, 0, 1},
        {"level 8 busy waits", 8, true, false, 1, 0, 0},
        {"level 8 twice", 8, false, false, 2, 0, 1},
        {"level 7 completed", 7, false, true, 1, 0, 0},
        {"level 8 completed", 8, false, true, 1, 0, 0},
    };
    // A bomb beside a tile: the board has a move, so no reshuffle keeps it busy.
    std::string levels;
    for (int n : {7, 8})
        levels += board_test::levelXml(n, 60, {"1, 8"});
    holdLevels(levels);
    for (const auto& c : cases) {
        auto& level = start(c.levelNum);
        int defeats = 0, offers = 0;
        level.defeatEvent->addListener([&] { ++defeats; });
        level.preDefeatedEvent->addListener([&] { ++offers; });
        level.isFallingProcess = c.busy;
        level.isCompleted = c.completed;
        for (int k = 0; k < c.calls; ++k)
            level.onPreDefeat();
        EXPECT_EQ(defeats, c.defeats) << c.name;
        EXPECT_EQ(offers, c.offers) << c.name;
        EXPECT_EQ(level.isDefeated, c.defeats > 0) << c.name;
        EXPECT_EQ(level.isPreDefeated, c.offers > 0) << c.name;
        GameLocation::destroyInstance();
    }
}

TEST_F(GameLocationTest, AfterARefillASecondTimeOutOffersAgain) {
    auto& level = build(9, {"1, 8"});  // a move: no reshuffle
    int offers = 0;
    level.preDefeatedEvent->addListener([&] { ++offers; });
    level.onPreDefeat();
    // The flag is what holds back a second offer, so clearing it must be enough to allow the next
    // one.
    level.isPreDefeated = false;  // the offer refilled the time
    level.onPreDefeat();
    EXPECT_EQ(offers, 2);
}

TEST_F(GameLocationTest, APlayOfTheNextLevelIsCounted) {
    // With 11 done, level 12 is the next one and each start of it adds to the count. Level 5 lies
    // below that, so its start leaves the count at 2.
    data->setMaxDoneLevel(11);
    build(12, {"1, 1"});
    EXPECT_EQ(data->maxDonePlayCount, 1);
    GameLocation::destroyInstance();
    start(12);
    EXPECT_EQ(data->maxDonePlayCount, 2);
    GameLocation::destroyInstance();
    holdLevels(board_test::levelXml(5, 60, {"1, 1"}));
    start(5);
    EXPECT_EQ(data->maxDonePlayCount, 2);
}

TEST_F(GameLocationTest, NoEventIsRunningSoTheStartIsNeutral) {
    auto& level = build(12, {"1, 1"});
    EXPECT_FALSE(level.isLevelUpKeyActiveAtLevelStart);
    EXPECT_EQ(level.competitionController, nullptr);
    const auto before = juggler->size();  // the level clock and the menu's pulses
    level.onTileSwappedWithoutTurnChange();
    level.onTurnFinished();
    level.gather(level.tileMatrix->getValue(0, 0));
    EXPECT_EQ(juggler->size(), before);  // no badge hide was put on the main clock
}

TEST_F(GameLocationTest, AlignLayersMeasuresWithoutAnEdgeColumnOfHoles) {
    auto& level = build(12, {"0, 1, 1", "0, 1, 1"});
    const int b = level.blockSize;
    // Column 0 has only holes, so the width is that of two columns, not three. With b = 220 it is
    // 440, which puts the layer at x = 0.6 * 1608 = 964.8 and y = 0.5 * 1096 = 548.
    EXPECT_EQ(level.tileLayerWidth, 2 * b);
    EXPECT_EQ(level.tileLayerHeight, 2 * b);
    const auto& tile = *level.layers->tile;
    EXPECT_DOUBLE_EQ(tile.x(), 0.6 * (2048 - 2 * b));
    EXPECT_DOUBLE_EQ(tile.y(), 0.5 * (1536 - 2 * b));
    EXPECT_DOUBLE_EQ(level.layers->boardFrame->x(), tile.x());
    EXPECT_DOUBLE_EQ(level.layers->effect->y(), tile.y());

    GameLocation::Screen phone{2048, 1536, true, 20.5, 10, 1};
    // The banner height enters uncut here, unlike in the block size: y = 0.5 * (1096 - 20.5 - 10 +
    // 32) = 548.75. The expected values still use b, since placing the layers for another screen
    // does not resize the blocks.
    level.alignLayers(phone, false);
    EXPECT_DOUBLE_EQ(tile.x(), 0.4 * (2048 - 2 * b));
    EXPECT_DOUBLE_EQ(tile.y(), 0.5 * (1536 - 2 * b - 20.5 - 10 + 32));
}

TEST_F(GameLocationTest, TheLevelDrawsFromItsOwnSeededGenerator) {
    auto& a = build(12, {"1, 1"}, 99);
    // The seed and the first draw are copied, since a is gone after destroyInstance().
    const auto seed = a.random.seed();
    const int first = a.getRandomInt(0, 1000000);
    GameLocation::destroyInstance();
    auto& b = start(12, 99);
    EXPECT_EQ(b.random.seed(), seed);
    EXPECT_EQ(b.getRandomInt(0, 1000000), first);
}

}  // namespace
