/*
 * Gives the resting tiles one push and notes whether anything moves; the later steps are left to
 * the tiles. Tiles already falling are not asked again, but they do keep the pass from settling
 * the board. A separate method picks the top cell where a new tile enters.
 */
#include "project/location/managers/FallManager.h"

#include "project/location/BackMatrix.h"
#include "project/location/GameLocation.h"
#include "project/location/Tile.h"
#include "project/location/TileMatrix.h"
#include "project/location/managers/TileManager.h"

namespace project::location::managers {

void FallManager::startFalling() {
    auto* location = loc();
    if (!location || isDisposed || location->isDestroying) return;
    location->isFallingProcess = true;
    const auto& tiles = location->tileMatrix;
    bool moving = false;
    // The bottom row is skipped as it has nothing below it; going upward asks a lower tile before
    // the one above it.
    for (int i = tiles->rowCount - 2; i >= 0; --i) {
        for (int j = 0; j < tiles->colCount; ++j) {
            auto tile = tiles->getValue(i, j);
            if (!tile) continue;
            if (!tile->isFalling) tile->checkOnFalling();
            if (tile->isFalling) moving = true;
        }
    }
    for (int j = 0; j < tiles->colCount; ++j) {
        if (tiles->getValue(0, j)) continue;
        location->tileManager->createNewAboveTile(j);
        // Only a playable top cell counts as motion; a gap in the board's shape stays empty and
        // must not hold up the settle step.
        if (location->backMatrix->getValue(0, j)) moving = true;
    }
    if (!moving) location->tileManager->checkOnAllTilesAreRightPlaces();
}

void FallManager::createNewTileAbove(int j) {
    auto* location = loc();
    if (!location) return;
    for (const int c : {j, j + 1, j - 1}) {
        if (location->backMatrix->getValue(0, c) && !location->tileMatrix->getValue(0, c)) {
            // Stored at once, so a second call for the same column finds the cell taken and tries
            // a neighbour: for j = 3 the order is 3, 4, 2.
            location->tileMatrix->setValue(0, c, location->tileManager->createTileForFalling(c));
            return;
        }
    }
}

}  // namespace project::location::managers
