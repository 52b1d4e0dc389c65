#pragma once
// The level bot's verdict on a level file: per level, each seed's game (won, turns, time used,
// share of the countdown's full time).
//
//   # comment lines
//   verdict levels <fingerprint of the level file, 16 hex digits> seeds <n>
//   level <num> time <three-star s> full <full s> : <won 0|1> <turns> <seconds> <share> : ...
//   end <number of level lines> <FNV-1a of every byte before this line, 16 hex digits>
//
// The reader refuses a damaged file (a line cut or changed, lines missing or added, levels out
// of order, figures that do not agree) with a message naming the line.
#include <cstdint>
#include <string>
#include <vector>

namespace tools::levels {

struct SeedGame {
    bool won = false;
    int moves = 0;
    double seconds = 0;  // time used (until the last under-layer broke when won)
};

struct LevelVerdict {
    int num = 0;
    int treeStarTime = 0;
    double fullSeconds = 0;
    std::vector<SeedGame> games;

    bool wonEvery() const;
    double medianSeconds() const;
    double share(const SeedGame& g) const { return fullSeconds > 0 ? g.seconds / fullSeconds : 0; }
};

struct Verdict {
    std::uint64_t levelFile = 0;  // fingerprint of the level file judged
    int seeds = 0;
    std::vector<LevelVerdict> levels;
};

class VerdictFile {
public:
    static constexpr std::size_t MAX_BYTES = 16u << 20;
    static constexpr int MAX_LEVELS = 10000;
    static constexpr int MAX_SEEDS = 16;

    static std::uint64_t fingerprint(const std::string& bytes);
    static std::string text(const Verdict& verdict);
    static void save(const std::string& path, const Verdict& verdict);
    // Throws std::runtime_error ("verdict line <n>: ...") for a damaged file.
    static Verdict parse(const std::string& text);
    static Verdict load(const std::string& path);
};

}  // namespace tools::levels
