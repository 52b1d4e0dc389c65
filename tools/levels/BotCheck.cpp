/*
 * Plays chosen levels with the bot, several seeds each, and turns the results into a verdict and a
 * list of complaints. run spreads the games over workers as numbered jobs and uses the same
 * numbering to put the texts that come back under their level and seed. sample offers a choice of
 * level numbers for run, and problems reads a finished verdict without playing anything.
 */
#include "levels/BotCheck.h"

#include <algorithm>
#include <cstdio>
#include <sstream>
#include <stdexcept>

#include "levels/ForkPool.h"
#include "levels/Rng.h"
#include "levels/TutorialLevels.h"

namespace tools::levels {

Verdict BotCheck::run(const std::vector<LevelRecord>& levels, const std::vector<int>& nums,
                      std::uint64_t levelFileFingerprint, const BotCheckOptions& options) {
    std::vector<int> chosen = nums;
    if (chosen.empty())
        for (const LevelRecord& r : levels) chosen.push_back(r.num);
    // Level n must stand at index n - 1, because the jobs below look levels up by that index. An
    // unknown number stops the check before any game is played.
    for (const int n : chosen)
        if (n < 1 || n > static_cast<int>(levels.size()) || levels[static_cast<std::size_t>(n - 1)].num != n)
            throw std::runtime_error("level " + std::to_string(n) + " is not in the level file");
    const int seeds = std::max(1, options.seeds);
    // One job per game, so that a long level does not hold one worker for all its seeds.
    const int jobs = static_cast<int>(chosen.size()) * seeds;
    const auto texts = ForkPool::map(jobs, options.workers, [&](int job) {
        // Jobs count through the seeds of one level before the next: with 5 seeds, job 13 is run 3
        // of chosen[2].
        const LevelRecord& r = levels[static_cast<std::size_t>(chosen[static_cast<std::size_t>(job / seeds)] - 1)];
        const int run = job % seeds;
        const LevelBot bot(options.bot);
        const std::uint64_t seed = options.seedOf
                                       ? options.seedOf(r.num, run)
                                       : Rng::mix(0xC4EC4ULL, static_cast<std::uint64_t>(r.num) * 16 + run);
        const BotResult b = bot.play(r, seed, LevelBot::fullTimeFrames(r.treeStarTime));
        return std::to_string(b.won ? 1 : 0) + " " + std::to_string(b.moves) + " " + std::to_string(b.frames);
    });
    Verdict v;
    v.levelFile = levelFileFingerprint;
    v.seeds = seeds;
    for (std::size_t k = 0; k < chosen.size(); ++k) {
        const LevelRecord& r = levels[static_cast<std::size_t>(chosen[k] - 1)];
        LevelVerdict l;
        l.num = r.num;
        l.treeStarTime = r.treeStarTime;
        l.fullSeconds = LevelBot::fullTimeFrames(r.treeStarTime) / 60.0;
        for (int run = 0; run < seeds; ++run) {
            // The same numbering as in the jobs, and the fields in the order the job wrote them:
            // won, moves, frames.
            std::istringstream in(texts[k * static_cast<std::size_t>(seeds) + static_cast<std::size_t>(run)]);
            int won = 0, frames = 0;
            SeedGame g;
            in >> won >> g.moves >> frames;
            g.won = won != 0;
            // Hundredths, as the verdict file keeps them.
            g.seconds = static_cast<int>(frames * 100.0 / 60.0 + 0.5) / 100.0;
            l.games.push_back(g);
        }
        v.levels.push_back(std::move(l));
    }
    // The caller's numbers may come in any order; DifficultyPlot takes the last level as the
    // highest.
    std::sort(v.levels.begin(), v.levels.end(),
              [](const LevelVerdict& a, const LevelVerdict& b) { return a.num < b.num; });
    return v;
}

std::vector<int> BotCheck::sample(int levelCount, int spread) {
    std::vector<int> out;
    for (int n = 1; n <= std::min(100, levelCount); ++n) out.push_back(n);
    if (levelCount <= 100 || spread <= 0) return out;
    // With 600 levels and a spread of 50 the step is 10, giving 110, 120 and so on up to 600.
    const double step = static_cast<double>(levelCount - 100) / spread;
    for (int k = 1; k <= spread; ++k) {
        const int n = 100 + static_cast<int>(k * step);
        // A step below 1 yields the same number several times; only the first is kept.
        if (n > out.back() && n <= levelCount) out.push_back(n);
    }
    return out;
}

std::vector<std::string> BotCheck::problems(const Verdict& v) {
    std::vector<std::string> out;
    for (const LevelVerdict& l : v.levels) {
        for (std::size_t s = 0; s < l.games.size(); ++s) {
            const SeedGame& g = l.games[s];
            if (g.won) continue;
            char b[200];
            std::snprintf(b, sizeof b, "level %d: not won with seed %zu (%d turns, %.1f s of %.1f s)", l.num,
                          s + 1, g.moves, g.seconds, l.fullSeconds);
            out.push_back(b);
        }
    }
    // Smoothness: compare each level with the judged levels within NEIGHBOURS of it.
    for (std::size_t k = 0; k < v.levels.size(); ++k) {
        const LevelVerdict& l = v.levels[k];
        // A level with a lost game has been reported above, so it is not judged for smoothness as
        // well. It still counts among the neighbours of others.
        if (l.num <= TutorialLevels::LAST_TUTORIAL_LEVEL || !l.wonEvery()) continue;
        std::vector<double> around;
        for (const LevelVerdict& m : v.levels)
            if (m.num != l.num && std::abs(m.num - l.num) <= NEIGHBOURS &&
                m.num > TutorialLevels::LAST_TUTORIAL_LEVEL)
                around.push_back(m.medianSeconds());
        // Fewer than four neighbours say too little, so widely spaced samples are not judged here.
        if (around.size() < 4) continue;
        std::sort(around.begin(), around.end());
        // With an even number this is the upper of the two middle values. If it is 20 s, the level
        // is reported above 50 s.
        const double typical = around[around.size() / 2];
        if (l.medianSeconds() > ROUGHNESS * typical) {
            char b[200];
            std::snprintf(b, sizeof b, "level %d: the bot needs %.0f s, more than %.1f times the %.0f s of the levels around it",
                          l.num, l.medianSeconds(), ROUGHNESS, typical);
            out.push_back(b);
        }
    }
    return out;
}

}  // namespace tools::levels
