#pragma once
// What the level builder and the test-play builder share: the board frame (one batched mesh),
// the touch manager, the tile changer, and the working state of a build.
//
// Sections: 1. frame pieces as data  2. build steps  3. working state
#include <memory>
#include <string>
#include <vector>

#include "platform/display/MeshBatch.h"

namespace platform::display {
class TextureAtlas;
}
namespace project::app {
class Application;
}

namespace project::location {

class GameLocation;
class Engine;
class LevelLayers;
class BackMatrix;
class Tile;

class BaseLevelCreator {
public:
    // 1. Frame pieces --------------------------------------------------------------------------
    // One picture of the frame: its top-left corner in tile-layer units (fractions cut), its
    // length (the height of a straight "frame1"; 0 for the corners) and its turn in degrees
    // about that corner (clockwise, y down).
    struct FramePiece {
        std::string picture;
        int x = 0;
        int y = 0;
        int length = 0;
        double angle = 0;
        bool operator==(const FramePiece&) const = default;
    };
    // Edges and outer corners round every cell, then inner corners in every hole of the grid.
    static std::vector<FramePiece> framePieces(const BackMatrix& cells, int blockSize,
                                               int frameOffset);
    // Puts the pieces into the batch from the atlas; a piece the batch cannot take is left out.
    // Gives the number of pieces taken.
    static int drawFrame(platform::display::MeshBatch& batch,
                         const std::shared_ptr<platform::display::TextureAtlas>& atlas,
                         const std::vector<FramePiece>& pieces);

    virtual ~BaseLevelCreator() = default;

protected:
    BaseLevelCreator() = default;

    GameLocation* loc() const;
    std::shared_ptr<Engine> engine() const;
    std::shared_ptr<LevelLayers> layers() const;
    app::Application& app() const;
    int blockSize() const;
    double blockScale() const;
    std::shared_ptr<platform::display::TextureAtlas> commonAtlas() const;

    // 2. Build steps ---------------------------------------------------------------------------
    void createFrames();
    // The in-level menu with its init, and the hub's questions to the countdown; nothing
    // without a board.
    void createGameMenu(bool hasBoard);
    // The board's touch input, stored in the location and added to the engine.
    void createTouchManager();
    // Selection and swap, listening to the touch manager; needs it.
    void createTileChanger();
    // Armed boosters (hammer, the three bombs) take the tapped cell; needs the touch manager and
    // the in-level menu.
    void connectBoosters();
    // A tile of that number made by the rules hub, added to the engine.
    std::shared_ptr<Tile> createTile(int i, int j, int num);

    // 3. Working state -------------------------------------------------------------------------
    // One value per place: 0 none, else the tile number to build.
    std::vector<std::vector<int>> _tileValues;
    int _layeredCellCount = 0;
    int _lockedTileCount = 0;
};

}  // namespace project::location
