/*
 * Prepares the whole grid as plain cell contents and passes it to the location's buildGrid(),
 * which makes the tiles. An empty grid serves as the sign that no server level could be read, and
 * the default grid then takes its place.
 */
#include "project/editor/EditorCreator.h"

#include <vector>

#include "project/app/Application.h"
#include "project/data/AppData.h"
#include "project/data/LevelData.h"
#include "project/editor/EditorLocation.h"
#include "project/location/CellCodes.h"
#include "project/location/LevelCreator.h"

namespace project::editor {

namespace {
using location::CellCodePolicy;
using location::CellCodes;
using location::CellContent;
using Grid = std::vector<std::vector<CellContent>>;

// Kind 0 stands for a colour still to be drawn: buildGrid() replaces it with a random one, cell by
// cell.
Grid defaultGrid() {
    return Grid(EditorLocation::DEFAULT_ROW_COUNT,
                std::vector<CellContent>(EditorLocation::DEFAULT_COL_COUNT, CellContent{0, 0, 0}));
}

Grid serverGrid() {
    const auto& data = app::Application::instance().data;
    const auto record = data ? data->getCurrentLevelDataByServerID() : nullptr;
    if (!record || record->tileMatrix.empty() || record->tileMatrix.front().empty())
        return {};
    // The first row sets the width for all: with a first row of 5, a row of 3 gets two holes and a
    // row of 7 loses its last two codes.
    const std::size_t columns = record->tileMatrix.front().size();
    Grid grid;
    for (const auto& row : record->tileMatrix) {
        auto& cells = grid.emplace_back();
        for (std::size_t j = 0; j < columns; ++j) {
            // A shorter row is padded with holes.
            const int code = j < row.size() ? location::LevelCreator::codeOf(row[j]) : 0;
            cells.push_back(CellCodes::decode(code, CellCodePolicy::Editor));
        }
    }
    return grid;
}
}  // namespace

EditorCreator::EditorCreator(bool isExistEditLevel) {
    auto* location = EditorLocation::instance();
    if (!location)
        return;
    auto grid = isExistEditLevel ? serverGrid() : Grid{};
    if (grid.empty())
        grid = defaultGrid();
    location->buildGrid(grid);
}

}  // namespace project::editor
