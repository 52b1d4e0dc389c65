/*
 * Draws levels from a seed and keeps those that pass the rules and that the bot wins in a fitting
 * time. levels runs generate for each number in worker processes and gets the results back as text
 * through encode and decode. generate tries drawings in order, checks the rules first and then
 * lets judge play the games and derive the star time. Levels that stand out from their neighbours
 * are then generated again under a tighter limit. Random choices are seeded from the settings seed
 * and the level number, so workers need no shared state.
 */
#include "levels/LevelGenerator.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdlib>
#include <numeric>
#include <stdexcept>
#include <optional>
#include <sstream>

#include "levels/LevelValidator.h"
#include "levels/ForkPool.h"
#include "levels/TutorialLevels.h"

namespace tools::levels {

namespace {

// A shuffled order of 0..n-1 that is fixed for one block of levels.
int cycled(std::uint64_t seed, std::uint64_t salt, int num, int n) {
    // Within a block each value comes exactly once: with n = 10, levels 20 to 29 share block 2,
    // and level 23 takes entry 3 of its order. Two levels next to each other can still match where
    // one block ends and the next begins. The salt gives shapes and patterns separate orders.
    const int block = num / n;
    Rng rng(Rng::mix(seed ^ salt, static_cast<std::uint64_t>(block)));
    std::vector<int> order(static_cast<std::size_t>(n));
    std::iota(order.begin(), order.end(), 0);
    for (int k = n - 1; k > 0; --k)
        std::swap(order[static_cast<std::size_t>(k)],
                  order[static_cast<std::size_t>(rng.between(0, k))]);
    return order[static_cast<std::size_t>(num % n)];
}

}  // namespace

// Depends on num and seed alone, so every attempt at a level and longestMedian see the same
// difficulty.
Difficulty LevelGenerator::difficultyOf(int num, std::uint64_t seed) {
    Difficulty d;
    if (num <= TutorialLevels::LAST_TUTORIAL_LEVEL)
        return d;
    const double n = num - TutorialLevels::LAST_TUTORIAL_LEVEL;
    // The root makes the curve steep at first and flat later: a quarter of the way gives 0.45, the
    // last level 0.9. n is a double, so the division keeps its fraction.
    const double base = 0.9 * std::sqrt(n / (LEVEL_COUNT - TutorialLevels::LAST_TUTORIAL_LEVEL));
    const int pos = (num - TutorialLevels::LAST_TUTORIAL_LEVEL - 1) % EPISODE;
    d.breather = pos < 2;
    d.hard = pos == EPISODE - 1;
    // The first two levels of an episode drop by 0.1 and the last rises by 0.12. Those between
    // climb by 0.01 each, so pos 2 adds nothing and pos 5 adds 0.03.
    const double wave = d.breather ? -0.1 : (d.hard ? 0.12 : 0.01 * (pos - 2));
    Rng rng(Rng::mix(seed ^ 0xD1FFULL, static_cast<std::uint64_t>(num)));
    const double noise = (rng.uniform() - 0.5) * 0.08;
    d.value = std::clamp(base + wave + noise, 0.0, 1.0);
    return d;
}

// Every draw advances the one random stream, which drawing then hands on to the designer. Adding,
// removing or reordering a draw therefore changes the values after it and the finished board, and
// earlier verdicts no longer match by grid hash.
DesignParams LevelGenerator::paramsFor(int num, int attempt, Rng& rng) const {
    // Attempts 0 to 3 use the full difficulty; attempt 4 uses 0.8 of it and attempt 5 uses 0.64.
    const Difficulty d = difficultyOf(num, _settings.seed);
    // Each failed attempt eases the level a little.
    const double dv = d.value * (attempt >= 4 ? std::pow(0.8, attempt - 3) : 1.0);
    DesignParams p;
    const bool early = num < 30;
    // Six colours leave few moves on a small board, so boards start at 6 x 7; larger ones
    // hold more to clear.
    p.rows = static_cast<int>(std::lround(6 + dv * 3 + (rng.uniform() * 1.6 - 0.6)));
    p.cols = static_cast<int>(std::lround(7 + dv * 4 + (rng.uniform() * 2.0 - 0.8)));
    // At dv 0.5 the rows fall between 6.9 and 8.5 before rounding and the columns between 8.2 and
    // 10.2. The clamp matters at the ends of the curve and holds early levels to 8 by 9.
    p.rows = std::clamp(p.rows, 6, early ? 8 : 9);
    p.cols = std::clamp(p.cols, 7, early ? 9 : 11);
    // Adding the attempt moves a refused level on to the next shape instead of trying the same
    // outline again.
    p.shape = (cycled(_settings.seed, 0x5A4EULL, num, BoardDesigner::SHAPE_COUNT) + attempt) %
              BoardDesigner::SHAPE_COUNT;
    if (num < EARLY_SHAPES_UNTIL) {
        // The first levels keep to open outlines, which leave the most moves.
        static constexpr int OPEN[] = {0, 1, 2, 3, 8, 10};
        // Level 8 at attempt 1 gives 9 % 6 = 3 and so shape 3; at attempt 3 it gives 5 and so
        // shape 10. The 6 must equal the length of OPEN.
        p.shape = OPEN[(num + attempt) % 6];
    }
    p.symmetric = rng.chance(0.85);
    p.layerShare =
        std::clamp(0.25 + 0.42 * dv + (rng.uniform() - 0.5) * 0.2 + (d.hard ? 0.1 : 0.0), 0.2, 1.0);
    // Unlike the shape, the pattern stays the same for all attempts at a level.
    p.layerPattern = cycled(_settings.seed, 0x9A77ULL, num, BoardDesigner::PATTERN_COUNT);
    if (num >= FIRST_DOUBLE_LAYER_LEVEL) {
        p.doubleShare = num < FIRST_LOCK_LEVEL
                            ? 0.2
                            : std::clamp(0.05 + 0.6 * dv + (rng.uniform() - 0.5) * 0.2, 0.0, 0.75);
    }
    // The first lock level gets locks without a draw, so they are sure to appear there. Later
    // levels get them with a chance that grows from 0.35 to 0.8 with dv.
    if (num >= FIRST_LOCK_LEVEL && (num == FIRST_LOCK_LEVEL || rng.chance(0.35 + 0.45 * dv))) {
        // The first six levels from FIRST_LOCK_LEVEL on hold a fixed 0.05. After them the share
        // grows with dv, up to about 0.25.
        p.lockShare = num < FIRST_LOCK_LEVEL + 6 ? 0.05 : 0.04 + 0.17 * dv + 0.04 * rng.uniform();
        if (num >= FIRST_LOCK_TWO_LEVEL)
            p.lockTwoShare = 0.2 + 0.5 * dv;
    }
    // As with locks, the first level of this kind is certain and the later ones depend on chance.
    if (num >= FIRST_EMPTY_START_LEVEL &&
        (num == FIRST_EMPTY_START_LEVEL || rng.chance(0.25 + 0.2 * dv))) {
        p.emptyShare = 0.1 + 0.2 * rng.uniform();
    }
    if (rng.chance(d.breather ? 0.3 : 0.12))
        p.bonusTiles = rng.between(1, 3);
    return p;
}

// Each level owns 16 consecutive inputs: level 7 run 2 mixes 114 and level 8 run 0 mixes 128. Runs
// from 16 on would repeat the seeds of the next level.
std::uint64_t LevelGenerator::botSeed(std::uint64_t settingsSeed, int num, int run) {
    return Rng::mix(settingsSeed ^ 0xB07B07ULL, static_cast<std::uint64_t>(num) * 16 + run);
}

// Uses the level's full difficulty, not the eased one, so a later attempt gets an easier board
// under the same time limit.
double LevelGenerator::longestMedian(int num) const {
    return LONGEST_MEDIAN_BASE + LONGEST_MEDIAN_SPAN * difficultyOf(num, _settings.seed).value;
}

// Plays the level once per seed and derives the star time from the median game. Each refusal sets
// problem and returns before treeStarTime is assigned; generate takes a negative time as refused.
LevelGenerator::Verdict LevelGenerator::judge(const LevelRecord& level, int minStarTime,
                                              bool stretch, double longest) const {
    Verdict v;
    const LevelBot bot(_options.bot);
    // A game longer than the countdown of the longest median allowed decides nothing more.
    const int cap = std::min(_options.bot.maxFrames,
                             LevelBot::fullTimeFrames(std::min(
                                 MAX_STAR_TIME, static_cast<int>(std::floor(STAR_SHARE * longest)))));
    // At least one game is played, so the median below always has an element to read.
    const int seeds = std::max(1, _options.seeds);
    for (int run = 0; run < seeds; ++run) {
        BotResult r = bot.play(level, botSeed(level.num, run), cap);
        v.runs.push_back(r);
        // A single loss refuses the level, and the remaining seeds are not played.
        if (!r.won) {
            v.problem = "the bot did not win it with seed " + std::to_string(run + 1) + ": " + r.reason;
            return v;
        }
    }
    std::vector<int> frames;
    for (const BotResult& r : v.runs) frames.push_back(r.frames);
    std::sort(frames.begin(), frames.end());
    // For an even number of games this takes the upper of the two middle ones: the third of four.
    const double median = frames[frames.size() / 2] / 60.0;
    if (median > longest) {
        v.problem = "the bot's median game takes " + std::to_string(static_cast<int>(median)) +
                    " s, more than the " + std::to_string(static_cast<int>(longest)) +
                    " s this place on the map allows";
        return v;
    }
    int t = std::max(minStarTime, static_cast<int>(std::floor(STAR_SHARE * median)));
    // A hand-made level cannot be drawn again: its time grows until the slowest game fits.
    if (stretch)
        while (LevelBot::fullTimeFrames(t) < frames.back()) ++t;
    // Stretching can carry t past the maximum, so this check comes after it and refuses hand-made
    // levels too.
    if (t > MAX_STAR_TIME) {
        v.problem = "the bot's median game takes " + std::to_string(static_cast<int>(median)) +
                    " s, more than " + std::to_string(MAX_STAR_TIME) + " s allow";
        return v;
    }
    const int full = LevelBot::fullTimeFrames(t);
    // Walks the runs in the order played, not the sorted frames, so the message can name the seed.
    // After stretching no run can fail here, because the full time already covers the slowest.
    for (std::size_t run = 0; run < v.runs.size(); ++run) {
        if (v.runs[run].frames > full) {
            v.problem = "with seed " + std::to_string(run + 1) + " the bot needs " +
                        std::to_string(v.runs[run].frames / 60) + " s, more than the full time of " +
                        std::to_string(full / 60) + " s";
            return v;
        }
    }
    v.treeStarTime = t;
    return v;
}

// The same settings, number and attempt give the same board, which lets generate redraw the board
// of an earlier verdict and compare hashes. The factor 64 keeps the seeds of different levels
// apart while attempt stays below 64. An empty matrix means that no board could be drawn.
LevelRecord LevelGenerator::drawing(int num, int attempt) const {
    Rng rng(Rng::mix(_settings.seed, static_cast<std::uint64_t>(num) * 64 + attempt));
    const DesignParams params = paramsFor(num, attempt, rng);
    BoardDesigner designer(params, rng);
    const Board board = designer.design();
    LevelRecord r;
    r.num = num;
    r.version = 1;
    if (board.rows() > 0) r.matrix = board.toCodes();
    return r;
}

// With longest at 0 or below, earlier verdicts may be used. A positive longest asks for a new
// choice under that median limit, so verdicts are ignored and the attempts start again at 0.
// Throws when no attempt passes.
GeneratedLevel LevelGenerator::generate(int num, double longest) const {
    const bool handMade = _settings.handMade.count(num) > 0;
    if (!handMade && num <= TutorialLevels::LAST_TUTORIAL_LEVEL) {
        throw std::runtime_error("level " + std::to_string(num) +
                                 ": tutorial levels must be hand-made in the level sources");
    }
    // A verdict counts only for the same attempt and the same grid, so one made under other
    // settings or from an edited source level is not applied to a changed board.
    auto earlier = [&](const LevelRecord& r, int attempt) -> std::optional<Judged> {
        const auto it = _options.judged.find(num);
        if (it == _options.judged.end() || it->second.attempt != attempt) return std::nullopt;
        if (it->second.gridHash != JudgedLevels::gridHash(r.matrix)) return std::nullopt;
        return it->second;
    };
    std::string lastProblem = "no board could be drawn";
    const int attempts = handMade ? 1 : MAX_ATTEMPTS;
    // A verdict whose drawing still gives its grid stands for the games of that drawing and of
    // the drawings before it (which that run refused); otherwise the drawings are tried in order,
    // so the same settings always give the same file.
    int first = 0;
    const bool useVerdicts = longest <= 0;
    if (const auto it = _options.judged.find(num); useVerdicts && it != _options.judged.end()) {
        const int a = it->second.attempt;
        // A hand-made level has attempt 0 only, so a verdict from a later drawing of that number
        // is out of range and ignored.
        if (a >= 0 && a < attempts) {
            const LevelRecord r = handMade ? _settings.handMade.at(num) : drawing(num, a);
            if (!r.matrix.empty() && JudgedLevels::gridHash(r.matrix) == it->second.gridHash) first = a;
        }
    }
    for (int attempt = first; attempt < attempts; ++attempt) {
        GeneratedLevel out;
        LevelRecord r;
        int minTime = MIN_STAR_TIME;
        if (handMade) {
            r = _settings.handMade.at(num);
            r.num = num;
            r.version = 1;
            // The sources' time is the least a tutorial level gives.
            minTime = std::max(1, r.treeStarTime);
        } else {
            r = drawing(num, attempt);
            if (r.matrix.empty()) continue;
        }
        out.judged.attempt = attempt;
        out.judged.gridHash = JudgedLevels::gridHash(r.matrix);
        // The rule check runs before any game has given a time, so the record gets one of at least
        // 2 here; the verdict or judge sets the final one below.
        r.treeStarTime = std::max(minTime, 2);
        // The rules that need no game first: they are quick and name the problem plainly.
        ValidatorOptions rulesOnly;
        rulesOnly.simulate = false;
        auto problems = LevelValidator::checkLevel(r, rulesOnly);
        if (!problems.empty()) {
            lastProblem = LevelValidator::describe(problems.front());
            if (handMade) break;
            continue;
        }
        // With replayVerdicts the games are played again, but the loop still starts at the attempt
        // the verdict named.
        if (const auto j = useVerdicts && !_options.replayVerdicts ? earlier(r, attempt) : std::nullopt) {
            r.treeStarTime = j->treeStarTime;
            out.judged = *j;
            out.reused = true;
        } else {
            // A hand-made level is held only to the median whose star time equals MAX_STAR_TIME. A
            // drawn one keeps to its place on the map, and a redraw to the stricter of that and
            // longest.
            const double allowed = handMade ? MAX_STAR_TIME / STAR_SHARE
                                   : longest > 0 ? std::min(longest, longestMedian(num))
                                                 : longestMedian(num);
            Verdict v = judge(r, minTime, handMade, allowed);
            out.runs = std::move(v.runs);
            if (v.treeStarTime < 0) {
                lastProblem = v.problem;
                // For a hand-made level this ends the loop, as it has one attempt, and leads to
                // the throw below.
                continue;
            }
            r.treeStarTime = v.treeStarTime;
            out.judged.treeStarTime = v.treeStarTime;
        }
        out.record = std::move(r);
        return out;
    }
    if (handMade)
        throw std::runtime_error("level " + std::to_string(num) + ": the hand-made level is refused (" +
                                 lastProblem + ")");
    throw std::runtime_error("level " + std::to_string(num) + ": no valid level in " +
                             std::to_string(MAX_ATTEMPTS) + " attempts (" + lastProblem + ")");
}

// Writes numbers parted by blanks, with a count before each list so that decode knows how many to
// read. decode must follow the same order. The loss reason and the moves made are not carried
// over.
std::string LevelGenerator::encode(const GeneratedLevel& g) {
    std::ostringstream out;
    const LevelRecord& r = g.record;
    out << r.num << ' ' << r.version << ' ' << r.treeStarTime << ' ' << g.judged.attempt << ' '
        << g.judged.gridHash << ' ' << g.judged.treeStarTime << ' ' << (g.reused ? 1 : 0) << ' '
        << r.matrix.size();
    for (const auto& row : r.matrix) {
        out << ' ' << row.size();
        for (const int c : row) out << ' ' << c;
    }
    out << ' ' << g.runs.size();
    for (const BotResult& b : g.runs)
        out << ' ' << (b.won ? 1 : 0) << ' ' << b.moves << ' ' << b.frames << ' ' << b.reshuffles << ' '
            << b.layersLeft;
    return out.str();
}

GeneratedLevel LevelGenerator::decode(const std::string& text) {
    std::istringstream in(text);
    GeneratedLevel g;
    LevelRecord& r = g.record;
    int reused = 0;
    std::size_t rows = 0;
    in >> r.num >> r.version >> r.treeStarTime >> g.judged.attempt >> g.judged.gridHash >>
        g.judged.treeStarTime >> reused >> rows;
    g.reused = reused != 0;
    // Testing the stream stops the loop at the first failed read instead of running through the
    // whole count; the check at the end then throws.
    for (std::size_t i = 0; i < rows && in; ++i) {
        std::size_t cols = 0;
        in >> cols;
        std::vector<int> row(cols);
        for (int& c : row) in >> c;
        r.matrix.push_back(std::move(row));
    }
    std::size_t runs = 0;
    in >> runs;
    for (std::size_t k = 0; k < runs && in; ++k) {
        BotResult b;
        int won = 0;
        in >> won >> b.moves >> b.frames >> b.reshuffles >> b.layersLeft;
        b.won = won != 0;
        g.runs.push_back(b);
    }
    if (!in) throw std::runtime_error("a worker's level could not be read back");
    return g;
}

// Returns the number of each level whose star time stands out, paired with the longest median
// allowed for its redraw. Tutorial levels are neither judged nor counted as neighbours.
std::vector<std::pair<int, double>> LevelGenerator::roughLevels(const std::vector<GeneratedLevel>& levels) {
    std::vector<std::pair<int, double>> out;
    for (std::size_t k = 0; k < levels.size(); ++k) {
        const LevelRecord& r = levels[k].record;
        if (r.num <= TutorialLevels::LAST_TUTORIAL_LEVEL) continue;
        std::vector<int> around;
        for (const GeneratedLevel& g : levels)
            if (g.record.num != r.num && std::abs(g.record.num - r.num) <= SMOOTH_NEIGHBOURS &&
                g.record.num > TutorialLevels::LAST_TUTORIAL_LEVEL)
                around.push_back(g.record.treeStarTime);
        // Fewer than four neighbours say too little about what is typical, so such a level is left
        // alone.
        if (around.size() < 4) continue;
        std::sort(around.begin(), around.end());
        const double typical = around[around.size() / 2];
        // judge multiplies a median by STAR_SHARE to get the star time, so dividing by it turns
        // the highest star time accepted here back into a median.
        if (r.treeStarTime > SMOOTHNESS * typical) out.push_back({r.num, SMOOTHNESS * typical / STAR_SHARE});
    }
    return out;
}

std::vector<GeneratedLevel> LevelGenerator::levels(int count) const {
    // Workers count from 0 and levels from 1, so level num sits at out[num - 1]; the smoothing
    // below relies on that.
    const auto texts = ForkPool::map(count, _options.workers, [this](int n) { return encode(generate(n + 1)); });
    std::vector<GeneratedLevel> out;
    out.reserve(texts.size());
    for (const std::string& t : texts) out.push_back(decode(t));
    // A level far harder than the levels around it is drawn again with the bot's median held
    // below what its neighbours allow; that can make a neighbour stand out in turn, so a few
    // rounds. (From earlier verdicts no level stands out, and nothing is played here.)
    for (int round = 0; round < SMOOTH_ROUNDS; ++round) {
        // Levels taken from the verdicts went through this when they were judged.
        std::vector<std::pair<int, double>> rough;
        for (const auto& r : roughLevels(out))
            if (_options.smoothVerdicts || !out[static_cast<std::size_t>(r.first - 1)].reused) rough.push_back(r);
        // Each round measures all levels against the same state of out and replaces them only
        // after every redraw is back.
        if (rough.empty()) break;
        // A level no drawing of which fits keeps the one it has (the full check names it).
        const auto again = ForkPool::map(static_cast<int>(rough.size()), _options.workers, [&](int k) {
            try {
                return encode(generate(rough[static_cast<std::size_t>(k)].first, rough[static_cast<std::size_t>(k)].second));
            } catch (const std::runtime_error&) {
                // Caught inside the worker, where the result has to be text. encode never gives an
                // empty string, so an empty one can mean that no drawing fitted.
                return std::string();
            }
        });
        bool changed = false;
        for (std::size_t k = 0; k < rough.size(); ++k) {
            if (again[k].empty()) continue;
            out[static_cast<std::size_t>(rough[k].first - 1)] = decode(again[k]);
            changed = true;
        }
        // If no redraw succeeded, the next round would find the same levels with the same limits
        // and fail in the same way.
        if (!changed) break;
    }
    return out;
}

}  // namespace tools::levels
