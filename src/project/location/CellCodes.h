#pragma once
// The cell codes of a level grid (BackTilesInfo) read as what stands in a cell, and written back.
//
// Three readers take the codes apart differently, each by its own policy:
//   - Editor:    the level editor's grid from a server level; every code above 0 makes a cell, a
//                code it does not know is a tile of that number on a plain cell.
//   - Miniature: the level browser's picture of a level; a code it does not know is a colour tile.
//   - TestPlay:  the test-play builder; only colour tiles, bonuses and rocks get a tile, a code it
//                does not know is a plain cell without one.
// The writer's table turns an editor cell back into a code. A locked colour tile always writes 4
// or 5 (two layers, as the lock tool makes them): its colour number would read back as another
// kind of tile.
#include <string>
#include <vector>

namespace project::location {

class BackTile;
class Tile;

// What one cell holds. `layers` -1 is a hole (no back cell); `kind` -1 is no tile (an empty cell
// or a hole), 0 a colour tile whose colour is still to draw, else the tile number.
struct CellContent {
    int kind = -1;
    int layers = -1;
    int lock = 0;
    bool operator==(const CellContent&) const = default;
};

enum class CellCodePolicy { Editor, Miniature, TestPlay };

class CellCodes {
public:
    CellCodes() = delete;

    // Never throws; codes of 0 and below are holes under every policy.
    static CellContent decode(int code, CellCodePolicy policy);
    // The code the level writer puts down for a cell of the editor's grid; never below 0.
    static int encode(const CellContent& cell);
    // Whether some reader gives the code a meaning: 0 to 16, 32 to 34 and 40.
    static bool isKnown(int code);
    // The picture the editor and the level browser draw for a kind the tile factory draws nothing
    // for (the rocks 12 to 14, the drop-downs 15 and 16); empty for every other kind.
    static std::string ownPictureOf(int kind);
    // A board cell as content: its under-layers (-1 without one), its tile's number (-1 without
    // one) and lock.
    static CellContent contentOf(const BackTile* cell, const Tile* tile);
    // Every cell of a grid, rows from the top.
    static std::vector<std::vector<int>> encodeRows(
        const std::vector<std::vector<CellContent>>& cells);
};

}  // namespace project::location
