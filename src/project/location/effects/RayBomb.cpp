/*
 * Replaces the arrival step of Ray: the target cell is looked up when the ray lands, not when it
 * is fired, and the tile found there is gathered, then converted or, if locked, passed to
 * removeTile.
 */
#include "project/location/effects/RayBomb.h"

#include "project/location/GameLocation.h"
#include "project/location/Tile.h"
#include "project/location/TileMatrix.h"
#include "project/location/managers/TileManager.h"

namespace project::location::effects {

RayBomb::RayBomb(int i, int j, platform::display::Point startPos,
                 platform::display::Point endPoint, double delay)
    : Ray(i, j, startPos, endPoint, delay) {
    // Set in the constructor because init reads it later to make the picture.
    _imageStr = "rayBomb";
}

void RayBomb::rayAction() {
    auto* location = loc();
    if (!location || !location->tileManager) return;
    auto tile = location->tileMatrix->getValue(_i, _j);
    if (!tile) return;
    location->gather(tile);
    const auto& hub = location->tileManager;
    if (tile->lockNum() == 0) {
        hub->forceChangeTile(tile, bombNum);
    } else {
        hub->playMatchSound();
        hub->removeTile(tile, true);
    }
}

}  // namespace project::location::effects
