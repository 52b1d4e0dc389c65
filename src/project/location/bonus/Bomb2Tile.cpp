/*
 * Works through line effects instead of a list of cells. A normal detonation only asks the tile
 * manager to explode the tile's own cell; the four lines start later, when that tile's removal
 * calls startRemoving. The combination of two cross bombs skips this detour and starts its twelve
 * sliding lines directly.
 */
#include "project/location/bonus/Bomb2Tile.h"

#include <cmath>

#include "project/location/GameLocation.h"
#include "project/location/effects/BoardArt.h"
#include "project/location/effects/MovingLine.h"
#include "project/location/effects/PreMovingLine.h"
#include "project/location/managers/TileManager.h"
#include "project/sound/SoundAssets.h"

namespace project::location::bonus {

using effects::DirectionNames;

Bomb2Tile::Bomb2Tile(int i, int j, int tileNum, bool adding) : BombTile(i, j, tileNum, adding) {}

void Bomb2Tile::detonate(int, bool) {
    auto* location = loc();
    if (!location) return;
    detonated = true;
    ++location->bombCount;
    // Passed on as a manual touch whatever the caller said, since both parameters are ignored.
    if (location->tileManager) location->tileManager->explodeBonus({{i, j}}, true);
}

void Bomb2Tile::startRemoving(bool fastRemoving, bool, bool) {
    BombTile::startRemoving(fastRemoving, false, false);
    // With canDetonate off the tile is still removed, but without sound or lines.
    if (!canDetonate || !loc()) return;
    effects::BoardArt::playSound(sound::assets::ArrowS);
    for (const auto d : {DirectionNames::UP, DirectionNames::DOWN, DirectionNames::LEFT,
                         DirectionNames::RIGHT})
        effects::MovingLine::start(d, pos, i, j);
}

void Bomb2Tile::bigCrossLine() {
    auto* location = loc();
    if (!location) return;
    detonated = true;
    ++location->bombCount;
    const double x = pos.x;
    const double y = pos.y;
    // Cut to whole units, so the three lines of a direction end exactly one whole block apart.
    const double b = std::trunc(blockSize());
    const double d = std::trunc(adaptSize(LINE_OFFSET));
    struct Line {
        DirectionNames dir;
        double sx, sy, tx, ty;
        int row, col;
    };
    // Each entry gives direction, start, target, then board row and column. The three lines of a
    // direction share a start and slide apart: UP ends over columns j - 1, j and j + 1. At an edge
    // the outer index lies off the board and is passed on unchanged.
    const Line lines[] = {
        {DirectionNames::UP, x, y - d, x - b, y - d, i, j - 1},
        {DirectionNames::UP, x, y - d, x, y - d, i, j},
        {DirectionNames::UP, x, y - d, x + b, y - d, i, j + 1},
        {DirectionNames::DOWN, x, y + d, x - b, y + d, i, j - 1},
        {DirectionNames::DOWN, x, y + d, x, y + d, i, j},
        {DirectionNames::DOWN, x, y + d, x + b, y + d, i, j + 1},
        {DirectionNames::LEFT, x - d, y, x - d, y - b, i - 1, j},
        {DirectionNames::LEFT, x - d, y, x - d, y, i, j},
        {DirectionNames::LEFT, x - d, y, x - d, y + b, i + 1, j},
        {DirectionNames::RIGHT, x + d, y, x + d, y - b, i - 1, j},
        {DirectionNames::RIGHT, x + d, y, x + d, y, i, j},
        {DirectionNames::RIGHT, x + d, y, x + d, y + b, i + 1, j},
    };
    for (const auto& l : lines)
        effects::PreMovingLine::start(l.dir, {l.sx, l.sy}, {l.tx, l.ty}, l.row, l.col, false);
}

}  // namespace project::location::bonus
