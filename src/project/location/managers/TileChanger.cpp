/*
 * Turns tile presses into moves: a swap of two neighbours or the detonation of a bonus tile
 * pressed twice. A swap first runs as an animation with the grid unchanged; when it ends, the grid
 * is exchanged, searched for matches and given any bonus combination. An accepted move counts as a
 * turn, while a refused one is animated back and the grid exchanged again. The two selected tiles
 * are the state shared by these steps and stay set until the move is settled.
 */
#include "project/location/managers/TileChanger.h"

#include <algorithm>
#include <cstdlib>
#include <utility>

#include "project/data/AppData.h"
#include "project/location/bonus/Bomb1Tile.h"
#include "project/location/bonus/Bomb2Tile.h"
#include "project/location/bonus/Bomb3Tile.h"
#include "project/location/GameLocation.h"
#include "project/location/Tile.h"
#include "project/location/TileMatrix.h"
#include "project/location/TilesInfo.h"
#include "project/location/effects/BoardArt.h"
#include "project/location/managers/TileManager.h"
#include "project/sound/SoundAssets.h"

namespace project::location::managers {

// 1. Selection -----------------------------------------------------------------------------------
int TileChanger::levelNum() const {
    const auto data = appData();
    // Without application data the level is 0, which matches no tutorial level, so no detonation
    // is held.
    return data ? data->levelNum : 0;
}

void TileChanger::onNewSelectedTile(const std::shared_ptr<Tile>& tile) {
    auto* location = loc();
    if (!tile || !location || isDisposed) return;
    if (const auto data = appData()) {
        // While a tutorial step is open, a press outside its two cells is ignored and the
        // selection stays as it was. On level 2 at turn 0 with wasTip4 unset, only the cells of
        // TILES_FOR_LEVEL_2 respond.
        if (const auto cells = tutorialCells(data->levelNum, location->matchTurnCount,
                                             data->wasTip4, data->wasTip6, data->wasTip8,
                                             data->wasTip10)) {
            const TileCoo at{tile->i, tile->j};
            if (std::find(cells->begin(), cells->end(), at) == cells->end()) return;
        }
    }
    if (tile->lockNum() > 0) {
        nullSelectedTiles();
        return;
    }
    if (!_firstSelectedTile) {
        _firstSelectedTile = tile;
        return;
    }
    if (_secondSelectedTile) return;  // a swap is running
    // A second press on the same tile detonates a bonus tile; a plain tile simply stays selected.
    if (tile == _firstSelectedTile) {
        if (tile->isBonus) detonateSelected();
        return;
    }
    const int di = std::abs(tile->i - _firstSelectedTile->i);
    const int dj = std::abs(tile->j - _firstSelectedTile->j);
    // Only a shared edge gives a sum of 1: (2, 3) and (3, 3) swap, while the diagonal pair (2, 3)
    // and (3, 4) gives 2 and the new tile becomes the first selection.
    if (di + dj == 1) {
        _secondSelectedTile = tile;
        startSwap();
    } else {
        _firstSelectedTile = tile;
    }
}

std::optional<TileCoo> TileChanger::getFirstSelectedTileCoo() const {
    if (!_firstSelectedTile) return std::nullopt;
    return TileCoo{_firstSelectedTile->i, _firstSelectedTile->j};
}

std::optional<TileCoo> TileChanger::getSecondSelectedTileCoo() const {
    if (!_secondSelectedTile) return std::nullopt;
    return TileCoo{_secondSelectedTile->i, _secondSelectedTile->j};
}

void TileChanger::nullSelectedTiles() {
    _firstSelectedTile.reset();
    _secondSelectedTile.reset();
}

void TileChanger::destroy() {
    if (isDisposed) return;
    // Removed first, so that a tile outliving this object keeps no listener from it.
    stopListeningToTheMove();
    nullSelectedTiles();
    Controller::destroy();
}

// 2. The swap ------------------------------------------------------------------------------------
void TileChanger::startSwap() {
    auto* location = loc();
    // onSwapEnded lowers the flag for an accepted move, onSwapBackEnded for a refused one.
    location->isChangingProcess = true;
    effects::BoardArt::playSound(sound::assets::ChangeTilesS);
    // One listener for the move and the move back: a once-listener added while the event is
    // being raised would not wait for the next raise.
    std::weak_ptr<TileChanger> self = std::static_pointer_cast<TileChanger>(shared_from_this());
    _swapBack = false;
    _movingTile = _firstSelectedTile;
    // Only the first tile is listened to: both tiles move together, and one raise must lead to one
    // exchange.
    _moveListener = _firstSelectedTile->changingEndedEvent->addListener([self] {
        auto me = self.lock();
        if (!me || me->isDisposed) return;
        if (me->_swapBack)
            me->onSwapBackEnded();
        else
            me->onSwapEnded();
    });
    // During the animation pos still names the place each tile came from; exchangeSelected swaps
    // it once the move has ended.
    const auto p1 = _firstSelectedTile->pos;
    const auto p2 = _secondSelectedTile->pos;
    _firstSelectedTile->changeTo(p2);
    _secondSelectedTile->changeTo(p1);
}

// Swaps the tiles in the grid and in their own row, column and pos, so that both views agree.
// Calling it a second time restores the first arrangement.
void TileChanger::exchangeSelected() {
    auto& a = _firstSelectedTile;
    auto& b = _secondSelectedTile;
    const auto& matrix = loc()->tileMatrix;
    // The grid is written while the tiles still hold their old indexes. With a at (2, 3) and b at
    // (2, 4), b goes to (2, 3) and a to (2, 4); swapping the indexes first would write both tiles
    // back where they were.
    matrix->setValue(a->i, a->j, b);
    matrix->setValue(b->i, b->j, a);
    std::swap(a->i, b->i);
    std::swap(a->j, b->j);
    std::swap(a->pos, b->pos);
}

void TileChanger::stopListeningToTheMove() {
    // The moving tile is remembered apart from the selection, so the listener can be removed even
    // after the selection was cleared. The weak pointer covers a tile that no longer exists.
    if (auto tile = _movingTile.lock(); tile && tile->changingEndedEvent && _moveListener)
        tile->changingEndedEvent->removeListener(*_moveListener);
    _moveListener.reset();
    _movingTile.reset();
}

void TileChanger::onSwapEnded() {
    auto* location = loc();
    if (!_firstSelectedTile || !_secondSelectedTile || !location) {
        stopListeningToTheMove();
        return;
    }
    // The exchange comes before the search, which has to judge the board as it stands after the
    // move.
    exchangeSelected();
    // These copies keep both tiles alive and reachable through the combination, whatever happens
    // to the selection.
    const auto first = _firstSelectedTile;
    const auto second = _secondSelectedTile;
    const bool found = location->tileManager->searchMatch3();
    applyCombination(first, second);
    // A swap with a bonus tile is a valid move even when no line was found. applyCombination has
    // already run by now; for two plain tiles it does nothing.
    if (found || first->isBonus || second->isBonus) {
        stopListeningToTheMove();
        countTurn();
        location->isChangingProcess = false;
        nullSelectedTiles();
        return;
    }
    effects::BoardArt::playSound(sound::assets::BadMoveS);
    // Set before the tiles move, so the next raise of the same listener goes to onSwapBackEnded.
    // The positions are already exchanged, so second->pos is the place first started from, and the
    // other way round.
    _swapBack = true;
    first->changeTo(second->pos);
    second->changeTo(first->pos);
}

void TileChanger::onSwapBackEnded() {
    auto* location = loc();
    stopListeningToTheMove();
    if (!_firstSelectedTile || !_secondSelectedTile || !location) return;
    // This second exchange undoes the one in onSwapEnded; no turn is counted for a refused move.
    exchangeSelected();
    location->isChangingProcess = false;
    nullSelectedTiles();
    // The board rests again without a settle step: a time-out that came meanwhile is taken now.
    if (location->tileManager) location->tileManager->checkTimeOut();
}

void TileChanger::countTurn() {
    auto* location = loc();
    if (closeTip && !location->isTip13Displaying) closeTip();
    // The count is raised before the hook runs, so whatever onPlayerTurn reads is the new turn
    // number.
    ++location->matchTurnCount;
    if (onPlayerTurn) onPlayerTurn();
}

void TileChanger::detonateSelected() {
    auto* location = loc();
    // A held detonation returns before anything changes: the tile stays selected and no turn is
    // counted.
    if (isDetonationHeld(levelNum(), location->matchTurnCount)) return;
    // The copy keeps the tile alive during detonate, even if its other owners let go of it.
    const auto tile = _firstSelectedTile;
    tile->detonate();
    ++location->matchTurnCount;
    if (closeTip) closeTip();
    if (onPlayerTurn) onPlayerTurn();
    _firstSelectedTile.reset();
}

// 3. Combinations --------------------------------------------------------------------------------
TileChanger::Combination TileChanger::combinationOf(int a, int b) {
    auto bonus = [](int n) {
        return n == TilesInfo::TILE_BOMB || n == TilesInfo::TILE_CROSS ||
               n == TilesInfo::TILE_COLOR;
    };
    if (!bonus(a) && !bonus(b)) return Combination::None;
    if (!bonus(a) || !bonus(b)) return Combination::BonusAndPlain;
    // Sorting the pair halves the cases. The tests below depend on TILE_BOMB being less than
    // TILE_CROSS and TILE_CROSS less than TILE_COLOR: a colour and a bomb give lo = TILE_BOMB,
    // pass the two earlier bomb tests and end as BombColor.
    const int lo = std::min(a, b);
    const int hi = std::max(a, b);
    if (lo == TilesInfo::TILE_BOMB && hi == TilesInfo::TILE_BOMB) return Combination::BombBomb;
    if (lo == TilesInfo::TILE_CROSS && hi == TilesInfo::TILE_CROSS) return Combination::CrossCross;
    if (lo == TilesInfo::TILE_BOMB && hi == TilesInfo::TILE_CROSS) return Combination::BombCross;
    if (lo == TilesInfo::TILE_COLOR) return Combination::ColorColor;
    if (lo == TilesInfo::TILE_BOMB) return Combination::BombColor;
    return Combination::CrossColor;
}

// Carries out the effect of a swapped pair after the grid has been exchanged, so bonus tiles act
// from their new cells. The class casts give null for a tile of another class, and that tile's
// special effect is then skipped.
void TileChanger::applyCombination(const std::shared_ptr<Tile>& first,
                                   const std::shared_ptr<Tile>& second) {
    const auto& hub = loc()->tileManager;
    // Meant for mixed pairs, where exactly one tile has the number; otherwise it falls back to
    // second without a check.
    auto pick = [&](int num) { return first->tileNum == num ? first : second; };
    auto bomb = [](const std::shared_ptr<Tile>& t) {
        return std::dynamic_pointer_cast<bonus::Bomb1Tile>(t);
    };
    auto cross = [](const std::shared_ptr<Tile>& t) {
        return std::dynamic_pointer_cast<bonus::Bomb2Tile>(t);
    };
    auto color = [](const std::shared_ptr<Tile>& t) {
        return std::dynamic_pointer_cast<bonus::Bomb3Tile>(t);
    };
    switch (combinationOf(first->tileNum, second->tileNum)) {
        case Combination::None:
            return;
        case Combination::BonusAndPlain: {
            const auto& bonusTile = first->isBonus ? first : second;
            const auto& plain = first->isBonus ? second : first;
            // The plain tile's number goes along, so the bonus tile knows which number it was
            // swapped with.
            bonusTile->detonate(plain->tileNum, true);
            return;
        }
        case Combination::BombBomb:
            if (auto a = bomb(first)) a->bigDetonate();
            if (auto b = bomb(second)) b->bigDetonate();
            return;
        case Combination::CrossCross:
            // The second tile leaves before the big cross starts from the first. canDetonate is
            // cleared between that effect and the first tile's own removal.
            hub->forceRemoveTile(second);
            if (auto c = cross(first)) {
                c->bigCrossLine();
                c->canDetonate = false;
            }
            hub->forceRemoveTile(first);
            return;
        case Combination::BombCross: {
            if (auto b = bomb(pick(TilesInfo::TILE_BOMB))) b->bigDetonate();
            const auto c = pick(TilesInfo::TILE_CROSS);
            // The big bomb blast may already have set off the cross beside it, so the flag
            // prevents a second detonation.
            if (!c->detonated) c->detonate();
            return;
        }
        case Combination::ColorColor:
            hub->forceRemoveTile(second);
            if (auto c = color(first)) c->bigDetonate();
            return;
        case Combination::BombColor:
            // The bomb is removed first and the colour tile alone carries the joint effect; the
            // cross pair below follows the same order.
            hub->forceRemoveTile(pick(TilesInfo::TILE_BOMB));
            if (auto c = color(pick(TilesInfo::TILE_COLOR))) c->bigDetonateWithBomb1();
            return;
        case Combination::CrossColor:
            hub->forceRemoveTile(pick(TilesInfo::TILE_CROSS));
            if (auto c = color(pick(TilesInfo::TILE_COLOR))) c->bigDetonateWithBomb2();
            return;
    }
}

// 4. Tutorial cells ------------------------------------------------------------------------------
std::optional<std::array<TileCoo, 2>> TileChanger::tutorialCells(int levelNum, int turn,
                                                                 bool wasTip4, bool wasTip6,
                                                                 bool wasTip8, bool wasTip10) {
    // Each row needs its level, its turn and a tip flag still unset. Level 4 has two steps under
    // the same flag: turn 0 allows one pair of cells, turn 1 the other.
    if (levelNum == 2 && turn == 0 && !wasTip4) return TILES_FOR_LEVEL_2;
    if (levelNum == 3 && turn == 0 && !wasTip6) return TILES_FOR_LEVEL_3;
    if (levelNum == 4 && turn == 0 && !wasTip8) return TILES_FOR_LEVEL_4;
    if (levelNum == 4 && turn == 1 && !wasTip8) return TILES_FOR_LEVEL_4_2;
    if (levelNum == 5 && turn == 0 && !wasTip10) return TILES_FOR_LEVEL_5;
    return std::nullopt;
}

bool TileChanger::isDetonationHeld(int levelNum, int turn) {
    // The tip flags play no part here, so the hold lasts as long as the turn count does, and on
    // these turns only a swap can move the count on.
    return (levelNum == 4 && turn == 1) || (levelNum == 5 && turn == 0);
}

}  // namespace project::location::managers
