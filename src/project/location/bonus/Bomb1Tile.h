#pragma once
// The bomb (tile number 8): clears the 3 by 3 square around it; with another bomb or a cross
// bomb, the 5 by 5 square.
#include <vector>

#include "project/location/bonus/BombTile.h"
#include "project/location/managers/TileCoo.h"

namespace project::location::bonus {

class Bomb1Tile : public BombTile {
public:
    Bomb1Tile(int i, int j, int tileNum, bool adding = true);

    // The 3 by 3 blast; the colour is ignored. Disappearing dots only when set off by hand.
    void detonate(int contactedColorNum = -1, bool isManualTouch = true) override;
    // The 5 by 5 blast of the bomb combinations, without dots. It does not count as the bomb's
    // detonation, so an undetonated bomb's own cell sets off its 3 by 3 blast first.
    void bigDetonate();

    // Own cell first, then the four sides, then the corners.
    static std::vector<managers::TileCoo> squareCells(int i, int j);
    // The square, then the outer ring clockwise from its top-left corner.
    static std::vector<managers::TileCoo> bigSquareCells(int i, int j);
};

}  // namespace project::location::bonus
