#pragma once
// What the scripted tips of levels 1 to 8 need from those levels' grids.
//
// Levels 1 to 4 are coloured from fixed tables, and each tip opens a window on the cells of
// the move it teaches; the grid must have cells exactly where the tables have colours, and the
// taught swap must make the taught group (a line of three, of four for a bomb, a group of five
// for a cross bomb, of six for a colour bomb). Level 5 teaches the swap of two bonus tiles the
// level places in row 3, columns 5 and 6, on a 7 x 12 board with three corner places cut at
// each corner. Level 8's last tip points at row 4, columns 0 to 8.
#include <string>
#include <vector>

#include "levels/LevelRecord.h"

namespace tools::levels {

class TutorialLevels {
public:
    static constexpr int LAST_TUTORIAL_LEVEL = 8;

    // The fixed colour table of level 1 to 4 (rows x columns, 0 = no tile); empty otherwise.
    static const Grid& presetColours(int level);
    // Every broken requirement of the level's tips, one message each; empty when all hold.
    static std::vector<std::string> check(const LevelRecord& level);
};

}  // namespace tools::levels
