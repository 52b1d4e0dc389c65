#pragma once
// The board a level grid builds, as the rules see it: which places are cells, how many
// under-layers and lock levels each has, what it starts with; and the geometric questions the
// generator and the validator ask of it (can falling tiles reach a cell, can a cell be part of
// a line of three).
#include <string>
#include <vector>

#include "levels/LevelRecord.h"

namespace tools::levels {

struct Cell {
    bool playable = false;
    int layers = 0;  // under-layers, 0 to 2
    int lock = 0;    // lock levels of the starting tile, 0 to 2
    bool startsEmpty = false;
    int bonus = 0;  // preset bonus tile 8, 9 or 10; 0 for a random colour
};

class Board {
public:
    Board() = default;
    Board(int rows, int cols);

    // The level builder's reading of a grid: rows = number of rows, columns = length of the
    // first row (a longer row is cut, a shorter one ends in holes). Unknown codes give a plain
    // cell, as in the game; `unknownCodes` collects them.
    static Board fromCodes(const Grid& grid, std::vector<std::string>* unknownCodes = nullptr);
    // The code that builds each cell (inverse of fromCodes for every buildable cell).
    Grid toCodes() const;
    static Cell cellOfCode(int code);
    static int codeOfCell(const Cell& cell);

    int rows() const { return _rows; }
    int cols() const { return _cols; }
    bool inside(int i, int j) const { return i >= 0 && j >= 0 && i < _rows && j < _cols; }
    bool playable(int i, int j) const { return inside(i, j) && at(i, j).playable; }
    const Cell& at(int i, int j) const { return _cells[static_cast<std::size_t>(i * _cols + j)]; }
    Cell& at(int i, int j) { return _cells[static_cast<std::size_t>(i * _cols + j)]; }

    int playableCount() const;
    int layeredCount() const;  // cells with one or two under-layers (the level's block count)
    int lockedCount() const;
    int bonusCount() const;

    // Cells that tiles entering the top row can reach, conservatively: straight down through an
    // unlocked cell, or diagonally from an unlocked cell above-left/right when the cell straight
    // above is a hole or locked (the only cases in which the falling rules always allow the
    // slide). Locked cells count as blocked although their locks break during play.
    std::vector<bool> feedable() const;
    // Longest run of consecutive cells across and down through (i, j).
    int runAcross(int i, int j) const;
    int runDown(int i, int j) const;
    // A match of three can include (i, j).
    bool inLine(int i, int j) const { return runAcross(i, j) >= 3 || runDown(i, j) >= 3; }
    // Places where the board's move search can ever find a move: a tile, two more of its
    // colour and a partner to swap with in one of the sixteen move patterns, all on cells
    // whose tiles are there from the start and free to take any colour. A board without one
    // and without a bonus tile to set off is reshuffled for ever.
    int movePatternCount() const;

private:
    int _rows = 0;
    int _cols = 0;
    std::vector<Cell> _cells;
};

}  // namespace tools::levels
