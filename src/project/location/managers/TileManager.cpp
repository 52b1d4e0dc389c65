/*
 * Carries one player action from the first removal to a settled grid. Tiles leave the grid at once
 * but fade later; onTileRemoved counts the fades down and startTilesFalling hands over to the
 * falling pass. Landing tiles then call checkOnAllTilesAreRightPlaces, which searches for groups
 * again and so closes the loop. Flying lines and colour-bomb rays also hold the fall back, and
 * setLeftMovingLines and onRayEnded end in startTilesFalling when their last one is gone. Until
 * init has run, a search finds nothing and no fall starts.
 */
#include "project/location/managers/TileManager.h"

#include <string>

#include "project/cloud/ParseDB.h"
#include "project/config/Config.h"
#include "project/data/AppData.h"
#include "project/location/BackMatrix.h"
#include "project/location/BackTile.h"
#include "project/location/Engine.h"
#include "project/location/GameLocation.h"
#include "project/location/Tile.h"
#include "project/location/TileFactory.h"
#include "project/location/TileMatrix.h"
#include "project/location/effects/BoardArt.h"
#include "project/location/effects/EffectMaker.h"
#include "project/location/effects/Ray.h"
#include "project/location/effects/RayExplosion2.h"
#include "project/location/managers/BombExploder.h"
#include "project/location/managers/FallManager.h"
#include "project/location/managers/MatchManager.h"
#include "project/location/managers/TileChanger.h"
#include "project/sound/SoundAssets.h"

namespace project::location::managers {

namespace {
constexpr const char* REMOVING_ERROR = "TileManager startRemovingTiles error";
constexpr std::int32_t REMOVING_ERROR_ID = 1;

// Reports a broken rule and lets play go on. The name and the id are shared by the callers, so the
// description is what tells the cases apart.
void reportRemovingError(const char* description) {
    cloud::ParseDB::instance().saveErrorData(config::Config::VERSION, REMOVING_ERROR,
                                             description, REMOVING_ERROR_ID);
}
}  // namespace

void TileManager::init() {
    auto* location = loc();
    if (!location->tileEffectMaker) location->tileEffectMaker = &effects::EffectMaker::start;
    auto matrix = location->tileMatrix;
    // The weak pointer keeps the matcher from holding the matrix alive. A lost matrix and an empty
    // cell both read as no tile.
    std::weak_ptr<TileMatrix> weakMatrix = matrix;
    matchManager = std::make_shared<MatchManager>(
        matrix->rowCount, matrix->colCount,
        [weakMatrix](int i, int j) -> std::optional<MatchManager::Probe> {
            auto m = weakMatrix.lock();
            if (!m) return std::nullopt;
            auto t = m->getValue(i, j);
            if (!t) return std::nullopt;
            return MatchManager::Probe{t->tileNum, t->isBonus};
        });
    fallManager = std::make_shared<FallManager>();
    if (auto e = engine()) {
        e->addElement(matchManager);
        e->addElement(fallManager);
    }
}

void TileManager::destroy() {
    if (isDisposed) return;
    // The groups are moved out, and each list is copied and cleared before its rays are destroyed,
    // so a ray that reports back through onRayEnded changes nothing these loops walk over.
    const auto groups = std::move(_rayGroups);
    _rayGroups.clear();
    for (const auto& rays : groups) {
        const auto live = *rays;
        rays->clear();
        for (const auto& ray : live) ray->destroy();
    }
    matchManager.reset();
    fallManager.reset();
    Controller::destroy();
}

bool TileManager::stopped() const {
    auto* location = loc();
    return isDisposed || !location || location->isDestroying;
}

// 1. Making tiles --------------------------------------------------------------------------------
int TileManager::getRandomTileColor() { return loc()->getRandomTileColor(); }

std::shared_ptr<Tile> TileManager::createTile(int i, int j, int itemNum) {
    auto tile = TileFactory::createTile(i, j, itemNum);
    if (auto e = engine()) e->addElement(tile);
    return tile;
}

std::shared_ptr<Tile> TileManager::createTileForFalling(int j) {
    auto* location = loc();
    int color = 0;
    const auto data = appData();
    // The scripted colours apply after the first counted turn, until tip 1 has been seen. The
    // index only grows, so the entering tiles get 1, 2 and 3 in the order they are made, whatever
    // their columns.
    const bool level1Script = data && data->levelNum == 1 && location->matchTurnCount == 1 &&
                              !data->wasTip1 && !data->editingLevelData;
    if (level1Script && _tilesForLevel1Index < static_cast<int>(TILES_FOR_LEVEL1.size())) {
        color = TILES_FOR_LEVEL1[static_cast<std::size_t>(_tilesForLevel1Index++)];
    } else {
        // Past the end of the list (a fourth entering tile) the colour is drawn as usual.
        color = getRandomTileColor();
    }
    auto tile = createTile(0, j, color);
    // The settle step waits while a tile in the grid has this flag, so it must be set before the
    // caller puts the tile into row 0.
    tile->isFalling = true;
    tile->moveDownToNewPos();
    // Slides in from one cell above the board.
    if (tile->content) tile->content->setY(tile->content->y() - blockSize());
    tile->fadeInAlpha();
    return tile;
}

void TileManager::createBonus(int i, int j, int bonusNum) {
    auto tile = createTile(i, j, bonusNum);
    effects::BoardArt::playSound(sound::assets::PutBonusS);
    loc()->tileMatrix->setValue(i, j, tile);
}

// 2. Match groups --------------------------------------------------------------------------------
bool TileManager::searchMatch3() {
    auto* location = loc();
    if (!location || !matchManager) return false;
    const auto groups = matchManager->searchMatch3();
    // A group counts once whatever its length: a row of five and a row of three add 2.
    location->matchCount += static_cast<int>(groups.size());
    if (groups.empty()) return false;
    location->isRemovingProcess = true;

    std::optional<TileCoo> first;
    std::optional<TileCoo> second;
    if (!location->tileChanger) {
        reportRemovingError("loc.tileChanger == null in startRemovingTiles");
    } else {
        first = location->tileChanger->getFirstSelectedTileCoo();
        second = location->tileChanger->getSecondSelectedTileCoo();
    }

    const auto& matrix = location->tileMatrix;
    for (const auto& group : groups) {
        if (group.coordinates.empty()) {
            reportRemovingError("matches[i].coordinates == null in startRemovingTiles");
            continue;
        }
        const bool earnsBonus = group.bonusNum > 0;
        std::optional<TileCoo> bonusPos;
        for (const auto& cell : group.coordinates) {
            if (auto tile = matrix->getValue(cell.i, cell.j)) {
                // gather comes before the lock test inside removeTile, so a tile that merely loses
                // a lock level is passed to it too.
                location->gather(tile);
                removeTile(tile);
            }
            // The first listed cell that belongs to the player's swap gets the bonus; a later one
            // does not move it.
            if (!bonusPos && earnsBonus) {
                if (first && cell == *first) {
                    bonusPos = cell;
                } else if (second && cell == *second) {
                    bonusPos = cell;
                }
            }
        }
        if (!earnsBonus) continue;
        // No swapped cell is in the group, as can happen in a cascade. For (4,1), (4,2), (4,3),
        // (4,4) with a locked tile still standing at (4,4), the bonus goes to (4,3).
        if (!bonusPos) {
            // The last emptied cell; a locked tile only lost a level and still stands.
            for (auto it = group.coordinates.rbegin(); it != group.coordinates.rend(); ++it) {
                if (!matrix->getValue(it->i, it->j)) {
                    bonusPos = *it;
                    break;
                }
            }
        }
        // Reached when no cell of the group was emptied: the bonus has no room and is dropped.
        if (!bonusPos) {
            reportRemovingError("bonusPos == null in startRemovingTiles");
            continue;
        }
        createBonus(bonusPos->i, bonusPos->j, group.bonusNum);
    }
    playMatchSound();
    return true;
}

void TileManager::playMatchSound() {
    const int k = loc() ? loc()->getRandomInt(0, 6) : 0;
    effects::BoardArt::playSound(sound::assets::MatchS[static_cast<std::size_t>(k)]);
    effects::BoardArt::playSound(sound::assets::DisappearingS);
}

// 3. Removing tiles ------------------------------------------------------------------------------
void TileManager::removeTile(const std::shared_ptr<Tile>& tile, bool fastRemoving,
                             bool removingDots, bool isRayRemoving) {
    auto* location = loc();
    // isRemoving stops a second hit on a tile that is already on its way out, so overlapping
    // blasts count it once.
    if (!tile || tile->isRemoving || !location) return;
    // A lock absorbs the whole hit: a tile at level 2 drops to 1 and stays, its under-layer is not
    // touched, no bonus goes off and no removal is counted.
    if (tile->lockNum() > 0) {
        tile->setLockNum(tile->lockNum() - 1);
        return;
    }
    const auto& matrix = location->tileMatrix;
    // A discarded tile's cell may already hold another tile.
    if (matrix->getValue(tile->i, tile->j) == tile) matrix->setValue(tile->i, tile->j, nullptr);
    if (auto cell = location->backMatrix->getValue(tile->i, tile->j)) cell->makeMatch();

    std::weak_ptr<TileManager> self =
        std::static_pointer_cast<TileManager>(shared_from_this());
    if (tile->isDisposed || tile->shouldDestroy()) {
        // A tile discarded without removal (the first cross of two) is still hit by the lines
        // that listed it: its cell loses a layer and the end of its unseen removal comes as
        // usual, but it shows nothing and sets nothing off.
        tile->isRemoving = true;
        if (!fastRemoving) ++_waitingForRemovingCount;
        addDelayedCall(location->levelClock,
                       fastRemoving ? Tile::REMOVE_TIME / 2 : Tile::REMOVE_TIME,
                       [this] { onTileRemoved(); });
        return;
    }
    // The tile has already left the grid, so a blast that goes through explodeBonus cannot find it
    // again.
    if (tile->isBonus && !tile->detonated) tile->detonate(-1, false);
    if (!fastRemoving) ++_waitingForRemovingCount;
    // Connected before startRemoving, so an end reported at once is not missed. The weak reference
    // lets a fade outlive the hub without calling into it.
    tile->removedEvent->listenOnce([self] {
        if (auto me = self.lock(); me && !me->isDisposed) me->onTileRemoved();
    });
    tile->startRemoving(fastRemoving, removingDots, isRayRemoving);
}

// With three counted removals, two ends bring the count to 1 and the third starts the fall. A fast
// removal is not counted but still ends here: from 0 the count goes to -1, is set back to 0, and
// the fall starts.
void TileManager::onTileRemoved() {
    // While lines fly the count is dropped, not lowered, and the start of the fall is left to
    // setLeftMovingLines.
    if (_leftMovingLines > 0) {
        if (_waitingForRemovingCount > 0) _waitingForRemovingCount = 0;
        return;
    }
    --_waitingForRemovingCount;
    if (_waitingForRemovingCount <= 0) {
        _waitingForRemovingCount = 0;
        startTilesFalling();
    }
}

void TileManager::explodeBonus(const std::vector<TileCoo>& cells, bool removingDots,
                               bool isRayRemoving) {
    auto* location = loc();
    if (!location) return;
    for (const auto& cell : cells) {
        // Read afresh for each cell, since removing an earlier tile may set off a bonus that
        // empties cells further down the list.
        auto tile = location->tileMatrix->getValue(cell.i, cell.j);
        if (!tile || tile->isRemoving) continue;
        location->gather(tile);
        removeTile(tile, false, removingDots, isRayRemoving);
    }
}

// Skips locks, gathering and the removal count, so it neither delays a fall nor starts one; a
// caller that leaves a hole must see to the fall itself.
void TileManager::forceRemoveTile(const std::shared_ptr<Tile>& tile) {
    auto* location = loc();
    if (!tile || !location) return;
    if (location->tileMatrix->getValue(tile->i, tile->j) == tile)
        location->tileMatrix->setValue(tile->i, tile->j, nullptr);
    tile->forceRemove();
}

void TileManager::forceChangeTile(const std::shared_ptr<Tile>& tile, int colorNum) {
    auto* location = loc();
    if (!tile || !location) return;
    // Cell and position are copied first, because the old tile is discarded before the burst and
    // the new tile need them.
    const int i = tile->i;
    const int j = tile->j;
    const auto pos = tile->pos;
    forceRemoveTile(tile);
    effects::RayExplosion2::start(pos);
    location->tileMatrix->setValue(i, j, createTile(i, j, colorNum));
}

// 4. Falling and settling ------------------------------------------------------------------------
void TileManager::createNewAboveTile(int j) {
    if (fallManager && !stopped()) fallManager->createNewTileAbove(j);
}

void TileManager::startTilesFalling() {
    auto* location = loc();
    if (!location) return;
    // Cleared before the early return: with rays in the air the removal phase is over but the fall
    // waits, and onRayEnded calls this again once isRayProcess is false.
    location->isRemovingProcess = false;
    if (stopped() || location->isRayProcess) return;
    if (fallManager) fallManager->startFalling();
}

// Level 1 has two tips here: count 1 gives 2 and count 2 gives 3, both 0 once wasTip1 is set. The
// conditions exclude each other, so their order does not matter.
int TileManager::tipAfterTurn(int levelNum, int matchTurnCount, bool wasTip1, bool wasTip4,
                              bool wasTip6, bool wasTip8) {
    if (levelNum == 1 && matchTurnCount == 1 && !wasTip1) return 2;
    if (levelNum == 1 && matchTurnCount == 2 && !wasTip1) return 3;
    if (levelNum == 2 && matchTurnCount == 1 && !wasTip4) return 5;
    if (levelNum == 3 && matchTurnCount == 1 && !wasTip6) return 7;
    if (levelNum == 4 && matchTurnCount == 1 && !wasTip8) return 9;
    return 0;
}

void TileManager::checkOnAllTilesAreRightPlaces() {
    auto* location = loc();
    if (stopped()) return;
    const auto& matrix = location->tileMatrix;
    for (int i = 0; i < matrix->rowCount; ++i) {
        for (int j = 0; j < matrix->colCount; ++j) {
            auto t = matrix->getValue(i, j);
            // One falling tile ends the step. When five tiles land one after another, four calls
            // return here and the fifth goes on, provided each tile clears isFalling before it
            // calls.
            if (t && t->isFalling) return;
        }
    }
    // A cascade keeps the flag set, so touches stay blocked and the turn is not finished until a
    // later settle step finds no group.
    location->isFallingProcess = searchMatch3();
    if (!location->isFallingProcess) {
        // On a completed level the bomb exploder, while there is one, takes the settle step; the
        // win event is sent when there is none.
        if (location->isCompleted) {
            if (location->bombExploder) {
                location->bombExploder->startSearchNewBomb();
            } else if (!_isShownPreCompleteDialog && !location->isDefeated) {
                // A lost level is not won afterwards by a cascade.
                _isShownPreCompleteDialog = true;
                // The flag is already set here, so a settle step caused by a listener does not
                // send the event again.
                location->preCompletedEvent->dispatch();
            }
        } else if (!checkTimeOut()) {
            // Reached with time left; a board that has timed out gets neither a hint nor a tip.
            if (startHintTimer) startHintTimer();
            if (const auto data = appData()) {
                const int tip = tipAfterTurn(data->levelNum, location->matchTurnCount,
                                             data->wasTip1, data->wasTip4, data->wasTip6,
                                             data->wasTip8);
                if (tip > 0 && showTipWithDelay) showTipWithDelay(tip);
            }
        }
    }
    // Read after the branches above, so a removal or fall begun by one of them postpones the end
    // of the turn.
    if (!location->isRemovingProcess && !location->isFallingProcess) location->onTurnFinished();
}

// An unset callback reads as no time-out or no refill. The result is true during a refill as well,
// which keeps the settle step from starting hints and tips meanwhile.
bool TileManager::checkTimeOut() {
    if (!(timeIsOut && timeIsOut())) return false;
    if (!(isTimeRefilling && isTimeRefilling())) {
        if (auto* location = loc(); location && !stopped()) location->onPreDefeat();
    }
    return true;
}

// 5. Lines and rays ------------------------------------------------------------------------------
void TileManager::setLeftMovingLines(int value) {
    const int before = _leftMovingLines;
    _leftMovingLines = value;
    auto* location = loc();
    // The old value matters: 2 to 1 starts nothing, 1 to 0 starts the fall, and 0 written over 0
    // does not start another.
    if (value == 0 && before != 0 && location && !location->isFallingProcess) startTilesFalling();
}

void TileManager::rayGroupStarted(const std::shared_ptr<RayList>& rays) {
    if (!rays || stopped()) return;
    // The list is shared, not copied: onRayEnded shrinks the same list and finds it here by its
    // pointer.
    _rayGroups.push_back(rays);
    if (auto* location = loc()) location->isRayProcess = true;
}

// With two colour bombs of three and two rays, the flag clears at the fifth end, when both lists
// are empty.
void TileManager::onRayEnded(const std::shared_ptr<RayList>& rays, const effects::Ray* ray) {
    if (!rays) return;
    for (auto it = rays->begin(); it != rays->end(); ++it) {
        if (it->get() == ray) {
            // Keeps the ray alive through the erase, which may drop the last other reference,
            // until destroy has run. The loop must break afterwards, because erase invalidates the
            // iterator.
            const auto ended = *it;
            rays->erase(it);
            ended->destroy();
            break;
        }
    }
    if (!rays->empty()) return;
    std::erase(_rayGroups, rays);
    auto* location = loc();
    if (!location || !_rayGroups.empty() || stopped()) return;
    location->isRayProcess = false;
    // If lines are still flying, the last one starts the fall through setLeftMovingLines, and the
    // cleared ray flag lets it pass.
    if (_leftMovingLines <= 0) startTilesFalling();
}

}  // namespace project::location::managers
