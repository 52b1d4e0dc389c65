/*
 * Stores one match group and, on request, derives the bonus tile from its size.
 */
#include "project/location/managers/MatchData.h"

#include <utility>

#include "project/location/TilesInfo.h"

namespace project::location::managers {

namespace {
constexpr int TILE_BOMB = TilesInfo::TILE_BOMB;
constexpr int TILE_CROSS = TilesInfo::TILE_CROSS;
constexpr int TILE_COLOR = TilesInfo::TILE_COLOR;
}  // namespace

MatchData::MatchData(int colorNum_, std::vector<TileCoo> coordinates_, bool shouldDefineBonus)
    : colorNum(colorNum_), coordinates(std::move(coordinates_)) {
    if (!shouldDefineBonus) return;
    // The count takes the cells as given, so repeats must be dropped first: two triples crossing
    // in one cell are 5 cells, not 6, and earn TILE_CROSS.
    const auto n = coordinates.size();
    if (n == 4) {
        bonusNum = TILE_BOMB;
    } else if (n == 5) {
        bonusNum = TILE_CROSS;
    } else if (n > 5) {
        bonusNum = TILE_COLOR;
    } else {
        bonusNum = -1;
    }
}

}  // namespace project::location::managers
