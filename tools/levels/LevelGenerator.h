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
// Time and winnability: each drawing is played by the level bot (LevelBot) on the game's own
// board with several seeds at the bot's human pace. It is kept only when the bot wins it with
// every seed; the three-star time is a share of the bot's median time, so three stars need play
// clearly better than the bot's, and the countdown's full time (2.1 three-star times) must cover
// the bot's slowest seed. Otherwise the next drawing is tried, a little easier after a few
// failures. Verdicts of an earlier run (JudgedLevels) are taken as they stand when they name a
// drawing that still gives the same grid.
#include <cstdint>
#include <map>
#include <utility>
#include <string>
#include <vector>

#include "levels/BoardDesigner.h"
#include "levels/GeneratorSettings.h"
#include "levels/JudgedLevels.h"
#include "levels/LevelBot.h"
#include "levels/LevelRecord.h"

namespace tools::levels {

struct Difficulty {
    double value = 0;       // 0 easy to 1 hardest
    bool breather = false;  // an easier level at the start of an episode
    bool hard = false;      // the harder level that ends an episode
};

struct GeneratorOptions {
    BotSettings bot;
    int seeds = 5;     // bot games per drawing
    int workers = 1;   // processes for levels()
    std::map<int, Judged> judged;  // verdicts of an earlier run
    // Whether levels taken from the verdicts are held to the smoothness rule too (they were when
    // they were judged, unless the verdicts come from before the rule).
    bool smoothVerdicts = false;
    // Whether a verdict's drawing is played again (after the rules changed) instead of taken as
    // it stands; a drawing the bot no longer wins makes way for the next ones.
    bool replayVerdicts = false;
};

// One level as made, with what the bot's games said of it (none when taken from the verdicts).
struct GeneratedLevel {
    LevelRecord record;
    Judged judged;
    std::vector<BotResult> runs;
    bool reused = false;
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
    static constexpr int MAX_ATTEMPTS = 40;
    // The three-star time is this share of the bot's median time.
    static constexpr double STAR_SHARE = 0.8;
    static constexpr int MIN_STAR_TIME = 15;
    static constexpr int MAX_STAR_TIME = 270;
    static constexpr double LONGEST_MEDIAN_BASE = 80;
    static constexpr double LONGEST_MEDIAN_SPAN = 200;
    // Smoothness: a level's three-star time may be at most SMOOTHNESS times the median of the
    // levels within SMOOTH_NEIGHBOURS of it (below the full check's limit, which compares the
    // bot's times with other seeds).
    static constexpr double SMOOTHNESS = 2.0;
    static constexpr int SMOOTH_NEIGHBOURS = 6;
    static constexpr int SMOOTH_ROUNDS = 3;

    explicit LevelGenerator(GeneratorSettings settings, GeneratorOptions options = {})
        : _settings(std::move(settings)), _options(std::move(options)) {}

    static Difficulty difficultyOf(int num, std::uint64_t seed);

    // One level (hand-made or generated). Throws "level <n>: ..." with the reason when no
    // drawing passes.
    // With longest > 0 the earlier verdicts are not used and the bot's median may be at most
    // that many seconds.
    GeneratedLevel generate(int num, double longest = 0) const;
    LevelRecord level(int num) const { return generate(num).record; }
    // Levels 1 to count, in options.workers processes.
    std::vector<GeneratedLevel> levels(int count = LEVEL_COUNT) const;

    struct Verdict {
        int treeStarTime = -1;  // -1: refused
        std::string problem;
        std::vector<BotResult> runs;
    };
    // The bot's verdict on a level's grid: the three-star time its games set (at least
    // minStarTime), or why it is refused. With stretch the time grows until the full time holds
    // the slowest game instead of refusing the level.
    // longest is the bot's longest median game allowed, in seconds.
    Verdict judge(const LevelRecord& level, int minStarTime = MIN_STAR_TIME, bool stretch = false,
                  double longest = MAX_STAR_TIME / STAR_SHARE) const;
    // The longest median game of the bot a level may need where it stands on the map: it grows
    // with the difficulty curve, so that no level is far harder than its neighbours.
    double longestMedian(int num) const;
    // The seed of the bot's game `run` on level num, for the generator's seed (the level
    // sources' `seed`); the full check replays the same games.
    static std::uint64_t botSeed(std::uint64_t settingsSeed, int num, int run);
    std::uint64_t botSeed(int num, int run) const { return botSeed(_settings.seed, num, run); }

    DesignParams paramsFor(int num, int attempt, Rng& rng) const;
    // The generator's drawing `attempt` of level num (empty when the designer gave up).
    LevelRecord drawing(int num, int attempt) const;

    // Levels whose three-star time breaks the smoothness rule, each with the longest median game
    // its neighbours allow (seconds).
    static std::vector<std::pair<int, double>> roughLevels(const std::vector<GeneratedLevel>& levels);

    static std::string encode(const GeneratedLevel& level);
    static GeneratedLevel decode(const std::string& text);

private:
    GeneratorSettings _settings;
    GeneratorOptions _options;
};

}  // namespace tools::levels
