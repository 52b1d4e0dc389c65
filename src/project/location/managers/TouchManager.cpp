/*
 * Turns touches on the tile layer into chosen tiles, or into hammer and bomb taps while one of
 * those is taken. A press sends the tile under the finger and a long enough drag sends its
 * neighbour, so a swipe reaches the listeners of newSelectedTileEvent as two selections in a row.
 * The press point and the pressed cell carry over from touchBegan to touchMoved. Touches are
 * dropped while the board is busy or the level is over.
 */
#include "project/location/managers/TouchManager.h"

#include "platform/display/DisplayObjectContainer.h"
#include "platform/display/TouchEvent.h"
#include "project/location/GameLocation.h"
#include "project/location/LevelLayers.h"
#include "project/location/Tile.h"
#include "project/location/TileMatrix.h"
#include "project/location/managers/TileManager.h"
#include "project/util/MathUtils.h"

namespace project::location::managers {

TouchManager::TouchManager() : newSelectedTileEvent(orrinFramework::util::EventSender::create(this)) {}

std::shared_ptr<TouchManager> TouchManager::create() {
    // The listener needs a weak pointer to the manager, which can be had once make_shared has
    // returned, so the wiring is done here and not in the constructor. Without a location or its
    // layers the manager comes back deaf to touches.
    auto manager = std::make_shared<TouchManager>();
    if (auto* location = GameLocation::instance(); location && location->layers) {
        const auto& layer = location->layers->tile;
        manager->_layer = layer;
        std::weak_ptr<TouchManager> weak = manager;
        layer->addEventListener(platform::display::Event::TOUCH, manager.get(),
                                [weak](platform::display::Event& e) {
                                    auto me = weak.lock();
                                    auto* touch = dynamic_cast<platform::display::TouchEvent*>(&e);
                                    if (me && touch && !me->isDisposed) me->onTouch(*touch);
                                });
    }
    return manager;
}

void TouchManager::destroy() {
    if (isDisposed) return;
    if (auto layer = _layer.lock()) layer->removeEventListenersOf(this);
    _layer.reset();
    hammerTap = nullptr;
    bombTap = nullptr;
    Controller::destroy();
}

// From (3,4) an angle of 90 gives (2,4), 180 gives (3,5) and 270 gives (4,4). The last return
// takes the rest, above 305 and up to 45, across the wrap at 0. The cell may lie off the board.
TileCoo TouchManager::swipeNeighbour(TileCoo from, double angle) {
    if (angle > 45 && angle <= 135) return {from.i - 1, from.j};
    if (angle > 135 && angle <= 225) return {from.i, from.j + 1};
    if (angle > 225 && angle <= 305) return {from.i + 1, from.j};
    return {from.i, from.j - 1};
}

bool TouchManager::isIgnoringTouches() const {
    auto* l = loc();
    if (!l || isDisposed) return true;
    const auto& hub = l->tileManager;
    // The hub's counts are asked besides the flags, because explodeBonus raises the removal count
    // without setting isRemovingProcess.
    return l->isChangingProcess || l->isRemovingProcess || l->isFallingProcess ||
           l->isRayProcess || l->isShufflingProcess ||
           (hub && (hub->leftMovingLines() > 0 || hub->waitingForRemovingCount() > 0)) ||
           l->isCompleted || l->isDefeated || l->isPreDefeated || l->potStartedShowing;
}

void TouchManager::onTouch(platform::display::TouchEvent& event) {
    auto layer = _layer.lock();
    if (!layer || isIgnoringTouches()) return;
    const auto* touch = event.getTouch(layer.get());
    if (!touch) return;
    const platform::display::Point at{touch->globalX(), touch->globalY()};
    if (touch->phase() == platform::display::TouchPhase::Began) {
        touchBegan(at, touch->target().get());
    } else if (touch->phase() == platform::display::TouchPhase::Moved) {
        touchMoved(at);
    }
}

std::shared_ptr<Tile> TouchManager::findTile(const platform::display::DisplayObject* touched) const {
    auto* l = loc();
    if (!touched || !l || !l->tileMatrix) return nullptr;
    // The picture's container; a board without art hands the container itself.
    const platform::display::DisplayObject* holder = touched->parent();
    const auto& tiles = l->tileMatrix;
    for (int i = 0; i < tiles->rowCount; ++i) {
        for (int j = 0; j < tiles->colCount; ++j) {
            auto t = tiles->getValue(i, j);
            // A touch lands on a picture inside the tile's container, so its parent is compared
            // first.
            if (t && t->content && (t->content.get() == holder || t->content.get() == touched))
                return t;
        }
    }
    return nullptr;
}

void TouchManager::touchBegan(platform::display::Point at,
                              const platform::display::DisplayObject* touched) {
    auto* l = loc();
    if (!l || isIgnoringTouches()) return;
    _touchPoint = at;
    if (l->isHammerProcess) return;
    const auto tile = findTile(touched);
    // A touch on no tile (a tutorial tip's dark overlay) starts no swipe from an earlier tile.
    if (!tile) {
        _lastTileCoordinates = SWIPED;
        return;
    }
    const TileCoo cell{tile->i, tile->j};
    if (l->isTakenHammer) {
        if (hammerTap) hammerTap(cell);
        return;
    }
    if (l->takenBombNum >= 1 && l->takenBombNum <= 3) {
        if (bombTap) bombTap(l->takenBombNum, cell);
        return;
    }
    _lastTileCoordinates = cell;
    newSelectedTileEvent->dispatch(tile);
}

void TouchManager::touchMoved(platform::display::Point at) {
    auto* l = loc();
    if (!l || isIgnoringTouches() || l->isTakenHammer || l->takenBombNum != -1) return;
    // Measured from the press point, not from the last move, so a slow drag still adds up to a
    // swipe.
    if (util::MathUtils::getDistance(_touchPoint.x, _touchPoint.y, at.x, at.y) <=
        adaptSize(MIN_DISTANCE_FOR_SWIPE))
        return;
    const double angle = util::MathUtils::getAngle(_touchPoint.x, _touchPoint.y, at.x, at.y);
    const auto n = swipeNeighbour(_lastTileCoordinates, angle);
    // When no tile is there the pressed cell is kept, so the same drag can still turn towards
    // another neighbour. Otherwise the cell becomes SWIPED before the dispatch, and one drag gives
    // one swap; this relies on getValue finding no tile beside SWIPED.
    if (auto tile = l->tileMatrix->getValue(n.i, n.j)) {
        _lastTileCoordinates = SWIPED;
        newSelectedTileEvent->dispatch(tile);
    }
}

}  // namespace project::location::managers
