#pragma once
// The level bot's check of a level file: every chosen level is played with several seeds within
// its countdown's full time, on all cores, and the games are gathered into a Verdict. With the
// generator's seeds it replays the games that judged the file, so a level no longer won means
// the rules or the file changed since; with other seeds it measures the bot's luck.
//
// Also the smoothness rule of the difficulty curve: no level may need far more of the bot's time
// than the levels around it.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "levels/LevelBot.h"
#include "levels/LevelRecord.h"
#include "levels/VerdictFile.h"

namespace tools::levels {

struct BotCheckOptions {
    BotSettings bot;
    int seeds = 5;
    int workers = 1;
    // The seed of game `run` on level num. The full check replays the generator's games
    // (LevelGenerator::botSeed); unset, seeds of the check's own, other luck than the generator's.
    std::function<std::uint64_t(int num, int run)> seedOf;
};

class BotCheck {
public:
    // Levels this far around a level are its neighbours.
    static constexpr int NEIGHBOURS = 6;
    // A level's median bot time may be at most this many times its neighbours' median.
    static constexpr double ROUGHNESS = 2.5;

    // Plays the levels numbered in `nums` (all when empty) of `levels` (levels 1 to n in order).
    static Verdict run(const std::vector<LevelRecord>& levels, const std::vector<int>& nums,
                       std::uint64_t levelFileFingerprint, const BotCheckOptions& options);
    // The first 100 levels and `spread` more spread evenly across the rest of the map.
    static std::vector<int> sample(int levelCount, int spread);
    // Messages for every level not won with each seed ("level <n>: ..."), and for every level
    // that breaks the smoothness rule (levels judged next to each other only).
    static std::vector<std::string> problems(const Verdict& verdict);
};

}  // namespace tools::levels
