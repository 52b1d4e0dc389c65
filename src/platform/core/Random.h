#pragma once
// The one source of randomness for game code: seedable (--seed), so runs and tests repeat.
//
// Draws are defined here, not by the standard library: std::uniform_*_distribution and
// std::shuffle differ between standard libraries (the phone's and the desktop's), so a seed
// would not give the same board everywhere. Use next(), between() and shuffle(), never a std
// distribution on engine().
#include <cstdint>
#include <iterator>
#include <random>
#include <utility>

namespace platform::core {

class Random {
public:
    explicit Random(std::uint64_t seed = 0x6c1a7e2fULL) : _engine(seed) {}
    void seed(std::uint64_t s) { _engine.seed(s); }
    // Uniform in [0, 1): one 64-bit draw scaled by 2^-64 (rounded below 1).
    double next() {
        double d = static_cast<double>(_engine()) * 0x1p-64;
        return d < 1.0 ? d : 0x1.fffffffffffffp-1;
    }
    // Uniform integer in [lo, hi] (inclusive, any order of bounds): Lemire's multiply-and-reject
    // on one 64-bit draw per try, so no value is favoured.
    std::int64_t between(std::int64_t lo, std::int64_t hi) {
        if (hi < lo)
            std::swap(lo, hi);
        const std::uint64_t span = static_cast<std::uint64_t>(hi) - static_cast<std::uint64_t>(lo);
        if (span == UINT64_MAX)
            return static_cast<std::int64_t>(_engine());
        const std::uint64_t range = span + 1;
        std::uint64_t high = 0;
        std::uint64_t low = multiply(_engine(), range, high);
        if (low < range) {
            const std::uint64_t threshold = (0 - range) % range;
            while (low < threshold)
                low = multiply(_engine(), range, high);
        }
        return static_cast<std::int64_t>(static_cast<std::uint64_t>(lo) + high);
    }
    // Fisher-Yates from the back, one between() per element.
    template <class It>
    void shuffle(It first, It last) {
        auto n = std::distance(first, last);
        for (auto i = n - 1; i > 0; --i)
            std::iter_swap(first + i, first + between(0, i));
    }
    // The engine itself, for seeding other generators; see the note above before drawing.
    std::mt19937_64& engine() { return _engine; }

    // The process-wide generator, seeded from --seed at start-up (headless runs without it use
    // a fixed seed; a player's run takes one from the device).
    static Random& global();

private:
    // The 128-bit product a * b as its low half (returned) and its high half (32-bit targets
    // have no 128-bit integers).
    static std::uint64_t multiply(std::uint64_t a, std::uint64_t b, std::uint64_t& high) {
        const std::uint64_t aLo = a & 0xffffffffu, aHi = a >> 32;
        const std::uint64_t bLo = b & 0xffffffffu, bHi = b >> 32;
        const std::uint64_t ll = aLo * bLo, lh = aLo * bHi, hl = aHi * bLo, hh = aHi * bHi;
        const std::uint64_t middle = (ll >> 32) + (lh & 0xffffffffu) + (hl & 0xffffffffu);
        high = hh + (lh >> 32) + (hl >> 32) + (middle >> 32);
        return (middle << 32) | (ll & 0xffffffffu);
    }

    std::mt19937_64 _engine;
};

}  // namespace platform::core
