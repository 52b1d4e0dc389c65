#pragma once
// The random source of one level start. Every draw of a level (tile colours, bounces, sound
// variants, the rules' draws) goes through it, so a level, a seed and the player's moves give
// the same board on every build. It draws from raw 64-bit output (xoshiro256**, seeded through
// splitmix64) and maps it with fixed arithmetic: the standard distributions differ between
// library implementations.
#include <array>
#include <cstdint>

namespace project::location {

class LevelRandom {
public:
    explicit LevelRandom(std::uint64_t seed = 0) { reseed(seed); }
    void reseed(std::uint64_t seed);
    std::uint64_t seed() const { return _seed; }

    std::uint64_t nextBits();
    // Uniform in [0, 1), 53 bits.
    double generateRandom();
    // from + the whole part of (to + 1 - from) x generateRandom(): both ends included; reversed
    // bounds are swapped.
    int getRandomInt(int from, int to);

private:
    std::uint64_t _seed = 0;
    std::array<std::uint64_t, 4> _s{};
};

}  // namespace project::location
