/*
 * Maps tile numbers to classes and picture names, and builds tiles from them. createTile() picks
 * the class through getTileClassByNum(), constructs the tile and runs build(), during which a
 * plain tile asks getTileStrByNum() for its picture. The lookups keep no state, so they can be
 * called in any order.
 */
#include "project/location/TileFactory.h"

#include "project/editor/EditorNullTile.h"
#include "project/location/Tile.h"
#include "project/location/TilesInfo.h"
#include "project/location/bonus/Bomb1Tile.h"
#include "project/location/bonus/Bomb2Tile.h"
#include "project/location/bonus/Bomb3Tile.h"

namespace project::location {

TileFactory::TileClass TileFactory::getTileClassByNum(int num) {
    switch (num) {
        case -1:
            return TileClass::EditorNullTile;
        case TilesInfo::TILE_BOMB:
            return TileClass::Bomb1Tile;
        case TilesInfo::TILE_CROSS:
            return TileClass::Bomb2Tile;
        case TilesInfo::TILE_COLOR:
            return TileClass::Bomb3Tile;
        // Colours land here, and so do numbers without a case, such as 0 or 15, which become plain
        // tiles.
        default:
            return TileClass::Tile;
    }
}

std::string TileFactory::getTileStrByNum(int num) {
    // Colour names are composed: 3 gives "tile3".
    if (TilesInfo::isColor(num))
        return "tile" + std::to_string(num);
    switch (num) {
        case TilesInfo::TILE_BOMB:
            return "bomb1";
        case TilesInfo::TILE_CROSS:
            return "bomb2";
        case TilesInfo::TILE_COLOR:
            return "bomb3";
        default:
            // Tile::createImage() takes the empty name as a sign to draw nothing.
            return {};
    }
}

std::string TileFactory::getWhiteDisappearingByNum(int num) {
    switch (num) {
        case TilesInfo::TILE_RED_ONE:
            return "red_white_part";
        case TilesInfo::TILE_YEL_TWO:
            return "yellow_white_part";
        case TilesInfo::TILE_GRE_THR:
            return "green_white_part";
        case TilesInfo::TILE_BLU_FOR:
            return "blue_white_part";
        case TilesInfo::TILE_VIO_FIV:
            return "violet_white_part";
        case TilesInfo::TILE_ORA_SIX:
            return "orange_white_part";
        // Bonus numbers 8 to 10 have no flash and get an empty name.
        default:
            return {};
    }
}

std::shared_ptr<Tile> TileFactory::createTile(int i, int j, int num, bool adding) {
    std::shared_ptr<Tile> tile;
    switch (getTileClassByNum(num)) {
        case TileClass::Bomb1Tile:
            tile = std::make_shared<bonus::Bomb1Tile>(i, j, num, adding);
            break;
        case TileClass::Bomb2Tile:
            tile = std::make_shared<bonus::Bomb2Tile>(i, j, num, adding);
            break;
        case TileClass::Bomb3Tile:
            tile = std::make_shared<bonus::Bomb3Tile>(i, j, num, adding);
            break;
        case TileClass::EditorNullTile:
            // This constructor takes no number, unlike the others.
            tile = std::make_shared<editor::EditorNullTile>(i, j, adding);
            break;
        default:
            tile = std::make_shared<Tile>(i, j, num, adding);
            break;
    }
    // Run after construction, when virtual calls reach the finished class's overrides and the
    // shared_ptr that callbacks depend on exists.
    tile->build();
    return tile;
}

}  // namespace project::location
