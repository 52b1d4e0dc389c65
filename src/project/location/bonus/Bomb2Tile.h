#pragma once
// The cross bomb (tile number 9): its removal throws four lines along its row and column; with
// another cross bomb, twelve sliding lines over three rows and three columns.
#include "project/location/bonus/BombTile.h"

namespace project::location::bonus {

class Bomb2Tile : public BombTile {
public:
    // Design units from the cross's centre at which the twelve lines start.
    static constexpr double LINE_OFFSET = 34;

    Bomb2Tile(int i, int j, int tileNum, bool adding = true);

    // Whether its removal throws the four lines.
    bool canDetonate = true;

    void detonate(int contactedColorNum = -1, bool isManualTouch = true) override;
    // The removal (no dots, no ray burst), then the four lines up, down, left, right.
    void startRemoving(bool fastRemoving, bool removingDots = true,
                       bool isRayRemoving = false) override;
    // The twelve lines of the cross and cross combination; no sound.
    void bigCrossLine();
};

}  // namespace project::location::bonus
