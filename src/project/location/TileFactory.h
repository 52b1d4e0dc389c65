#pragma once
// The tables keyed by tile number: the class a number builds, its picture in the common atlas
// and the white flash of its removal. A number the tables lack gives no name, never an error.
#include <memory>
#include <string>

namespace project::location {

class Tile;

class TileFactory {
public:
    TileFactory() = delete;

    enum class TileClass { Tile, Bomb1Tile, Bomb2Tile, Bomb3Tile, EditorNullTile };

    static TileClass getTileClassByNum(int num);
    static std::string getTileStrByNum(int num);
    static std::string getWhiteDisappearingByNum(int num);

    // A built tile of the class its number calls for (constructed, then build()); not added to
    // the engine nor to a grid.
    static std::shared_ptr<Tile> createTile(int i, int j, int num, bool adding = true);
};

}  // namespace project::location
