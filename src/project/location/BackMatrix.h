#pragma once
// The cells of the board by row and column; an empty entry is a hole (no place: nothing drawn,
// nothing falls into it). The grid owns nothing: the cells live as long as the level's layers.
#include "project/location/Grid.h"

namespace project::location {

class BackTile;

class BackMatrix : public Grid<BackTile> {
public:
    BackMatrix(int rows, int columns) : Grid<BackTile>(rows, columns) {}
};

}  // namespace project::location
