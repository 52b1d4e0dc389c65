#pragma once
// The rules every level of the packed level file must keep, and the check of a whole file.
//
// Rules (the names appear in every message):
//   file        the text is the level file: XML declaration, root `data`, `level` entries
//   read        every attribute and every grid piece read as a whole number
//   sequence    levels 1 to 4297, in order, one each; version 1 or more
//   shape       a rectangular grid of 3 to 10 rows and 3 to 12 columns
//   codes       cell codes 0 to 10 only
//   spawn       the top row has a cell (new tiles enter there)
//   under-layer at least one cell with an under-layer
//   reachable   every cell with an under-layer can be reached by falling tiles
//   moves       every cell with an under-layer lies in a row or column run of three cells, and
//               the cells allow at least one move pattern of the move search
//   locks       locks on a minority of the cells (a third at most), only over two layers
//   bonus       preset bonus tiles on few cells
//   time        three-star time of 2 to 900 seconds
//   repeat      no level repeats the grid of the level before it
//   tutorial    levels 1 to 8 meet what their tips need
//   winnable    the level bot wins it within its full time (only when asked: it plays the game)
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "levels/Board.h"
#include "levels/LevelRecord.h"

namespace tools::levels {

struct Violation {
    int num = 0;  // level number, 0 for the file as a whole
    std::string rule;
    std::string message;
};

struct ValidatorOptions {
    int levelCount = 4297;
    bool simulate = false;            // run the winnable rule (the level bot plays each level)
    std::uint64_t simSeed = 0x51A7E;  // differs from the generator's, so its luck is not reused
    int workers = 1;                  // processes for the bot's games
};

class LevelValidator {
public:
    static constexpr int LEVEL_COUNT = 4297;
    static constexpr int MIN_STAR_TIME = 2;
    static constexpr int MAX_STAR_TIME = 900;
    static constexpr int MAX_ROWS = 10;
    static constexpr int MAX_COLS = 12;
    // The countdown's full time is this many three-star times.
    static constexpr double FULL_TIME_FACTOR = 2.1;

    static std::vector<Violation> checkBoard(int num, const Board& board);
    static std::vector<Violation> checkLevel(const LevelRecord& level,
                                             const ValidatorOptions& options = {});
    static std::optional<Violation> checkWinnable(const LevelRecord& level, std::uint64_t seed);
    static std::vector<Violation> checkLevels(const std::vector<LevelRecord>& levels,
                                              const ValidatorOptions& options = {});
    // Reads and checks a whole file's text (never throws for bad content).
    static std::vector<Violation> checkFileText(const std::string& text,
                                                const ValidatorOptions& options = {});
    static std::vector<Violation> checkFile(const std::string& path,
                                            const ValidatorOptions& options = {});

    static std::string describe(const Violation& v);
    // Seconds of full countdown time for a three-star time, as the countdown counts it.
    static double fullTimeSeconds(int treeStarTime);
};

}  // namespace tools::levels
