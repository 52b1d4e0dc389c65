/*
 * Lists the cells of a square blast and hands them to the level's tile manager, which carries out
 * the removal. Both blasts raise bombCount and play the same sound, but only the small one marks
 * the tile as detonated and starts the explosion effect. Without a level both return at once.
 */
#include "project/location/bonus/Bomb1Tile.h"

#include "project/location/GameLocation.h"
#include "project/location/effects/BoardArt.h"
#include "project/location/effects/Explosion1.h"
#include "project/location/managers/TileManager.h"
#include "project/sound/SoundAssets.h"

namespace project::location::bonus {

Bomb1Tile::Bomb1Tile(int i, int j, int tileNum, bool adding) : BombTile(i, j, tileNum, adding) {}

std::vector<managers::TileCoo> Bomb1Tile::squareCells(int i, int j) {
    // The board's edge is not considered here: for the corner cell 0, 0 the list holds row -1 and
    // column -1, and explodeBonus receives them as they are.
    return {{i, j},         {i - 1, j},     {i + 1, j},     {i, j - 1},   {i, j + 1},
            {i - 1, j - 1}, {i - 1, j + 1}, {i + 1, j - 1}, {i + 1, j + 1}};
}

std::vector<managers::TileCoo> Bomb1Tile::bigSquareCells(int i, int j) {
    auto cells = squareCells(i, j);
    const std::vector<managers::TileCoo> ring = {
        {i - 2, j - 2}, {i - 2, j - 1}, {i - 2, j},     {i - 2, j + 1}, {i - 2, j + 2},
        {i - 1, j + 2}, {i, j + 2},     {i + 1, j + 2}, {i + 2, j + 2}, {i + 2, j + 1},
        {i + 2, j},     {i + 2, j - 1}, {i + 2, j - 2}, {i + 1, j - 2}, {i, j - 2},
        {i - 1, j - 2}};
    cells.insert(cells.end(), ring.begin(), ring.end());
    return cells;
}

void Bomb1Tile::detonate(int, bool isManualTouch) {
    auto* location = loc();
    if (!location) return;
    // Set before explodeBonus, because the list includes this tile's own cell and the flag must
    // stand when the blast gets there.
    detonated = true;
    ++location->bombCount;
    if (location->tileManager) location->tileManager->explodeBonus(squareCells(i, j), isManualTouch);
    effects::Explosion1::start(pos);
    effects::BoardArt::playSound(sound::assets::BombS);
}

void Bomb1Tile::bigDetonate() {
    auto* location = loc();
    if (!location) return;
    ++location->bombCount;
    effects::BoardArt::playSound(sound::assets::BombS);
    if (location->tileManager) location->tileManager->explodeBonus(bigSquareCells(i, j), false);
}

}  // namespace project::location::bonus
