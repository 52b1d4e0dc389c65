#pragma once
// One authored level as the packed level file carries it, and the cell codes of its grid.
#include <string>
#include <vector>

namespace tools::levels {

// Cell codes of a level grid.
namespace codes {
inline constexpr int HOLE = 0;
inline constexpr int PLAIN = 1;            // cell without under-layer, random colour
inline constexpr int LAYER_ONE = 2;        // one under-layer
inline constexpr int LAYER_TWO = 3;        // two under-layers
inline constexpr int LOCK_ONE = 4;         // two under-layers, tile with lock 1
inline constexpr int LOCK_TWO = 5;         // two under-layers, tile with lock 2
inline constexpr int EMPTY_LAYER_ONE = 6;  // one under-layer, no tile at the start
inline constexpr int EMPTY_LAYER_TWO = 7;  // two under-layers, no tile at the start
inline constexpr int BOMB = 8;             // preset bomb, no under-layer
inline constexpr int CROSS = 9;            // preset cross bomb, no under-layer
inline constexpr int COLOR_BOMB = 10;      // preset colour bomb, no under-layer
inline constexpr int MAX_CODE = 10;
}  // namespace codes

using Grid = std::vector<std::vector<int>>;

struct LevelRecord {
    int num = 0;
    int version = 1;
    int treeStarTime = 0;  // seconds (the game keeps 60 x this as ticks)
    Grid matrix;           // rows from the top, codes from the left
    // What the reader had to bend to read the entry (a piece that is no number became 0, a
    // missing attribute...). The game's reader is just as lenient; the validator reports these.
    std::vector<std::string> readIssues;
};

}  // namespace tools::levels
