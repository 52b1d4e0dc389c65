// The map's scenery on its own, scrolled by moving the layer it lies in, with fake bounds: every
// piece keeps its real place, but its height on the screen is a fixed number per kind, so the
// tests do not hang on the art's sizes.
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <string>
#include <tuple>

#include "Main.h"
#include "orrinFramework/motion/MainJuggler.h"
#include "orrinFramework/util/DeviceAdapt.h"
#include "platform/display/Image.h"
#include "platform/display/Sprite.h"
#include "platform/tween/Juggler.h"
#include "project/screen/levelPack/LevelPackAnimations.h"
#include "project/screen/levelPack/LevelPackFixture.h"
#include "project/screen/levelPack/LevelPackFloor.h"
#include "project/screen/levelPack/LevelPositions.h"
#include "zentrope/display/Movie.h"

namespace {

using project::screen::levelPack::LevelPackAnimations;
using project::screen::levelPack::LevelPackFloor;
using project::screen::levelPack::LevelPositions;
using A = LevelPackAnimations;
using orrinFramework::util::DeviceAdapt;

double adaptSize(double v) {
    return DeviceAdapt::adaptSize(v);
}

// Design units, and both the distance between two floors and the fake height of one, so a tower
// has neither gaps nor overlaps. The other three heights are used as they stand, without adapting.
constexpr double FLOOR_H = 760;
constexpr double ROPE_H = 180;
constexpr double LAMP_H = 300;
constexpr double LANTERN_H = 420;

// The scenery lies in a layer and the layer in a screen that never moves. Scrolling shifts the
// layer, and heights on screen are measured against the screen sprite, so no real map scroller is
// needed.
class LevelPackAnimationsTest : public levelpack_test::LevelPackFixture {
protected:
    void SetUp() override {
        LevelPackFixture::SetUp();
        screen = platform::display::Sprite::create();
        layer = platform::display::Sprite::create();
        screen->addChild(layer);
        scenery = LevelPackAnimations::create(atlas, screen);
        layer->addChild(scenery->content);
        // Replaces the way the scenery measures its pieces: the true position of the piece's
        // origin within the screen, but a height from heightOf. Every decision about what has left
        // the screen then rests on known numbers.
        scenery->setMeasure([this](const platform::display::DisplayObject& piece) {
            const auto o = piece.getTransformationMatrix(screen.get()).transformPoint(0, 0);
            return A::ScreenBox{o.y, heightOf(piece)};
        });
        place(0);
    }
    void TearDown() override {
        if (scenery)
            scenery->destroy();
        scenery.reset();
        LevelPackFixture::TearDown();
    }

    // Tells the kind of a piece by finding its address in the scenery's lists, so it follows
    // pieces that are replaced while scrolling.
    double heightOf(const platform::display::DisplayObject& piece) const {
        for (const auto* list : {&scenery->ropes(), &scenery->lamps(), &scenery->lanterns()})
            for (const auto& p : *list)
                if (p.get() == &piece)
                    return list == &scenery->ropes()   ? ROPE_H
                           : list == &scenery->lamps() ? LAMP_H
                                                       : LANTERN_H;
        const platform::display::DisplayObject* lower = scenery->lowerBack().get();
        const platform::display::DisplayObject* upper = scenery->upperBack().get();
        if (&piece == lower || &piece == upper)
            return adaptSize(A::BACK_HEIGHT);
        // What is left is a tower floor or the ground; both count as one floor high.
        return adaptSize(FLOOR_H);
    }
    // Scroll position p (stage units) as the map's scroller gives it: the view shows the design
    // band [-p - 1400, -p - 1400 + screen height] of the scenery, so p = 0 has the ground low on
    // screen and lower p climbs the map.
    void place(double p) { layer->setY(adaptSize(1400) - p); }
    // The layer must move before update runs, because update measures the pieces where they now
    // lie.
    void scrollTo(double p) {
        place(p);
        scenery->update(p);
    }
    // Scrolls in frames of at most `step` stage units.
    void flingTo(double p, double step = 300) {
        // Goes on from the position the scenery last handled. From 0 to -9000 in steps of 300 the
        // loop stops at -8700, where the rest is no longer more than a step, and the last call
        // lands exactly on the target: 30 updates in all.
        double at = scenery->lastScrollPosition();
        while (std::abs(p - at) > step) {
            at += p > at ? step : -step;
            scrollTo(at);
        }
        scrollTo(p);
    }
    double screenY(const platform::display::DisplayObject& piece) const {
        return piece.getTransformationMatrix(screen.get()).transformPoint(0, 0).y;
    }
    // A floor's origin is at its lower edge, so it covers the band from y - height to y; it is
    // visible if that band overlaps the screen.
    bool visibleFloor(const LevelPackFloor& f) const {
        const double y = screenY(f);
        return y > 0 && y - adaptSize(FLOOR_H) < Main::stageHeight;
    }
    // The rules both towers keep at any scroll position. An ASSERT that fails here leaves only
    // this helper, not the test that called it.
    void expectFloorsConsistent(const char* where) const {
        for (bool right : {false, true}) {
            const auto& side = scenery->floors(right);
            ASSERT_EQ(side.size(), 7u) << where;
            for (std::size_t k = 0; k < side.size(); ++k) {
                EXPECT_GE(side[k]->floor, 0) << where;
                EXPECT_EQ(side[k]->isRight(), right) << where;
                if (k > 0) {
                    // The lists run from the lowest floor to the highest without a hole in the
                    // numbers, and since y grows downwards, each next floor has a smaller y.
                    EXPECT_EQ(side[k]->floor, side[k - 1]->floor + 1) << where;
                    EXPECT_DOUBLE_EQ(A::designY(*side[k]), A::designY(*side[k - 1]) - FLOOR_H)
                        << where;
                    // Lower floors are drawn in front of higher ones.
                    const auto& c = scenery->floorsContainer();
                    // A child with a higher index is drawn later and so lies in front.
                    EXPECT_GT(c->getChildIndex(side[k - 1].get()), c->getChildIndex(side[k].get()))
                        << where;
                }
            }
            // The towers move in step: comparing the lowest numbers is enough, as each side was
            // found consecutive above.
            EXPECT_EQ(scenery->floors(false)[0]->floor, scenery->floors(true)[0]->floor) << where;
        }
    }

    std::shared_ptr<platform::display::Sprite> screen;
    std::shared_ptr<platform::display::Sprite> layer;
    std::shared_ptr<LevelPackAnimations> scenery;
};

TEST_F(LevelPackAnimationsTest, MadeWithItsFixedSetOfPieces) {
    EXPECT_TRUE(scenery->lowerBack() && scenery->upperBack() && scenery->ground());
    EXPECT_EQ(scenery->ropes().size(), 5u);
    EXPECT_EQ(scenery->lamps().size(), 3u);
    ASSERT_EQ(scenery->lanterns().size(), 4u);
    // Two backs and the ground, seven floors for each of two towers, then ropes, lamps and
    // lanterns: 29, the number that must stay the same while scrolling.
    EXPECT_EQ(scenery->pieceCount(), 3 + 14 + 5 + 3 + 4);
    for (bool right : {false, true})
        for (int k = 0; k < 7; ++k) {
            const auto& f = scenery->floors(right)[static_cast<std::size_t>(k)];
            EXPECT_EQ(f->floor, k);
            EXPECT_DOUBLE_EQ(A::designY(*f), A::BASE_Y - FLOOR_H * k);
            // The towers stand at equal distances from the left and right edges of the stage.
            EXPECT_DOUBLE_EQ(f->x(), right ? Main::stageWidth - adaptSize(332) : adaptSize(332));
        }
    // The backs: the upper directly above the lower.
    EXPECT_DOUBLE_EQ(scenery->upperBack()->y(),
                     scenery->lowerBack()->y() - scenery->lowerBack()->height());
    // Lanterns right, left, right, left, each 1.5 groups above the one before; left mirrored.
    const auto& l = scenery->lanterns();
    for (std::size_t i = 0; i < l.size(); ++i) {
        EXPECT_EQ(l[i]->scaleX() < 0, i % 2 == 1) << i;
        // The first lantern starts 4630 units below the default height and each next one is 1389
        // higher, so the four stand at +4630, +3241, +1852 and +463.
        EXPECT_DOUBLE_EQ(A::designY(*l[i]), A::defaultLanternY() + 5 * 926 - 1.5 * 926 * i) << i;
    }
    // A rope hangs from just right of a group's first button to past its seventh.
    const double first = adaptSize(LevelPositions::getRawPositionByLevel(1).x);
    const double seventh = adaptSize(LevelPositions::getRawPositionByLevel(7).x);
    for (const auto& rope : scenery->ropes()) {
        // A lower bound only: the rope may be wider than the span from the first to the seventh
        // button, but never shorter.
        EXPECT_GE(rope->width(), seventh - first + adaptSize(20) - 1e-6);
        // x is the rope's middle, so this puts its left end 40 design units to the right of the
        // first button.
        EXPECT_NEAR(rope->x(), first + rope->width() / 2 + adaptSize(40), 1e-6);
    }
    // Lamp strings are centred and span the screen less their margins.
    for (const auto& lamp : scenery->lamps()) {
        EXPECT_DOUBLE_EQ(lamp->x(), Main::stageWidth / 2);
        EXPECT_GE(lamp->width(), Main::stageWidth - 2 * adaptSize(356) - 1e-6);
    }
}

TEST_F(LevelPackAnimationsTest, FloorPicturesByNumberAndSide) {
    struct Case {
        int floor;
        bool right;
        const char* block;
        const char* figure;
        bool mirrored;
    };
    // Floors of 0 and below are basements, where the left tower takes the picture named _r and
    // mirrors it. From 1 up the blocks repeat every eight floors: 9 and 17 look like 1, and 16
    // like 8. An empty figure name means the floor has none.
    const Case cases[] = {
        {0, false, "house_basement_r", "", true},  {0, true, "house_basement_l", "", false},
        {-3, false, "house_basement_r", "", true}, {1, false, "block_1_l", "santa1", false},
        {1, true, "block_1_r", "dear4", false},    {4, false, "block_4_l", "dear1", false},
        {4, true, "block_4_r", "santa3", false},   {6, false, "block_6_l", "snowman", false},
        {6, true, "block_6_r", "dear5", false},    {8, false, "block_8_l", "", false},
        {8, true, "block_8_r", "snowman3", false}, {9, true, "block_1_r", "dear4", false},
        {16, false, "block_8_l", "", false},       {17, false, "block_1_l", "santa1", false},
        {3, true, "block_3_r", "", false},
    };
    for (const auto& c : cases) {
        auto f = LevelPackFloor::create(c.floor, c.right);
        const std::string at = std::to_string(c.floor) + (c.right ? " right" : " left");
        EXPECT_EQ(f->blockName(), c.block) << at;
        EXPECT_EQ(f->figureName(), c.figure) << at;
        EXPECT_TRUE(f->block()) << at;
        EXPECT_EQ(f->scaleX() < 0, c.mirrored) << at;
        // Looks at the first character, so an empty name goes to the branch that expects no
        // figure.
        if (*c.figure) {
            ASSERT_TRUE(f->figure()) << at;
            EXPECT_TRUE(orrinFramework::motion::MainJuggler::get().contains(f->figure().get()));
            // Left-side figures face the other way.
            EXPECT_EQ(f->figure()->scaleX() < 0, !c.right) << at;
        } else {
            EXPECT_FALSE(f->figure()) << at;
        }
        // Kept past the floor's end, so it can be checked that destroy, called twice, took the
        // figure off the main juggler.
        const auto figure = f->figure();
        f->destroy();
        f->destroy();
        if (figure) {
            EXPECT_FALSE(orrinFramework::motion::MainJuggler::get().contains(figure.get())) << at;
        }
    }
}

TEST_F(LevelPackAnimationsTest, ScrollingUpAndBackMakesEveryFloorAgainAsItWas) {
    scenery->updateEffects(100);
    scenery->firstUpdateBuildings();
    // What each floor number showed, and where, on the way up.
    std::map<std::pair<int, bool>, std::tuple<std::string, std::string, double>> seen;
    const auto record = [&](const char* where) {
        for (bool right : {false, true})
            for (const auto& f : scenery->floors(right)) {
                const auto key = std::make_pair(f->floor, right);
                const auto value = std::make_tuple(f->blockName(), f->figureName(), A::designY(*f));
                // emplace leaves an existing entry alone and reports fresh as false, so the stored
                // value is always the first one seen.
                const auto [it, fresh] = seen.emplace(key, value);
                if (!fresh) {
                    EXPECT_EQ(it->second, value) << where << " floor " << f->floor;
                }
            }
        expectFloorsConsistent(where);
        // Pieces that scroll away must be replaced one for one: a growing number would mean that
        // they pile up.
        EXPECT_EQ(scenery->pieceCount(), 29) << where;
    };
    record("start");
    for (double p = 0; p > -40000; p -= 250) {
        scrollTo(p);
        record("up");
        // Some floor of the left tower is on screen once the view is above the ground.
        bool any = false;
        // Checked at every step, so a tower that lags behind the view, or runs ahead of it, is
        // noticed where it happens.
        for (const auto& f : scenery->floors(false))
            any = any || visibleFloor(*f);
        EXPECT_TRUE(any) << p;
    }
    // Makes sure the towers really climbed; had they stayed in place, the comparison with the
    // first sight would pass without proving anything.
    EXPECT_GT(scenery->floors(false)[0]->floor, 40);
    for (double p = -40000; p <= 0; p += 250) {
        scrollTo(p);
        record("down");
    }
    EXPECT_EQ(scenery->floors(false)[0]->floor, 0);
    EXPECT_EQ(scenery->floors(false)[0]->blockName(), "house_basement_r");
}

TEST_F(LevelPackAnimationsTest, SteadyViewAndSubUnitChangesMoveNoFloor) {
    flingTo(-9000);
    const auto before = scenery->floors(false)[0];
    const double y = A::designY(*before);
    scrollTo(-9000);
    // Cutting towards zero gives -9000, equal to the last position; rounding down would give -9001
    // and count as a movement.
    scenery->update(-9000.4);  // cut to the same whole number
    // Compares the objects and not just their numbers: the floor was neither replaced nor made
    // anew.
    EXPECT_EQ(scenery->floors(false)[0], before);
    EXPECT_DOUBLE_EQ(A::designY(*before), y);
    EXPECT_EQ(scenery->lastScrollPosition(), -9000);
}

TEST_F(LevelPackAnimationsTest, FirstUpdateLiftsTheTowersOnlyWhenTheyLieBelowTheScreen) {
    // Near level 1 the lowest floor is on screen: nothing changes.
    scenery->firstUpdateBuildings();
    EXPECT_EQ(scenery->floors(false)[0]->floor, 0);
    EXPECT_DOUBLE_EQ(A::designY(*scenery->floors(false)[0]), A::BASE_Y);

    // Opened high up: the towers climb to the screen, renumbered, keeping their pictures.
    place(-5000);
    // The layer has moved but update has not run, so these are still the pictures of floors 0 to 6
    // and the lift below is the work of firstUpdateBuildings alone.
    std::vector<std::string> blocks;
    for (const auto& f : scenery->floors(true))
        blocks.push_back(f->blockName());
    scenery->firstUpdateBuildings();
    const auto& right = scenery->floors(true);
    const int lifted = right[0]->floor;
    EXPECT_GT(lifted, 0);
    for (std::size_t k = 0; k < right.size(); ++k) {
        // The lift changes number and height but not the picture, so until they are replaced these
        // floors may show a block that does not belong to their number.
        EXPECT_EQ(right[k]->blockName(), blocks[k]);
        EXPECT_EQ(right[k]->floor, lifted + static_cast<int>(k));
    }
    // Height and number still agree after the lift, which later floors rely on to be placed by the
    // same formula.
    EXPECT_DOUBLE_EQ(A::designY(*right[0]), A::BASE_Y - FLOOR_H * lifted);
    // The lowest floor's upper edge is not below the bottom of the screen, so the tower was lifted
    // far enough to reach into view.
    EXPECT_FALSE(screenY(*scenery->floors(false)[0]) - adaptSize(FLOOR_H) >= Main::stageHeight);
    expectFloorsConsistent("lifted");
    // Floors made afterwards take the block of their own number.
    flingTo(-20000);
    for (const auto& f : scenery->floors(true))
        if (f->floor >= lifted + 7) {
            // Row 1 of the table is the right side; groupOf turns the floor number into the place
            // in it.
            const auto& row = LevelPackFloor::elements()[1][static_cast<std::size_t>(
                LevelPackFloor::groupOf(f->floor))];
            EXPECT_EQ(f->blockName(), row.block) << f->floor;
        }
}

TEST_F(LevelPackAnimationsTest, GarlandsKeepToTheirGroupsAndBounds) {
    scenery->updateEffects(100);
    const auto check = [&](const char* where) {
        const auto& ropes = scenery->ropes();
        for (std::size_t i = 0; i < ropes.size(); ++i) {
            // Ropes sit on a grid of 926 design units, one level group, counted from the default
            // height. A whole number of steps shows that repeated moves have not let them drift.
            const double steps = (A::designY(*ropes[i]) - A::defaultRopeY()) / 926;
            EXPECT_NEAR(steps, std::round(steps), 1e-9) << where;
            EXPECT_LE(A::designY(*ropes[i]), A::defaultRopeY() + 1e-9) << where;
            if (i > 0) {
                // The list stays ordered from the lowest rope up, one group apart, even after
                // ropes have moved from one end of the chain to the other.
                EXPECT_DOUBLE_EQ(A::designY(*ropes[i]), A::designY(*ropes[i - 1]) - 926) << where;
            }
        }
        for (const auto& lamp : scenery->lamps()) {
            // Lamp strings use every second group, a grid of 1852 units that starts six groups
            // below their default height.
            const double steps = (A::designY(*lamp) - A::defaultLampY() - 6 * 926) / (2 * 926);
            EXPECT_NEAR(steps, std::round(steps), 1e-9) << where;
        }
        const auto& l = scenery->lanterns();
        for (std::size_t i = 0; i < l.size(); ++i) {
            // Each lantern moves in steps of three groups, 2778 units, which keeps it on its own
            // side of the map. The odd ones have a grid set 1389 units higher, half a step, so
            // left and right go on alternating.
            const double first = A::defaultLanternY() + 5 * 926 - (i % 2 == 1 ? 1.5 * 926 : 0);
            const double steps = (A::designY(*l[i]) - first) / (3 * 926);
            EXPECT_NEAR(steps, std::round(steps), 1e-9) << where << " lantern " << i;
        }
    };
    check("entry");
    // The lowest rope never lies below the first group's once the chain is handled.
    EXPECT_DOUBLE_EQ(A::designY(*scenery->ropes()[0]), A::defaultRopeY());
    for (double p = 0; p > -60000; p -= 400) {
        scrollTo(p);
        check("up");
        // A rope is on screen while the view is among the groups.
        if (p < -2000) {
            bool any = false;
            for (const auto& r : scenery->ropes()) {
                const double y = screenY(*r);
                // A rope is measured from its middle, so half its height counts on each side,
                // unlike a floor, whose origin is its lower edge.
                any = any || (y + ROPE_H / 2 > 0 && y - ROPE_H / 2 < Main::stageHeight);
            }
            EXPECT_TRUE(any) << p;
        }
    }
    for (double p = -60000; p <= 0; p += 400) {
        scrollTo(p);
        check("down");
    }
    // Back at the start, the chain has come all the way down again and its lowest rope hangs at
    // the first group.
    EXPECT_DOUBLE_EQ(A::designY(*scenery->ropes()[0]), A::defaultRopeY());
}

TEST_F(LevelPackAnimationsTest, RopesStopRisingAtTheLastLevel) {
    // The height of the map's last level, above which there is nothing for a rope to decorate.
    const double top = LevelPositions::getInternalPositionByLevelNum(app().data->maxLevelCount()).y;
    // Far past the top of the map, a few frames at a time.
    place(top - 20000);
    scenery->update(top - 20000);
    // Repeated calls give the chain every chance to go on climbing, so the bounds below show a
    // real stop and not just a single step.
    for (int i = 0; i < 4; ++i)
        scenery->updateEffects(-100);
    const auto& ropes = scenery->ropes();
    // The chain rose no further than one step past the last level's slot.
    EXPECT_LE(A::designY(*ropes.back()), top);
    // The window of 1000 is a little more than one group of 926, so the highest rope has room for
    // one step past the last level but not for two.
    EXPECT_GE(A::designY(*ropes.back()), top - 1000);
    // The lowest of the five ropes is bound too: it may be no more than 5 * 926 + 1000 = 5630
    // units above the last level.
    EXPECT_GT(A::designY(*ropes[0]), top - 5 * 926 - 1000);
}

TEST_F(LevelPackAnimationsTest, DestroyTakesTheMovingPiecesOffTheClock) {
    // A copy of the list, whose pointers keep the lamps alive after the scenery drops them, so the
    // clock can still be asked about them.
    std::vector<std::shared_ptr<platform::display::DisplayObject>> lamps = scenery->lamps();
    std::vector<std::shared_ptr<zentrope::display::Movie>> figures;
    for (bool right : {false, true})
        for (const auto& f : scenery->floors(right))
            if (f->figure())
                figures.push_back(f->figure());
    // Not every floor has a figure; with none collected, the checks after destroy would pass
    // without looking at anything.
    ASSERT_FALSE(figures.empty());
    ASSERT_FALSE(lamps.empty());
    auto& clock = orrinFramework::motion::MainJuggler::get();
    // The lamps are held as display objects while the clock knows its members as Animatable, so
    // the cast finds that side of the same object.
    for (const auto& lamp : lamps)
        EXPECT_TRUE(clock.contains(dynamic_cast<platform::tween::Animatable*>(lamp.get())));
    scenery->destroy();
    // A second destroy has to be harmless; TearDown adds a third.
    scenery->destroy();
    for (const auto& lamp : lamps)
        EXPECT_FALSE(clock.contains(dynamic_cast<platform::tween::Animatable*>(lamp.get())));
    for (const auto& f : figures)
        EXPECT_FALSE(clock.contains(f.get()));
    EXPECT_EQ(scenery->pieceCount(), 0);
    // By now there are no floors, ropes or lamps left, so update has to return without reaching
    // for them.
    scenery->update(-5000);  // late calls do nothing
}

}  // namespace
