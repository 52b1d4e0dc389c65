/*
 * Turns a tile's colour number into the name under which TileDisappearing fetches its burst movie.
 */
#include "project/location/effects/TileDisappearingMap.h"

namespace project::location::effects {

std::string TileDisappearingMap::getDisappearingStrByNum(int num) {
    if (num < 1 || num > 6) return {};
    return "disappearing" + std::to_string(num);
}

}  // namespace project::location::effects
