/*
 * Scans the board for targets and sends one ray to each, with delays that grow in scan order. The
 * three kinds of blast share one course: addRay collects the rays in _rays, a last ray goes to the
 * tile's own cell, and release hands the list to the tile manager. As each ray ends, its listener
 * reports to that manager through the list, so the rays do not need the tile any more.
 */
#include "project/location/bonus/Bomb3Tile.h"

#include "project/location/GameLocation.h"
#include "project/location/TileMatrix.h"
#include "project/location/TilesInfo.h"
#include "project/location/effects/Ray.h"
#include "project/location/effects/RayBomb.h"

namespace project::location::bonus {

Bomb3Tile::Bomb3Tile(int i, int j, int tileNum, bool adding) : BombTile(i, j, tileNum, adding) {}

template <class R>
void Bomb3Tile::addRay(int ti, int tj, platform::display::Point end, double delay,
                       bool forceDelay, int bombNum) {
    auto ray = std::make_shared<R>(ti, tj, pos, end, delay);
    ray->forceDelay = forceDelay;
    // Compiled only for the converting ray, which needs to know the bonus tile number it brings.
    if constexpr (std::is_same_v<R, effects::RayBomb>) ray->bombNum = bombNum;
    // The list, not the tile, receives the end: the tile may be gone by then.
    std::weak_ptr<managers::TileManager::RayList> list = _rays;
    // Serves only as an identity. Capturing the shared pointer in the ray's own event would make
    // the ray own itself and keep it from being freed.
    const effects::Ray* key = ray.get();
    ray->removeEvent->addListener([list, key] {
        auto rays = list.lock();
        auto* location = GameLocation::instance();
        if (rays && location && location->tileManager)
            location->tileManager->onRayEnded(rays, key);
    });
    // Listed and listened to before init, so that an end raised during init would still find the
    // ray in its list.
    _rays->push_back(ray);
    ray->init();
}

void Bomb3Tile::release() {
    // After this the tile lets go of the list, and the listeners hold it only weakly, so the
    // manager has to be told before the swap below.
    if (auto* location = loc(); location && location->tileManager)
        location->tileManager->rayGroupStarted(_rays);
    // A later detonation of this tile (none is expected) would start a list of its own.
    _rays = std::make_shared<managers::TileManager::RayList>();
}

void Bomb3Tile::detonate(int contactedColorNum, bool) {
    auto* location = loc();
    if (!location) return;
    detonated = true;
    ++location->bombCount;
    // If no tile has the drawn colour, the ray to the tile's own cell is the only one.
    const int c = contactedColorNum == -1 ? location->getRandomInt(1, 6) : contactedColorNum;
    double delay = START_DELAY;
    const auto& tiles = location->tileMatrix;
    for (int r = 0; r < tiles->rowCount; ++r) {
        for (int col = 0; col < tiles->colCount; ++col) {
            auto t = tiles->getValue(r, col);
            if (!t || t->tileNum != c) continue;
            addRay<effects::Ray>(r, col, t->pos, delay, false, 0);
            // Three targets start at 0.1, 0.25 and 0.4 s, and the tile's own ray is given 0.55 s.
            delay += STEP_DELAY;
        }
    }
    addRay<effects::Ray>(i, j, pos, delay, true, 0);
    release();
}

void Bomb3Tile::bigDetonate() {
    auto* location = loc();
    if (!location) return;
    detonated = true;
    ++location->bombCount;
    double delay = START_DELAY;
    const auto& tiles = location->tileMatrix;
    for (int r = 0; r < tiles->rowCount; ++r) {
        for (int col = 0; col < tiles->colCount; ++col) {
            auto t = tiles->getValue(r, col);
            if (!t || t->isBonus) continue;
            addRay<effects::Ray>(r, col, t->pos, delay, false, 0);
            // A tighter step, as nearly the whole board can be a target: rays start at 0.1, 0.22,
            // 0.34 s and so on.
            delay += 0.8 * STEP_DELAY;
        }
    }
    // Unlike the other two blasts, the own ray does not force its delay here.
    addRay<effects::Ray>(i, j, pos, delay, false, 0);
    release();
}

void Bomb3Tile::convert(int bombNum) {
    auto* location = loc();
    if (!location) return;
    detonated = true;
    ++location->bombCount;
    // A combination with a bonus tile brings no contacted colour, so the colour is drawn each
    // time.
    const int c = location->getRandomInt(1, 6);
    double delay = START_DELAY;
    const auto& tiles = location->tileMatrix;
    for (int r = 0; r < tiles->rowCount; ++r) {
        for (int col = 0; col < tiles->colCount; ++col) {
            auto t = tiles->getValue(r, col);
            if (!t || t->tileNum != c) continue;
            addRay<effects::RayBomb>(r, col, t->pos, delay, false, bombNum);
            delay += STEP_DELAY;
        }
    }
    addRay<effects::RayBomb>(i, j, pos, delay, true, bombNum);
    release();
}

void Bomb3Tile::bigDetonateWithBomb1() { convert(TilesInfo::TILE_BOMB); }
void Bomb3Tile::bigDetonateWithBomb2() { convert(TilesInfo::TILE_CROSS); }

}  // namespace project::location::bonus
