/*
 * Translates between the one-number code of a grid cell and what the cell holds: tile,
 * under-layers and lock. decode settles holes itself and hands the rest to one function per
 * policy; these share the tables of BackTilesInfo and differ mainly in what an unlisted code
 * becomes. encode goes the other way, for whole grids through encodeRows, and drops what no code
 * can express, so a written cell may read back slightly different.
 */
#include "project/location/CellCodes.h"

#include "project/location/BackTile.h"
#include "project/location/BackTilesInfo.h"
#include "project/location/Tile.h"
#include "project/location/TilesInfo.h"

namespace project::location {

namespace {
// Both are -1 but belong to different fields: this one to kind, HOLE to layers.
constexpr int NO_TILE = -1;
constexpr int HOLE = -1;
constexpr int COLOR_TO_DRAW = 0;
// Rocks 12 to 14 over two layers.
constexpr int ROCK_FIRST = 12;
constexpr int ROCK_LAST = 14;
constexpr int LAYERED_ROCK_FIRST = 32;
constexpr int LAYERED_ROCK_LAST = 34;
constexpr int LAST_TILE_KIND = TilesInfo::TILE_DROPDOWN2;

constexpr bool isRock(int code) {
    return code >= ROCK_FIRST && code <= ROCK_LAST;
}
constexpr bool isLayeredRock(int code) {
    return code >= LAYERED_ROCK_FIRST && code <= LAYERED_ROCK_LAST;
}
constexpr int rockOf(int code) {
    // 33 gives 33 - 32 + 12 = 13; a code outside 32 to 34 comes back unchanged, so callers can
    // pass other kinds through as well.
    return isLayeredRock(code) ? code - LAYERED_ROCK_FIRST + ROCK_FIRST : code;
}

CellContent forEditor(int code) {
    if (isLayeredRock(code))
        return {rockOf(code), 2, 0};
    if (BackTilesInfo::takesColor(code))
        return {COLOR_TO_DRAW, BackTilesInfo::layersOf(code), BackTilesInfo::lockOf(code)};
    if (BackTilesInfo::startsEmpty(code) || code == BackTilesInfo::EMPTY_TILE)
        return {NO_TILE, BackTilesInfo::layersOf(code), 0};
    // What is left is taken as the tile number itself: 13 gives rock 13 without layers, while 33
    // was caught above as the same rock over two.
    return {code, 0, 0};
}

CellContent forMiniature(int code) {
    CellContent out{COLOR_TO_DRAW, BackTilesInfo::layersOf(code), BackTilesInfo::lockOf(code)};
    if (isLayeredRock(code))
        out.layers = 2;
    if (BackTilesInfo::startsEmpty(code) || code == BackTilesInfo::EMPTY_TILE)
        out.kind = NO_TILE;
    else if (TilesInfo::isBonus(code) || isLayeredRock(code) ||
             (code > TilesInfo::TILE_COLOR && code <= LAST_TILE_KIND))
        out.kind = rockOf(code);
    return out;
}

CellContent forTestPlay(int code) {
    // Starts from no tile, the reverse of the miniature, so 15 stays an empty cell here. Code 4
    // ends as kind 0 with two layers and lock 1.
    CellContent out{NO_TILE, BackTilesInfo::layersOf(code), BackTilesInfo::lockOf(code)};
    if (isLayeredRock(code))
        out.layers = 2;
    if (BackTilesInfo::takesColor(code))
        out.kind = COLOR_TO_DRAW;
    else if (TilesInfo::isBonus(code) || isRock(code) || isLayeredRock(code))
        out.kind = rockOf(code);
    // 40, 6, 7, 11, 15, 16 and anything unknown: a cell without a tile.
    return out;
}
}  // namespace

CellContent CellCodes::decode(int code, CellCodePolicy policy) {
    if (code <= BackTilesInfo::HOLE_TILE)
        return {NO_TILE, HOLE, 0};
    switch (policy) {
        case CellCodePolicy::Editor:
            return forEditor(code);
        case CellCodePolicy::Miniature:
            return forMiniature(code);
        case CellCodePolicy::TestPlay:
            return forTestPlay(code);
    }
    // Reached only by a policy value outside the enum.
    return {NO_TILE, HOLE, 0};
}

int CellCodes::encode(const CellContent& cell) {
    // Tested first, so a tile without a cell under it is written as a hole.
    if (cell.layers < 0)
        return BackTilesInfo::HOLE_TILE;
    const bool colour = cell.kind == COLOR_TO_DRAW || TilesInfo::isColor(cell.kind);
    if (colour) {
        // A locked colour tile reads back only from 4 or 5, which put two layers under it.
        if (cell.lock == 1)
            return BackTilesInfo::LOCK_ONE;
        if (cell.lock == 2)
            return BackTilesInfo::LOCK_TWO;
        // The colour itself is not kept: 1, 2 and 3 all read back as kind 0, a colour still to
        // draw.
        if (cell.lock == 0 && cell.layers <= 2)
            return cell.layers == 0   ? BackTilesInfo::TILE_RND_COLOR
                   : cell.layers == 1 ? BackTilesInfo::CHOCO_ONE
                                      : BackTilesInfo::CHOCO_TWO;
    }
    if (cell.kind < 0) {
        // The empty placeholder carries no lock; a negative code would read back as a hole.
        return cell.layers == 0   ? BackTilesInfo::EMPTY_TILE
               : cell.layers == 1 ? BackTilesInfo::EMPTY_CHOCO_ONE
                                  : BackTilesInfo::EMPTY_CHOCO_TWO;
    }
    // There is one layered code per rock, so one layer and two write the same: kind 13 over one
    // layer gives 13 - 12 + 32 = 33, which reads back with two.
    if (isRock(cell.kind) && (cell.layers == 1 || cell.layers == 2))
        return cell.kind - ROCK_FIRST + LAYERED_ROCK_FIRST;
    if (cell.kind == COLOR_TO_DRAW)
        return BackTilesInfo::TILE_RND_COLOR;
    return cell.kind;
}

bool CellCodes::isKnown(int code) {
    return (code >= BackTilesInfo::HOLE_TILE && code <= LAST_TILE_KIND) || isLayeredRock(code) ||
           code == BackTilesInfo::EMPTY_TILE;
}

CellContent CellCodes::contentOf(const BackTile* cell, const Tile* tile) {
    return {tile ? tile->tileNum : NO_TILE, cell ? cell->matchNum : HOLE,
            tile ? tile->lockNum() : 0};
}

std::vector<std::vector<int>> CellCodes::encodeRows(
    const std::vector<std::vector<CellContent>>& cells) {
    std::vector<std::vector<int>> out;
    out.reserve(cells.size());
    for (const auto& row : cells) {
        auto& codes = out.emplace_back();
        codes.reserve(row.size());
        for (const auto& cell : row)
            codes.push_back(encode(cell));
    }
    return out;
}

std::string CellCodes::ownPictureOf(int kind) {
    // Takes a decoded kind, not a code: 33 must have become 13 before it gets a picture.
    switch (kind) {
        case 12:
            return "rock1";
        case 13:
            return "rock2";
        case 14:
            return "rock3";
        case 15:
            return "dropDown1";
        case 16:
            return "dropDown2";
        default:
            return {};
    }
}

}  // namespace project::location
