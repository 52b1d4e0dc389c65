#pragma once
// What the level bot decided for each level of the file: which drawing of the generator it kept,
// a fingerprint of that grid and the three-star time its play set.
//
// Judging every level takes minutes on all cores, so the generator keeps its verdicts in
// assets-src/levels/judged.txt and an ordinary build takes a level from there when the drawing it
// names still gives the same grid; only a level whose grid changed is played again. The file is
// written by the generator (`gf_levelgen --judge`, the `levels_judge` target), never by hand:
//
//   # comment
//   level <num> attempt <n> grid <16 hex digits> time <seconds>
#include <cstdint>
#include <map>
#include <string>

#include "levels/LevelRecord.h"

namespace tools::levels {

struct Judged {
    int attempt = 0;             // the generator's drawing, 0 for a hand-made level
    std::uint64_t gridHash = 0;  // gridHash of the grid
    int treeStarTime = 0;
};

class JudgedLevels {
public:
    static constexpr std::size_t MAX_BYTES = 4u << 20;
    static constexpr int MAX_LEVELS = 10000;

    // FNV-1a over the rows and codes of a grid.
    static std::uint64_t gridHash(const Grid& grid);
    // Throws std::runtime_error naming the line of a malformed file.
    static std::map<int, Judged> parse(const std::string& text);
    // An absent file is no verdicts.
    static std::map<int, Judged> load(const std::string& path);
    static std::string text(const std::map<int, Judged>& judged);
    static void save(const std::string& path, const std::map<int, Judged>& judged);
};

}  // namespace tools::levels
