#pragma once
// The level open in the level editor as plain values, for the level writer: the grid as cell
// contents (rows from the top) and the header the settings panels give. The editor fills one
// from its accessors; tests make their own.
#include <cstdint>
#include <vector>

#include "project/location/CellCodes.h"

namespace project::dataBaseManager {

struct EditorLevelSnapshot {
    std::vector<std::vector<location::CellContent>> cells;
    std::int32_t num = 1;
    std::int32_t colorCount = 0;
    // Whole seconds.
    std::int32_t treeStarTime = 0;
    // Written as 0 for the editor's level; a test play's editing level may carry some.
    std::int32_t moves = 0;
    std::int32_t score = 0;
};

}  // namespace project::dataBaseManager
