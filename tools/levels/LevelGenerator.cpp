#include "levels/LevelGenerator.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <numeric>
#include <stdexcept>
#include <thread>

#include "levels/LevelValidator.h"
#include "levels/MatchSimulator.h"
#include "levels/TutorialLevels.h"

namespace tools::levels {

namespace {

constexpr int MAX_ATTEMPTS = 40;
constexpr int SIM_RUNS = 3;
constexpr int MIN_GENERATED_STAR_TIME = 15;
constexpr int MAX_GENERATED_STAR_TIME = 270;
constexpr double EXTRA_SECONDS = 3.0;

// A shuffled order of 0..n-1 that is fixed for one block of levels.
int cycled(std::uint64_t seed, std::uint64_t salt, int num, int n) {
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

Difficulty LevelGenerator::difficultyOf(int num, std::uint64_t seed) {
    Difficulty d;
    if (num <= TutorialLevels::LAST_TUTORIAL_LEVEL)
        return d;
    const double n = num - TutorialLevels::LAST_TUTORIAL_LEVEL;
    const double base = 0.9 * std::sqrt(n / (LEVEL_COUNT - TutorialLevels::LAST_TUTORIAL_LEVEL));
    const int pos = (num - TutorialLevels::LAST_TUTORIAL_LEVEL - 1) % EPISODE;
    d.breather = pos < 2;
    d.hard = pos == EPISODE - 1;
    const double wave = d.breather ? -0.1 : (d.hard ? 0.12 : 0.01 * (pos - 2));
    Rng rng(Rng::mix(seed ^ 0xD1FFULL, static_cast<std::uint64_t>(num)));
    const double noise = (rng.uniform() - 0.5) * 0.08;
    d.value = std::clamp(base + wave + noise, 0.0, 1.0);
    return d;
}

double LevelGenerator::thinkSeconds(const Difficulty& d) {
    const double pace = 3.0 - 1.3 * d.value;
    return pace * (d.breather ? 1.15 : (d.hard ? 0.92 : 1.0));
}

DesignParams LevelGenerator::paramsFor(int num, int attempt, Rng& rng) const {
    const Difficulty d = difficultyOf(num, _settings.seed);
    // Each failed attempt eases the level a little.
    const double dv = d.value * (attempt >= 4 ? std::pow(0.8, attempt - 3) : 1.0);
    DesignParams p;
    const bool early = num < 30;
    // Six colours leave few moves on a small board, so boards start at 6 x 7; larger ones
    // hold more to clear.
    p.rows = static_cast<int>(std::lround(6 + dv * 3 + (rng.uniform() * 1.6 - 0.6)));
    p.cols = static_cast<int>(std::lround(7 + dv * 4 + (rng.uniform() * 2.0 - 0.8)));
    p.rows = std::clamp(p.rows, 6, early ? 8 : 9);
    p.cols = std::clamp(p.cols, 7, early ? 9 : 11);
    p.shape = (cycled(_settings.seed, 0x5A4EULL, num, BoardDesigner::SHAPE_COUNT) + attempt) %
              BoardDesigner::SHAPE_COUNT;
    if (num < EARLY_SHAPES_UNTIL) {
        // The first levels keep to open outlines, which leave the most moves.
        static constexpr int OPEN[] = {0, 1, 2, 3, 8, 10};
        p.shape = OPEN[(num + attempt) % 6];
    }
    p.symmetric = rng.chance(0.85);
    p.layerShare =
        std::clamp(0.25 + 0.42 * dv + (rng.uniform() - 0.5) * 0.2 + (d.hard ? 0.1 : 0.0), 0.2, 1.0);
    p.layerPattern = cycled(_settings.seed, 0x9A77ULL, num, BoardDesigner::PATTERN_COUNT);
    if (num >= FIRST_DOUBLE_LAYER_LEVEL) {
        p.doubleShare = num < FIRST_LOCK_LEVEL
                            ? 0.2
                            : std::clamp(0.05 + 0.6 * dv + (rng.uniform() - 0.5) * 0.2, 0.0, 0.75);
    }
    if (num >= FIRST_LOCK_LEVEL && (num == FIRST_LOCK_LEVEL || rng.chance(0.35 + 0.45 * dv))) {
        p.lockShare = num < FIRST_LOCK_LEVEL + 6 ? 0.05 : 0.04 + 0.17 * dv + 0.04 * rng.uniform();
        if (num >= FIRST_LOCK_TWO_LEVEL)
            p.lockTwoShare = 0.2 + 0.5 * dv;
    }
    if (num >= FIRST_EMPTY_START_LEVEL &&
        (num == FIRST_EMPTY_START_LEVEL || rng.chance(0.25 + 0.2 * dv))) {
        p.emptyShare = 0.1 + 0.2 * rng.uniform();
    }
    if (rng.chance(d.breather ? 0.3 : 0.12))
        p.bonusTiles = rng.between(1, 3);
    return p;
}

int LevelGenerator::starTime(const Board& board, int num, const Difficulty& d,
                             std::uint64_t seed) const {
    // A run that needs more turns than the longest allowed time holds cannot make the level.
    const double think = thinkSeconds(d);
    const int maxMoves = static_cast<int>(MAX_GENERATED_STAR_TIME / think) + 1;
    std::vector<double> times;
    int tooLong = 0;
    for (int run = 0; run < SIM_RUNS; ++run) {
        MatchSimulator sim(board, Rng::mix(seed, static_cast<std::uint64_t>(num) * 16 + run));
        const SimResult r = sim.play(maxMoves);
        if (!r.won) {
            if (++tooLong > SIM_RUNS / 2)
                return -1;
            continue;
        }
        times.push_back(r.animSeconds + r.moves * think);
    }
    // The middle run sets the pace: the countdown's 2.1 times covers the unlucky ones, and the
    // validator's slow player with its own colours must still win in it.
    while (static_cast<int>(times.size()) < SIM_RUNS)
        times.push_back(1e9);
    std::sort(times.begin(), times.end());
    const double typical = times[static_cast<std::size_t>(SIM_RUNS / 2)];
    const int t =
        std::max(MIN_GENERATED_STAR_TIME, static_cast<int>(std::ceil(typical + EXTRA_SECONDS)));
    return t > MAX_GENERATED_STAR_TIME ? -1 : t;
}

LevelRecord LevelGenerator::handMade(int num) const {
    LevelRecord r = _settings.handMade.at(num);
    r.num = num;
    r.version = 1;
    const auto problems = LevelValidator::checkLevel(r);
    if (!problems.empty())
        throw std::runtime_error(LevelValidator::describe(problems.front()));
    return r;
}

LevelRecord LevelGenerator::level(int num) const {
    if (_settings.handMade.count(num))
        return handMade(num);
    if (num <= TutorialLevels::LAST_TUTORIAL_LEVEL) {
        throw std::runtime_error("level " + std::to_string(num) +
                                 ": tutorial levels must be hand-made in the level sources");
    }
    const Difficulty d = difficultyOf(num, _settings.seed);
    std::string lastProblem = "no board could be drawn";
    for (int attempt = 0; attempt < MAX_ATTEMPTS; ++attempt) {
        Rng rng(Rng::mix(_settings.seed, static_cast<std::uint64_t>(num) * 64 + attempt));
        const DesignParams params = paramsFor(num, attempt, rng);
        BoardDesigner designer(params, rng);
        const Board board = designer.design();
        if (board.rows() == 0)
            continue;
        LevelRecord r;
        r.num = num;
        r.version = 1;
        r.matrix = board.toCodes();
        r.treeStarTime = starTime(board, num, d, rng.nextU64());
        if (r.treeStarTime < 0) {
            lastProblem = "the stand-in player could not win it";
            continue;
        }
        const auto problems = LevelValidator::checkLevel(r);
        if (problems.empty())
            return r;
        lastProblem = LevelValidator::describe(problems.front());
    }
    throw std::runtime_error("level " + std::to_string(num) + ": no valid level in " +
                             std::to_string(MAX_ATTEMPTS) + " attempts (" + lastProblem + ")");
}

std::vector<LevelRecord> LevelGenerator::levels(int count) const {
    std::vector<LevelRecord> out(static_cast<std::size_t>(count));
    std::vector<std::string> errors(static_cast<std::size_t>(count));
    const unsigned threads = std::max(1u, std::min(16u, std::thread::hardware_concurrency()));
    // Levels differ a lot in cost; each thread takes the next level nobody has taken.
    std::atomic<int> next{0};
    std::vector<std::thread> pool;
    for (unsigned t = 0; t < threads; ++t) {
        pool.emplace_back([&] {
            for (int n = next++; n < count; n = next++) {
                try {
                    out[static_cast<std::size_t>(n)] = level(n + 1);
                } catch (const std::exception& e) {
                    errors[static_cast<std::size_t>(n)] = e.what();
                }
            }
        });
    }
    for (std::thread& th : pool)
        th.join();
    for (const std::string& e : errors)
        if (!e.empty())
            throw std::runtime_error(e);
    return out;
}

}  // namespace tools::levels
