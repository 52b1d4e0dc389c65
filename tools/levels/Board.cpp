/*
 * Converts a level between its grid of numeric codes and a board of cells, and answers questions
 * about the board's shape. cellOfCode() and codeOfCell() define the mapping that fromCodes() and
 * toCodes() apply to whole grids. The other methods only read the cells: some count features,
 * while feedable(), movePatternCount() and the run methods examine how cells lie next to each
 * other.
 */
#include "levels/Board.h"

namespace tools::levels {

Board::Board(int rows, int cols)
    : _rows(rows), _cols(cols), _cells(static_cast<std::size_t>(rows * cols)) {}

Cell Board::cellOfCode(int code) {
    Cell c;
    // A hole is simply a default Cell; every code above it yields a playable one.
    if (code <= codes::HOLE)
        return c;
    c.playable = true;
    switch (code) {
        case codes::PLAIN:
            break;
        case codes::LAYER_ONE:
            c.layers = 1;
            break;
        case codes::LAYER_TWO:
            c.layers = 2;
            break;
        // Lock codes also carry two layers, so these cells count as both locked and layered.
        case codes::LOCK_ONE:
            c.layers = 2;
            c.lock = 1;
            break;
        case codes::LOCK_TWO:
            c.layers = 2;
            c.lock = 2;
            break;
        case codes::EMPTY_LAYER_ONE:
            c.layers = 1;
            c.startsEmpty = true;
            break;
        case codes::EMPTY_LAYER_TWO:
            c.layers = 2;
            c.startsEmpty = true;
            break;
        case codes::BOMB:
        case codes::CROSS:
        case codes::COLOR_BOMB:
            c.bonus = code;
            break;
        default:
            break;  // the game builds a plain cell with a tile numbered as the code
    }
    return c;
}

// The order of the checks matters. A locked cell also has two layers, so testing layers before the
// lock would turn LOCK_ONE into LAYER_TWO. A code that cellOfCode() took through its default case
// comes back as PLAIN, as the cell does not keep its number.
int Board::codeOfCell(const Cell& c) {
    if (!c.playable)
        return codes::HOLE;
    if (c.bonus != 0)
        return c.bonus;
    if (c.startsEmpty)
        return c.layers >= 2 ? codes::EMPTY_LAYER_TWO : codes::EMPTY_LAYER_ONE;
    if (c.lock >= 2)
        return codes::LOCK_TWO;
    if (c.lock == 1)
        return codes::LOCK_ONE;
    if (c.layers >= 2)
        return codes::LAYER_TWO;
    if (c.layers == 1)
        return codes::LAYER_ONE;
    return codes::PLAIN;
}

// The first row sets the number of columns: longer rows are cut, and places lacking in shorter
// rows stay default cells, the same as holes. Codes out of range are listed when a list is given,
// but still converted.
Board Board::fromCodes(const Grid& grid, std::vector<std::string>* unknownCodes) {
    const int rows = static_cast<int>(grid.size());
    const int cols = rows > 0 ? static_cast<int>(grid[0].size()) : 0;
    Board b(rows, cols);
    for (int i = 0; i < rows; ++i) {
        const auto& row = grid[static_cast<std::size_t>(i)];
        for (int j = 0; j < cols && j < static_cast<int>(row.size()); ++j) {
            const int code = row[static_cast<std::size_t>(j)];
            if ((code < 0 || code > codes::MAX_CODE) && unknownCodes) {
                unknownCodes->push_back("code " + std::to_string(code) + " at row " +
                                        std::to_string(i) + ", column " + std::to_string(j));
            }
            b.at(i, j) = cellOfCode(code);
        }
    }
    return b;
}

Grid Board::toCodes() const {
    Grid g(static_cast<std::size_t>(_rows), std::vector<int>(static_cast<std::size_t>(_cols), 0));
    for (int i = 0; i < _rows; ++i)
        for (int j = 0; j < _cols; ++j)
            g[static_cast<std::size_t>(i)][static_cast<std::size_t>(j)] = codeOfCell(at(i, j));
    return g;
}

int Board::playableCount() const {
    int n = 0;
    for (const Cell& c : _cells)
        n += c.playable ? 1 : 0;
    return n;
}
// Counts cells, not layers: a cell with two layers adds one.
int Board::layeredCount() const {
    int n = 0;
    for (const Cell& c : _cells)
        n += (c.playable && c.layers > 0) ? 1 : 0;
    return n;
}
int Board::lockedCount() const {
    int n = 0;
    for (const Cell& c : _cells)
        n += (c.playable && c.lock > 0) ? 1 : 0;
    return n;
}
int Board::bonusCount() const {
    int n = 0;
    for (const Cell& c : _cells)
        n += (c.playable && c.bonus != 0) ? 1 : 0;
    return n;
}

// Marks the cells that tiles can reach by falling from the top row. Rows are handled downwards
// because each one relies on the finished row above.
std::vector<bool> Board::feedable() const {
    std::vector<bool> fed(_cells.size(), false);
    auto isFed = [&](int i, int j) {
        return inside(i, j) && fed[static_cast<std::size_t>(i * _cols + j)];
    };
    // A locked cell may be fed itself but lets nothing through to the cells below. isFed() comes
    // first, so at() is not called for places off the board.
    auto passes = [&](int i, int j) { return isFed(i, j) && at(i, j).lock == 0; };
    for (int j = 0; j < _cols; ++j)
        fed[static_cast<std::size_t>(j)] = playable(0, j);
    for (int i = 1; i < _rows; ++i) {
        for (int j = 0; j < _cols; ++j) {
            if (!playable(i, j))
                continue;
            bool ok = passes(i - 1, j);
            if (!ok) {
                // Diagonal feeding applies only beneath a hole or a lock. With a hole at row 1,
                // column 2, the cell at row 2, column 2 can fill from column 1 or 3 of row 1. An
                // open cell above that is merely unfed gives no such way in.
                const bool aboveBlocked = !playable(i - 1, j) || at(i - 1, j).lock > 0;
                ok = aboveBlocked && (passes(i - 1, j - 1) || passes(i - 1, j + 1));
            }
            fed[static_cast<std::size_t>(i * _cols + j)] = ok;
        }
    }
    return fed;
}

// Counts the places where a swap could complete three in a row, without looking at tile colours.
// The first pattern moves the tile up one row, beside the two cells to its right there. A single
// row of four free cells gives 2, one from each end.
int Board::movePatternCount() const {
    // (two cells of the tile's colour, then the partner cell), relative to the tile.
    static constexpr int PATTERNS[16][6] = {
        {-1, 1, -1, 2, -1, 0},   {1, 1, 1, 2, 1, 0},      {-1, 1, -2, 1, 0, 1},
        {-1, -1, -2, -1, 0, -1}, {-1, -1, -1, -2, -1, 0}, {1, -1, 1, -2, 1, 0},
        {1, -1, 2, -1, 0, -1},   {1, 1, 2, 1, 0, 1},      {-1, 1, 1, 1, 0, 1},
        {-1, -1, -1, 1, -1, 0},  {-1, -1, 1, -1, 0, -1},  {1, -1, 1, 1, 1, 0},
        {0, 2, 0, 3, 0, 1},      {0, -2, 0, -3, 0, -1},   {2, 0, 3, 0, 1, 0},
        {-2, 0, -3, 0, -1, 0},
    };
    // Patterns reach up to three cells past the edge, so this needs playable() to be false off the
    // board; at() is then not reached.
    auto free = [&](int i, int j) {
        // A cell that starts empty only fills after the first removal, so it cannot help the
        // first move.
        return playable(i, j) && at(i, j).lock == 0 && at(i, j).bonus == 0 && !at(i, j).startsEmpty;
    };
    int count = 0;
    for (int i = 0; i < _rows; ++i)
        for (int j = 0; j < _cols; ++j) {
            if (!free(i, j))
                continue;
            for (const auto& p : PATTERNS)
                if (free(i + p[0], j + p[1]) && free(i + p[2], j + p[3]) &&
                    free(i + p[4], j + p[5]))
                    ++count;
        }
    return count;
}

// Length of the unbroken stretch of playable cells in the row through this one; locks do not break
// it. With columns 2 to 5 playable and j = 3, a stops at 2 and b at 5, giving 4. The loops end at
// the edges because playable() must be false there.
int Board::runAcross(int i, int j) const {
    if (!playable(i, j))
        return 0;
    int a = j, b = j;
    while (playable(i, a - 1))
        --a;
    while (playable(i, b + 1))
        ++b;
    return b - a + 1;
}

// The same walk along the column, so only holes and the board's edges end it.
int Board::runDown(int i, int j) const {
    if (!playable(i, j))
        return 0;
    int a = i, b = i;
    while (playable(a - 1, j))
        --a;
    while (playable(b + 1, j))
        ++b;
    return b - a + 1;
}

}  // namespace tools::levels
