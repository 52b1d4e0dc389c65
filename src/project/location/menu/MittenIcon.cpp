/*
 * Ties the booster icon to the hammer's stock, use counter and armed flag, and carries out the
 * strike on a chosen cell. startStrike() clears the arming, starts a HammerAnimation and raises
 * isHammerProcess; the animation's strikeEvent then brings onStrike(), which removes the tile and
 * lowers the flags. isHammerProcess spans the time between the two, so a second strike cannot
 * start in it.
 */
#include "project/location/menu/MittenIcon.h"

#include "project/data/AppData.h"
#include "project/location/Engine.h"
#include "project/location/GameLocation.h"
#include "project/location/Tile.h"
#include "project/location/TileMatrix.h"
#include "project/location/managers/TileChanger.h"
#include "project/location/managers/TileManager.h"
#include "project/location/menu/HammerAnimation.h"

namespace project::location::menu {

std::int32_t MittenIcon::stock() const {
    const auto& data = appData();
    return data ? data->hammerCount() : 0;
}

std::shared_ptr<orrinFramework::util::EventSender> MittenIcon::changeEvent() const {
    const auto& data = appData();
    return data ? data->hammerChanged : nullptr;
}

void MittenIcon::setStock(std::int32_t value) {
    if (const auto& data = appData())
        data->setHammerCount(value);
}

int* MittenIcon::usedCounter() const {
    auto* level = loc();
    // Points into the level itself, so it must not be kept past the level's life.
    return level ? &level->mittenUsed : nullptr;
}

void MittenIcon::setArmed(bool armed) {
    if (auto* level = loc())
        level->isTakenHammer = armed;
}

void MittenIcon::startStrike(managers::TileCoo cell) {
    auto* level = loc();
    if (!level || isDisposed || level->isHammerProcess)
        return;
    clearArming();
    if (const auto& changer = level->tileChanger) {
        if (changer->onPlayerTurn)
            changer->onPlayerTurn();
        changer->nullSelectedTiles();
    }
    _cell = cell;
    const double size = level->blockSize;
    // The column gives x and the row y, plus half a cell for the centre: row 2, column 3 with
    // blocks of 80 gives (280, 200).
    _hammer = HammerAnimation::create({(cell.j + 0.5) * size, (cell.i + 0.5) * size});
    _hammer->strikeEvent->addListener(this, &MittenIcon::onStrike);
    if (level->engine)
        level->engine->addElement(_hammer);
    level->isHammerProcess = true;
    if (const auto& data = appData())
        data->write();
}

void MittenIcon::onStrike() {
    auto* level = loc();
    if (_hammer) {
        _hammer->strikeEvent->removeListener(this, &MittenIcon::onStrike);
        _hammer.reset();
    }
    if (!level || level->isDestroying)
        return;
    const auto& hub = level->tileManager;
    auto tile = level->tileMatrix ? level->tileMatrix->getValue(_cell.i, _cell.j) : nullptr;
    if (tile && hub) {
        // Read before gather() and removeTile(), which may change the tile's locks.
        const bool oneLock = tile->lockNum() == 1;
        hub->playMatchSound();
        level->gather(tile);
        hub->removeTile(tile);
        // The hint timer starts again from this turn.
        if (level->tileChanger && level->tileChanger->onPlayerTurn)
            level->tileChanger->onPlayerTurn();
        if (hub->startHintTimer)
            hub->startHintTimer();
        // The tile freed of its last lock may now stand in a line: the falling pass and the
        // settle step look.
        if (oneLock)
            hub->startTilesFalling();
    }
    // Lowered even when the cell turned out empty, or no further strike could start.
    level->isTakenHammer = false;
    level->isHammerProcess = false;
}

void MittenIcon::destroy() {
    if (isDisposed)
        return;
    if (_hammer) {
        // Only the listener and this reference go, so a strike that lands later does not call a
        // destroyed icon.
        _hammer->strikeEvent->removeListener(this, &MittenIcon::onStrike);
        _hammer.reset();
    }
    BonusIcon::destroy();
}

}  // namespace project::location::menu
