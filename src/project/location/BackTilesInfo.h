#pragma once
// Cell codes: one small whole number per place of a level grid, which the builders turn into a
// cell, its under-layers, a tile and a lock. Codes 8 to 10 are bonus tile numbers placed by the
// level; 12 to 14, 32 to 34 and 40 come only from the developer editor.
namespace project::location {

class BackTilesInfo {
public:
    BackTilesInfo() = delete;
    static constexpr int HOLE_TILE = 0;
    static constexpr int TILE_RND_COLOR = 1;
    static constexpr int CHOCO_ONE = 2;
    static constexpr int CHOCO_TWO = 3;
    static constexpr int LOCK_ONE = 4;
    static constexpr int LOCK_TWO = 5;
    static constexpr int EMPTY_CHOCO_ONE = 6;
    static constexpr int EMPTY_CHOCO_TWO = 7;
    static constexpr int EMPTY_TILE = 40;

    // Under-layers a cell of that code starts with (0 to 2).
    static constexpr int layersOf(int code) {
        switch (code) {
            case CHOCO_ONE:
            case EMPTY_CHOCO_ONE:
                return 1;
            case CHOCO_TWO:
            case LOCK_ONE:
            case LOCK_TWO:
            case EMPTY_CHOCO_TWO:
                return 2;
            default:
                return 0;
        }
    }
    // The lock of the tile a code places (0 to 2).
    static constexpr int lockOf(int code) {
        return code == LOCK_ONE ? 1 : code == LOCK_TWO ? 2 : 0;
    }
    // Whether the code places a tile of a drawn (or preset) colour.
    static constexpr bool takesColor(int code) {
        return code >= TILE_RND_COLOR && code <= LOCK_TWO;
    }
    // Whether the code makes a cell that starts without a tile.
    static constexpr bool startsEmpty(int code) {
        return code == EMPTY_CHOCO_ONE || code == EMPTY_CHOCO_TWO;
    }
};

}  // namespace project::location
