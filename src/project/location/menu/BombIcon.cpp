/*
 * Supplies the parts of the shared arming sequence that differ between the bombs, and turns an
 * aimed tap into a bomb on the board. The kind fixed at construction selects the stock, the change
 * event and the level's used counter. The base pays when the icon is armed, so setBomb changes
 * neither stock nor counter: a good target only ends the arming, and a bad one leaves it in force.
 */
#include "project/location/menu/BombIcon.h"

#include "project/data/AppData.h"
#include "project/location/Engine.h"
#include "project/location/GameLocation.h"
#include "project/location/Tile.h"
#include "project/location/TileMatrix.h"
#include "project/location/TilesInfo.h"
#include "project/location/effects/BoardArt.h"
#include "project/location/managers/TileChanger.h"
#include "project/location/managers/TileManager.h"
#include "project/location/menu/NotInvalid.h"
#include "project/sound/SoundAssets.h"

namespace project::location::menu {

std::int32_t BombIcon::stock() const {
    const auto& data = appData();
    if (!data)
        return 0;
    // Kinds other than 1 and 2 fall through to the third bomb, here and in the three choices
    // below, which must stay in step.
    return _kind == 1 ? data->bomb1Count() : _kind == 2 ? data->bomb2Count() : data->bomb3Count();
}

std::shared_ptr<orrinFramework::util::EventSender> BombIcon::changeEvent() const {
    const auto& data = appData();
    if (!data)
        return nullptr;
    return _kind == 1 ? data->bomb1Changed : _kind == 2 ? data->bomb2Changed : data->bomb3Changed;
}

void BombIcon::setStock(std::int32_t value) {
    const auto& data = appData();
    if (!data)
        return;
    if (_kind == 1)
        data->setBomb1Count(value);
    else if (_kind == 2)
        data->setBomb2Count(value);
    else
        data->setBomb3Count(value);
}

int* BombIcon::usedCounter() const {
    auto* level = loc();
    if (!level)
        return nullptr;
    // Points into the level itself, so the base can raise the counter on arming and lower it on a
    // refund.
    return _kind == 1 ? &level->bomb1Used : _kind == 2 ? &level->bomb2Used : &level->bomb3Used;
}

void BombIcon::setArmed(bool armed) {
    // -1 stands for no bomb; armOrDisarm tests for a value above 0.
    if (auto* level = loc())
        level->takenBombNum = armed ? _kind : -1;
}

void BombIcon::setBomb(managers::TileCoo cell) {
    auto* level = loc();
    if (!level || isDisposed || !level->tileMatrix)
        return;
    auto tile = level->tileMatrix->getValue(cell.i, cell.j);
    // Both ends of the range are included; an empty cell or a locked tile falls through to the
    // sign.
    if (tile && tile->tileNum >= TilesInfo::TILE_EMPTY && tile->tileNum <= TilesInfo::TILE_ORA_SIX &&
        tile->lockNum() == 0) {
        level->onTileSwappedWithoutTurnChange();
        level->gather(tile);
        // Bomb tile numbers run on from TILE_BOMB: kind 1 gives TILE_BOMB itself, kind 3 gives
        // TILE_BOMB + 2.
        if (level->tileManager)
            level->tileManager->forceChangeTile(tile, TilesInfo::TILE_BOMB + _kind - 1);
        // Cleared directly, since going through onUnSelect would refund a bomb that has been used.
        level->takenBombNum = -1;
        effects::BoardArt::playSound(sound::assets::PutBonusS);
        clearArming();
        if (const auto& changer = level->tileChanger) {
            if (changer->onPlayerTurn)
                changer->onPlayerTurn();
            changer->nullSelectedTiles();
        }
        return;
    }
    const double size = level->blockSize;
    // The column gives x and the row y, with half a cell added to reach the centre: size 100 and
    // cell {2, 3} give (350, 250).
    auto sign = NotInvalid::create({(cell.j + 0.5) * size, (cell.i + 0.5) * size});
    if (level->engine)
        level->engine->addElement(sign);
}

}  // namespace project::location::menu
