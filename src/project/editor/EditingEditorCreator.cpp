/*
 * Reads the old grids into plain cell contents, swaps the grids into the location and has
 * buildGrid() make new tiles from the contents. Without an editor or a tile grid it builds
 * nothing, and EditorLocation::create() falls back to the default grid.
 */
#include "project/editor/EditingEditorCreator.h"

#include <vector>

#include "project/app/Application.h"
#include "project/data/AppData.h"
#include "project/data/EditingLevelData.h"
#include "project/editor/EditorLocation.h"
#include "project/location/BackMatrix.h"
#include "project/location/BackTile.h"
#include "project/location/Tile.h"
#include "project/location/TileMatrix.h"

namespace project::editor {

EditingEditorCreator::EditingEditorCreator() {
    auto* location = EditorLocation::instance();
    const auto& data = app::Application::instance().data;
    const auto editing = data ? data->editingLevelData : nullptr;
    if (!location || !editing || !editing->tileMatrix)
        return;
    const auto tiles = editing->tileMatrix;
    const auto oldCells = editing->backMatrix;
    const int rows = tiles->rowCount;
    const int columns = tiles->colCount;
    // Everything is copied out first, because buildGrid() destroys the old tiles as it refills the
    // grid.
    std::vector<std::vector<location::CellContent>> grid(
        static_cast<std::size_t>(rows),
        std::vector<location::CellContent>(static_cast<std::size_t>(columns)));
    for (int i = 0; i < rows; ++i)
        for (int j = 0; j < columns; ++j) {
            auto& cell = grid[static_cast<std::size_t>(i)][static_cast<std::size_t>(j)];
            if (const auto back = oldCells ? oldCells->getValue(i, j) : nullptr)
                cell.layers = back->matchNum;
            if (const auto tile = tiles->getValue(i, j); tile && tile->tileNum > 0) {
                cell.kind = tile->tileNum;
                cell.lock = tile->lockNum();
            }
        }
    // The new cell grid has the tile grid's size, so buildGrid() finds matching sizes and keeps
    // both objects instead of replacing them.
    location->adoptGrids(std::make_shared<location::BackMatrix>(rows, columns), tiles);
    location->buildGrid(grid);
}

}  // namespace project::editor
