#pragma once
// A line of moves that clears a level on the board driver: at each board the few swaps whose
// lines cover the most under-layers (a bonus tile's swap counts as a few), depth first. The
// scripted runs of the game program play such lines (their taps found on the driver).
#include <algorithm>
#include <functional>
#include <utility>
#include <vector>

#include "project/location/GameLocation.h"
#include "project/location/driver/BoardDriver.h"

namespace support::game {

using Move = std::pair<project::location::managers::TileCoo, project::location::managers::TileCoo>;

// The swaps that make a line or move a bonus tile, best first (the first in row order on a tie),
// on a board driver or on anything that answers the same queries (a running game's board).
template <class Board>
std::vector<Move> rankedMoves(const Board& driver) {
    using project::location::managers::TileCoo;
    const auto grid = driver.tileGrid();
    const int rows = driver.rowCount(), cols = driver.colCount();
    const auto colour = [](int n) { return n >= 1 && n <= 6; };
    const auto bonus = [](int n) { return n >= 8 && n <= 10; };
    std::vector<std::pair<int, Move>> scored;
    for (int i = 0; i < rows; ++i)
        for (int j = 0; j < cols; ++j)
            for (const auto& [di, dj] : {std::pair{0, 1}, std::pair{1, 0}}) {
                const int i2 = i + di, j2 = j + dj;
                if (i2 >= rows || j2 >= cols)
                    continue;
                const int a = grid[i][j], b = grid[i2][j2];
                if (a <= 0 || b <= 0 || driver.lockAt(i, j) > 0 || driver.lockAt(i2, j2) > 0)
                    continue;
                int score = bonus(a) || bonus(b) ? 4 : 0;
                auto g = grid;
                std::swap(g[i][j], g[i2][j2]);
                for (const auto& [ci, cj] : {std::pair{i, j}, std::pair{i2, j2}}) {
                    const int c = g[ci][cj];
                    if (!colour(c))
                        continue;
                    const auto run = [&](int si, int sj) {
                        std::vector<std::pair<int, int>> cells{{ci, cj}};
                        for (int k = 1;; ++k) {
                            const int r = ci + si * k, q = cj + sj * k;
                            if (r < 0 || q < 0 || r >= rows || q >= cols || g[r][q] != c)
                                break;
                            cells.push_back({r, q});
                        }
                        for (int k = 1;; ++k) {
                            const int r = ci - si * k, q = cj - sj * k;
                            if (r < 0 || q < 0 || r >= rows || q >= cols || g[r][q] != c)
                                break;
                            cells.push_back({r, q});
                        }
                        return cells;
                    };
                    for (const auto& line : {run(0, 1), run(1, 0)})
                        if (line.size() >= 3) {
                            score += 1;
                            for (const auto& [r, q] : line)
                                score += 10 * driver.layersAt(r, q);
                        }
                }
                if (score > 0)
                    scored.push_back({score, Move{TileCoo{i, j}, TileCoo{i2, j2}}});
            }
    std::stable_sort(scored.begin(), scored.end(),
                     [](const auto& x, const auto& y) { return x.first > y.first; });
    std::vector<Move> moves;
    for (const auto& [score, move] : scored)
        moves.push_back(move);
    return moves;
}

// Depth first over the best `width` moves of each board until the level is won; `restart`
// brings the driver back to the board before the line (a failed branch replays the line from
// it). `line` holds the moves found; false when none of at most `depth` moves wins.
inline bool searchLine(project::location::driver::BoardDriver& driver, std::vector<Move>& line,
                       int depth, const std::function<void()>& restart, std::size_t width = 3) {
    if (driver.location().isCompleted)
        return true;
    if (depth == 0)
        return false;
    const auto options = rankedMoves(driver);
    for (std::size_t k = 0; k < options.size() && k < width; ++k) {
        line.push_back(options[k]);
        driver.swapTiles(options[k].first, options[k].second);
        driver.runUntilIdle();
        if (searchLine(driver, line, depth - 1, restart, width))
            return true;
        line.pop_back();
        restart();
        for (const auto& m : line) {
            driver.swapTiles(m.first, m.second);
            driver.runUntilIdle();
        }
    }
    return false;
}

}  // namespace support::game
