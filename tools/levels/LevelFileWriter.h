#pragma once
// Writes the packed level file: the XML declaration, root `data`, one `level` element per
// level with `version`, `num`, `treeStarTime` and `matrix`. Inside `matrix` every row is one
// bracketed line, codes joined by ", ", every row but the last followed by ","; the rows are
// separated by real line feeds, which the game's reader relies on.
#include <ostream>
#include <string>
#include <vector>

#include "levels/LevelRecord.h"

namespace tools::levels {

class LevelFileWriter {
public:
    static std::string matrixText(const Grid& grid);
    static void write(std::ostream& out, const std::vector<LevelRecord>& levels);
    // Writes next to `path` first and renames, so a failed run never leaves half a file.
    static void writeFile(const std::string& path, const std::vector<LevelRecord>& levels);
};

}  // namespace tools::levels
