/*
 * Sets off the remaining bonus tiles one per wait. The search does not re-arm itself after a
 * detonation: startSearchNewBomb has to be called again, and the search then begins afresh at row
 * 0, because a blast may have changed the board. A search that finds no bonus tile raises the
 * level's completedEvent.
 */
#include "project/location/managers/BombExploder.h"

#include "orrinFramework/motion/MainJuggler.h"
#include "project/abstract/DCObject.h"
#include "project/location/GameLocation.h"
#include "project/location/Tile.h"
#include "project/location/TileMatrix.h"

namespace project::location::managers {

std::shared_ptr<BombExploder> BombExploder::create() {
    auto exploder = std::make_shared<BombExploder>();
    exploder->startSearchNewBomb();
    return exploder;
}

void BombExploder::startSearchNewBomb() {
    if (isDisposed) return;
    // A repeated call replaces the running wait, so at most one is pending.
    if (_pending) _pending = destroyOneDCObject(_pending);
    _pending = addDelayedCall(orrinFramework::motion::MainJuggler::shared(), WAIT,
                              [this] { onWaitEnded(); });
}

void BombExploder::onWaitEnded() {
    // Cleared first, so that isWaiting is false while the tile goes off and a later start does not
    // destroy a call that has already fired.
    _pending.reset();
    auto* location = loc();
    if (isDisposed || !location) return;
    const auto& tiles = location->tileMatrix;
    for (int i = 0; i < tiles->rowCount; ++i) {
        for (int j = 0; j < tiles->colCount; ++j) {
            auto t = tiles->getValue(i, j);
            if (t && t->isBonus) {
                t->detonate();
                return;
            }
        }
    }
    location->completedEvent->dispatch();
}

void BombExploder::destroy() {
    if (isDisposed) return;
    if (_pending) _pending = destroyOneDCObject(_pending);
    Controller::destroy();
}

}  // namespace project::location::managers
