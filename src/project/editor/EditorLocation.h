#pragma once
// The level editor's model: the grid being drawn, the engine and board layers it draws on, the
// tool panels it reads when a cell is touched. It exists while the editor screen runs (instance
// null otherwise, so a normal run never sees it); meanwhile the framework's base classes reach
// its engine and layers as they would a level's.
//
// The grid is a value model: each cell holds a content (kind, layers, lock; see CellContent),
// and the board's own cell and tile objects in backMatrix / tileMatrix are drawn from it. Every
// change of a cell replaces both objects; a hole or empty cell holds the editor's empty tile.
//
// Only the accessor part (instance, and EditorBoard's engine and layers) is in every build; the rest is the
// developer tools'.
//
// Sections: 1. instance  2. opening and layout  3. the grid  4. tools and touches
#include <memory>
#include <vector>

#include "project/abstract/Controller.h"
#include "project/location/CellCodes.h"

namespace project::location {
class BackMatrix;
class Engine;
class LevelLayers;
class Tile;
class TileMatrix;
}  // namespace project::location

namespace project::editor {

class BonusPanel;
class ColorCountIndicatorPanel;
class CopyPanel;
class EditorBigPanel;
class EditorTouchManager;
class HexPanel;
class LockPanel;
class OtherPanel;

// What the base classes of every build read of the editor while it runs: its engine and layers.
// Not polymorphic on purpose: a player's build holds no editor, and a read through the editor's
// own class would make every build name that class (the sanitizers' type checks do).
class EditorBoard {
public:
    static EditorBoard* current() { return _current; }

    std::shared_ptr<location::LevelLayers> layers;
    std::shared_ptr<location::Engine> engine;

protected:
    static inline EditorBoard* _current = nullptr;
};

class EditorLocation : public abstract::Controller, public EditorBoard {
public:
    static constexpr int DEFAULT_ROW_COUNT = 5;
    static constexpr int DEFAULT_COL_COUNT = 7;
    static constexpr int MIN_ROW_COUNT = 4;
    static constexpr int MAX_ROW_COUNT = 9;
    static constexpr int MIN_COL_COUNT = 4;
    static constexpr int MAX_COL_COUNT = 12;
    // Design units: a cell's side, and how near a touch must come to a cell's centre.
    static constexpr double CELL_SIZE = 160;
    static constexpr double TOUCH_RADIUS = 80;

    // 1. Instance ------------------------------------------------------------------------------
    static EditorLocation* instance() { return _instance.get(); }
    // For tests of the accessors only.
    static void setInstance(std::shared_ptr<EditorLocation> location) {
        _instance = std::move(location);
        _current = _instance.get();
    }
    static void createInstance();
    // Destroys the instance and clears it; harmless without one.
    static void destroyInstance();

    // The board's own, hiding the base class's lookups of the running level or editor.
    using EditorBoard::engine;
    using EditorBoard::layers;
    std::shared_ptr<EditorBigPanel> editorBigPanel;
    std::shared_ptr<EditorTouchManager> editorTouchManager;
    std::shared_ptr<HexPanel> hexPanel;
    std::shared_ptr<LockPanel> lockPanel;
    std::shared_ptr<BonusPanel> bonusPanel;
    std::shared_ptr<OtherPanel> otherPanel;
    std::vector<std::shared_ptr<ColorCountIndicatorPanel>> colorCountsIndicatorPanel;
    std::shared_ptr<CopyPanel> copyPanel;
    std::shared_ptr<location::BackMatrix> backMatrix;
    std::shared_ptr<location::TileMatrix> tileMatrix;

    // 2. Opening and layout --------------------------------------------------------------------
    // Engine, layers, the grid from one builder (a server level, the editing level or the
    // default grid), layout, touches, then the side panel with its tool and settings panels.
    void create(bool isExistEditLevel);
    // One scale by the column count, centred across and 10 design units below the middle.
    void layout();
    static double scaleForColumns(int columns);

    // 3. The grid ------------------------------------------------------------------------------
    int rowCount() const { return static_cast<int>(_cells.size()); }
    int colCount() const { return _cells.empty() ? 0 : static_cast<int>(_cells.front().size()); }
    // A hole outside the grid.
    location::CellContent cellAt(int i, int j) const;
    // Rows from the top: what the level writer reads.
    std::vector<std::vector<location::CellContent>> cellContents() const { return _cells; }
    // Replaces the cell's objects with new ones for `content` (kind 0 draws a colour).
    void setCell(int i, int j, location::CellContent content);
    // The whole grid anew from contents (rows from the top, as wide as the first): every cell
    // first, then every tile, so that tiles draw above cells. The grid objects are kept when
    // they have that size (the builders' adopted grids), else made anew.
    void buildGrid(const std::vector<std::vector<location::CellContent>>& contents);
    // The grid objects to fill, for the rebuild from an editing level (its tile grid object
    // becomes the editor's); the old objects in them are destroyed by buildGrid.
    void adoptGrids(std::shared_ptr<location::BackMatrix> cells,
                    std::shared_ptr<location::TileMatrix> tiles);
    // A tile of the class its number calls for, on the tile layer, its lock shown; not put into
    // the grid. Kinds without a tile picture of their own (12 to 16) show the editor's.
    std::shared_ptr<location::Tile> createTile(int i, int j, int itemNum, int lockNum);
    // Size changes at the bottom / right; the side panel checks the limits.
    void addRow();
    void removeRow();
    void addCol();
    void removeCol();

    // The level settings panels' values, as a play test and a save take them.
    int levelNumber() const;
    int colorCount() const;
    int timeSeconds() const;
    int score() const;

    // 4. Tools and touches ---------------------------------------------------------------------
    // The active tool applied to cell (i, j).
    void applyTool(int i, int j);
    const std::shared_ptr<location::Tile>& copiedTile() const { return _copiedTile; }
    // 1 to 6.
    static int randomColor();

    void destroy() override;

private:
    void onNewSelectedTile(const orrinFramework::util::EventSender::Sender& sender,
                           const orrinFramework::util::EventSender::Argument& tile);
    void clearCell(int i, int j);
    void copyFrom(int i, int j);

    std::vector<std::vector<location::CellContent>> _cells;
    std::shared_ptr<location::Tile> _copiedTile;
    static inline std::shared_ptr<EditorLocation> _instance;
};

}  // namespace project::editor
