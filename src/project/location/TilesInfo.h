#pragma once
// Tile numbers: 1 to 6 are the colours in play, 8 to 10 the bonus tiles.
namespace project::location {

class TilesInfo {
public:
    TilesInfo() = delete;
    static constexpr int TILE_EMPTY = 0;
    static constexpr int TILE_RED_ONE = 1;
    static constexpr int TILE_YEL_TWO = 2;
    static constexpr int TILE_GRE_THR = 3;
    static constexpr int TILE_BLU_FOR = 4;
    static constexpr int TILE_VIO_FIV = 5;
    static constexpr int TILE_ORA_SIX = 6;
    static constexpr int TILE_BOMB = 8;
    static constexpr int TILE_CROSS = 9;
    static constexpr int TILE_COLOR = 10;
    static constexpr int TILE_DROPDOWN1 = 15;
    static constexpr int TILE_DROPDOWN2 = 16;
    // In the test-play builder's working grid: a random colour goes here.
    static constexpr int TILE_TO_CHANGE_COLOR = 100;

    static constexpr int COLOR_COUNT = 6;
    static constexpr bool isColor(int num) { return num >= TILE_RED_ONE && num <= TILE_ORA_SIX; }
    static constexpr bool isBonus(int num) { return num >= TILE_BOMB && num <= TILE_COLOR; }
};

}  // namespace project::location
