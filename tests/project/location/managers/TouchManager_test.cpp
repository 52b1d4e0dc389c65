#include "project/location/managers/TouchManager.h"

#include <gtest/gtest.h>

#include "project/util/MathUtils.h"

namespace project::location::managers {
namespace {

struct SectorCase {
    double angle;
    TileCoo expected;  // from (5, 5)
};

class SwipeSectors : public ::testing::TestWithParam<SectorCase> {};

TEST_P(SwipeSectors, EdgesBelongToTheSectorBelowThem) {
    EXPECT_EQ(TouchManager::swipeNeighbour({5, 5}, GetParam().angle), GetParam().expected)
        << GetParam().angle;
}

INSTANTIATE_TEST_SUITE_P(
    Table, SwipeSectors,
    ::testing::Values(SectorCase{0, {5, 4}}, SectorCase{45, {5, 4}}, SectorCase{45.01, {4, 5}},
                      SectorCase{90, {4, 5}}, SectorCase{135, {4, 5}},
                      SectorCase{135.01, {5, 6}}, SectorCase{180, {5, 6}},
                      SectorCase{225, {5, 6}}, SectorCase{225.01, {6, 5}},
                      SectorCase{270, {6, 5}}, SectorCase{300, {6, 5}}, SectorCase{305, {6, 5}},
                      SectorCase{305.01, {5, 4}}, SectorCase{310, {5, 4}},
                      SectorCase{359.9, {5, 4}}));

// The angle comes from the start point to the current point on the screen (y grows downward).
TEST(SwipeSectors, ScreenDirectionsMapToNeighbours) {
    auto pick = [](double dx, double dy) {
        return TouchManager::swipeNeighbour({5, 5},
                                            util::MathUtils::getAngle(100, 100, 100 + dx, 100 + dy));
    };
    EXPECT_EQ(pick(101, 0), (TileCoo{5, 6}));
    EXPECT_EQ(pick(-101, 0), (TileCoo{5, 4}));
    EXPECT_EQ(pick(0, -101), (TileCoo{4, 5}));
    EXPECT_EQ(pick(0, 101), (TileCoo{6, 5}));
    // Down and to the left: down only from 55 degrees below the horizontal.
    EXPECT_EQ(pick(-100, 60), (TileCoo{5, 4}));
    EXPECT_EQ(pick(-60, 100), (TileCoo{6, 5}));
    // Down and to the right: down from just over 45 degrees.
    EXPECT_EQ(pick(100, 101), (TileCoo{6, 5}));
}

}  // namespace
}  // namespace project::location::managers
