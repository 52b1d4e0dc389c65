#pragma once
// Reads the packed level file exactly as the game's level decoder does: root `data`, one
// `level` element per level with `version`, `num`, `treeStarTime` (seconds) and `matrix`.
//
// The grid rule: the `matrix` value is split at line feeds; every line but the last gives the
// text between its first "[" and the first "]," after it, the last line the text between its
// first "[" and first "]"; that text splits at ", " into codes, and a piece that is no number
// becomes 0. The line feeds must survive XML parsing, so attribute whitespace is not normalised.
#include <stdexcept>
#include <string>
#include <vector>

#include "levels/LevelRecord.h"

namespace tools::levels {

class LevelFileError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class LevelFileReader {
public:
    // Throws LevelFileError when the file cannot be read or is not a level file.
    static std::vector<LevelRecord> readFile(const std::string& path);
    static std::vector<LevelRecord> parse(const std::string& text);

    // The grid rule above, on one attribute value. Pieces that are no number are reported
    // into `issues` (and read as 0).
    static Grid parseMatrix(const std::string& value, std::vector<std::string>* issues = nullptr);
};

}  // namespace tools::levels
