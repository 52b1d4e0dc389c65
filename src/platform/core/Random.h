#pragma once
// The one source of randomness for game code: seedable (--seed), so runs and tests repeat.
#include <cstdint>
#include <random>

namespace platform::core {

class Random {
public:
    explicit Random(std::uint64_t seed = 0x6c1a7e2fULL) : _engine(seed) {}
    void seed(std::uint64_t s) { _engine.seed(s); }
    // Uniform in [0, 1).
    double next() { return std::uniform_real_distribution<double>(0.0, 1.0)(_engine); }
    // Uniform integer in [lo, hi] (inclusive, any order of bounds).
    std::int64_t between(std::int64_t lo, std::int64_t hi) {
        if (hi < lo) std::swap(lo, hi);
        return std::uniform_int_distribution<std::int64_t>(lo, hi)(_engine);
    }
    std::mt19937_64& engine() { return _engine; }

    // The process-wide generator, seeded from --seed or from the device clock at start-up.
    static Random& global();

private:
    std::mt19937_64 _engine;
};

}  // namespace platform::core
