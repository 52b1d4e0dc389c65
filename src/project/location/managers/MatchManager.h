#pragma once
// Finds every line of three or more equal tiles and merges lines that share a cell into match
// groups. The order of the groups, and of the cells inside each group, decides where the rule
// hub puts a bonus tile, so it is part of the rule:
//   - triples are read row by row from the top, each row from the left, testing downward,
//     rightward and leftward from each cell (so each horizontal triple is seen twice);
//   - one merge pass joins entries that share a cell, a's cells followed by b's;
//   - a cell met again later in its group is dropped.
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "project/abstract/Controller.h"
#include "project/location/managers/MatchData.h"

namespace project::location::managers {

class MatchManager : public abstract::Controller {
public:
    // What the matcher reads of one cell: nothing, or the tile's number and whether it is a
    // bonus tile (a bonus tile never starts a triple).
    struct Probe {
        int tileNum = 0;
        bool isBonus = false;
    };
    using Reader = std::function<std::optional<Probe>(int i, int j)>;

    // Reads the level's tile grid through `reader` (cells outside the board read as nothing).
    MatchManager(int rowCount, int colCount, Reader reader);

    // The groups now on the board; empty when none. Changes nothing.
    std::vector<MatchData> searchMatch3();

    // The search itself, on any grid.
    static std::vector<MatchData> findGroups(int rowCount, int colCount, const Reader& reader);

private:
    int _rowCount;
    int _colCount;
    Reader _reader;
};

}  // namespace project::location::managers
