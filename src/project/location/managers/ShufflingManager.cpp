/*
 * Recolours the board in place between two timers. start raises the shuffling flag and shows the
 * banner, onStartDelayEnded changes the numbers and launches the effects, and onEnded clears the
 * flag and hands control back to the time-out check or the hint manager. Each timer step first
 * asks level() whether the starting level is still the running one, so a late timer cannot touch
 * another level.
 */
#include "project/location/managers/ShufflingManager.h"

#include "platform/tween/PropertyTweener.h"
#include "project/dialog/ShufflingDialog.h"
#include "project/location/Engine.h"
#include "project/location/GameLocation.h"
#include "project/location/Tile.h"
#include "project/location/TileMatrix.h"
#include "project/location/effects/BoardArt.h"
#include "project/location/effects/ShufflingElement.h"
#include "project/location/managers/HintManager.h"
#include "project/location/managers/TileManager.h"
#include "project/sound/SoundAssets.h"

namespace project::location::managers {

std::shared_ptr<ShufflingManager> ShufflingManager::start() {
    auto shared = GameLocation::sharedInstance();
    if (!shared || shared->isDestroying || !shared->tileMatrix)
        return nullptr;
    auto reshuffle = std::make_shared<ShufflingManager>();
    reshuffle->_level = shared;
    reshuffle->_tiles = shared->tileMatrix;
    effects::BoardArt::playSound(sound::assets::ReplaceFiguresS);
    // Raised before the first timer starts, so the flag also covers the delay before any tile
    // changes.
    shared->isShufflingProcess = true;
    // The timer's function holds the reshuffle until it has run.
    reshuffle->_timerId = platform::tween::PropertyTweener::shared().timer(
        platform::tween::TweenKey(reshuffle.get()), START_DELAY,
        [reshuffle] { reshuffle->onStartDelayEnded(); });
    // A banner left from an earlier reshuffle is shown again; a new one is made and added to the
    // engine only when there is none or it was disposed.
    if (shared->shufflingDialog && !shared->shufflingDialog->isDisposed) {
        shared->shufflingDialog->goOnShowing();
    } else {
        shared->shufflingDialog = dialog::ShufflingDialog::create();
        if (shared->engine)
            shared->engine->addElement(shared->shufflingDialog);
    }
    return reshuffle;
}

GameLocation* ShufflingManager::level() const {
    auto level = _level.lock();
    // The weak pointer alone is not enough: an old level may still be held somewhere after a new
    // one has become the instance.
    if (!level || level.get() != GameLocation::instance() || level->isDestroying)
        return nullptr;
    return level.get();
}

void ShufflingManager::destroy() {
    if (isDisposed)
        return;
    // A timer that has fired sets _timerId to 0 first, so only one still waiting is removed here.
    if (_timerId != 0)
        platform::tween::PropertyTweener::shared().remove(_timerId);
    _timerId = 0;
    _tiles.reset();
    Controller::destroy();
}

void ShufflingManager::onStartDelayEnded() {
    _timerId = 0;
    auto* location = level();
    if (isDisposed || !location)
        return;
    const auto& hub = location->tileManager;
    const auto cells = recolour(*_tiles, [hub, location] {
        return hub ? hub->getRandomTileColor() : location->getRandomTileColor();
    });
    for (const auto& cell : cells) {
        auto tile = _tiles->getValue(cell.i, cell.j);
        // The delay grows along the diagonals: cell (2, 3) starts after 0.05 x 5 = 0.25 s.
        // oldTileNum is still set during this call and is reset to -1 only afterwards.
        effects::ShufflingElement::start(tile, REPLACE_SPEED * (cell.i + cell.j));
        tile->oldTileNum = -1;
    }
    auto self = std::static_pointer_cast<ShufflingManager>(shared_from_this());
    // The wait outlasts the last start of the wave: on an 8 by 8 board the far corner starts at
    // 0.7 s and this timer ends at 0.8 s.
    _timerId = platform::tween::PropertyTweener::shared().timer(
        platform::tween::TweenKey(this), REPLACE_SPEED * (_tiles->rowCount + _tiles->colCount),
        [self] { self->onEnded(); });
}

void ShufflingManager::onEnded() {
    _timerId = 0;
    auto* location = level();
    if (isDisposed || !location)
        return;
    // The flag is cleared and this reshuffle is disposed before the calls below, because the hint
    // manager may start the next reshuffle at once. The timer's function still holds this object
    // meanwhile.
    location->isShufflingProcess = false;
    destroy();
    // A time-out that came during the reshuffle is followed up here: no settle step comes.
    if (location->tileManager && location->tileManager->checkTimeOut())
        return;
    if (location->hintManager)
        location->hintManager->startUnVisibleHintTime();
}

// The cell (i, j) itself is never read, so num can be tried before it is written. The last two
// tests cover the cell as the middle of a line.
bool ShufflingManager::makesLine(const TileMatrix& tiles, int i, int j, int num) {
    auto same = [&](int r, int c) {
        const auto t = tiles.getValue(r, c);
        return t && !t->isDisposed && t->tileNum == num;
    };
    return (same(i, j - 1) && same(i, j - 2)) || (same(i - 1, j) && same(i - 2, j)) ||
           (same(i, j + 1) && same(i, j + 2)) || (same(i + 1, j) && same(i + 2, j)) ||
           (same(i, j - 1) && same(i, j + 1)) || (same(i - 1, j) && same(i + 1, j));
}

std::vector<TileCoo> ShufflingManager::recolour(const TileMatrix& tiles,
                                                const std::function<int()>& draw) {
    std::vector<TileCoo> changed;
    for (int i = 0; i < tiles.rowCount; ++i) {
        for (int j = 0; j < tiles.colCount; ++j) {
            const auto tile = tiles.getValue(i, j);
            if (!tile || tile->isDisposed || tile->lockNum() > 0 || tile->isBonus)
                continue;
            // At most four colours are excluded (two by the row, two by the column), so this
            // ends; the bound only guards a drawing function that keeps repeating itself.
            int num = draw();
            // Cells above and to the left already have new numbers, those below and to the right
            // still have old ones. If the two cells to the left both hold 3, a drawn 3 is refused
            // and another number is drawn. After 10000 redraws the last number is taken as it is.
            for (int tries = 0; makesLine(tiles, i, j, num) && tries < 10000; ++tries)
                num = draw();
            tile->oldTileNum = tile->tileNum;
            tile->tileNum = num;
            changed.push_back({i, j});
        }
    }
    return changed;
}

}  // namespace project::location::managers
