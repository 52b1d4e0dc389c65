#pragma once
// The tiles of the board by row and column; an empty entry over a cell is a cell without a tile.
// The grid owns nothing: the tiles are engine elements of the level.
#include "project/location/Grid.h"

namespace project::location {

class Tile;

class TileMatrix : public Grid<Tile> {
public:
    TileMatrix(int rows, int columns) : Grid<Tile>(rows, columns) {}
};

}  // namespace project::location
