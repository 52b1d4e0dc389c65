#pragma once
// Makes the 4297 levels of the packed level file, deterministically from a seed.
//
// Levels 1 to 8 are hand-made (assets-src/levels); every later level is drawn from its own
// random stream, so changing one level's rules never shifts another level.
//
// Difficulty: a curve that rises quickly over the first few hundred levels and slowly after,
// with a saw tooth on top (each episode of 12 levels opens with two easier levels and ends with
// a harder one) and some noise. It drives the board size, the share of cells with under-layers
// and with two of them, locks (from level 14, two-level locks from level 25), cells that start
// without a tile (from level 19), and how tight the time is. Outlines and layer patterns cycle
// through all kinds in a shuffled order so that neighbouring levels look different.
//
// Time: each level is played by the stand-in player of MatchSimulator three times, with
// different colours. The three-star time is the middle run's animation time plus a thinking
// time per turn (3 s on the first levels, falling to 1.7 s on the hardest; more on an episode's
// easy levels, less on its hard one), plus a few seconds; a level that needs more than 4.5
// minutes is drawn again. The countdown gives 2.1 times the three-star time, so a player needing
// about twice the stand-in's turns still wins. Every level must also pass the validator, whose
// own stand-in (with other colours) must win at a slow player's pace within the full time; a
// level that fails is drawn again, a little easier after a few failures.
#include <cstdint>
#include <vector>

#include "levels/BoardDesigner.h"
#include "levels/GeneratorSettings.h"
#include "levels/LevelRecord.h"

namespace tools::levels {

struct Difficulty {
    double value = 0;       // 0 easy to 1 hardest
    bool breather = false;  // an easier level at the start of an episode
    bool hard = false;      // the harder level that ends an episode
};

class LevelGenerator {
public:
    static constexpr int LEVEL_COUNT = 4297;
    static constexpr int EPISODE = 12;
    static constexpr int FIRST_DOUBLE_LAYER_LEVEL = 10;
    static constexpr int FIRST_LOCK_LEVEL = 14;
    static constexpr int FIRST_EMPTY_START_LEVEL = 19;
    static constexpr int FIRST_LOCK_TWO_LEVEL = 25;
    static constexpr int EARLY_SHAPES_UNTIL = 40;

    explicit LevelGenerator(GeneratorSettings settings) : _settings(std::move(settings)) {}

    static Difficulty difficultyOf(int num, std::uint64_t seed);
    // Seconds per turn the three-star pace allows for thinking.
    static double thinkSeconds(const Difficulty& d);

    // One level (hand-made or generated). Throws when no valid level could be made.
    LevelRecord level(int num) const;
    // Levels 1 to count, on all cores.
    std::vector<LevelRecord> levels(int count = LEVEL_COUNT) const;

    DesignParams paramsFor(int num, int attempt, Rng& rng) const;

private:
    LevelRecord handMade(int num) const;
    int starTime(const Board& board, int num, const Difficulty& d, std::uint64_t seed) const;

    GeneratorSettings _settings;
};

}  // namespace tools::levels
