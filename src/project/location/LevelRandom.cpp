/*
 * Expands one seed into four state words and maps each 64-bit draw to a fraction or to an integer
 * in a range.
 */
#include "project/location/LevelRandom.h"

#include <cmath>
#include <utility>

namespace project::location {

namespace {
std::uint64_t splitmix64(std::uint64_t& x) {
    std::uint64_t z = (x += 0x9E3779B97F4A7C15ULL);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
    return z ^ (z >> 31);
}
constexpr std::uint64_t rotl(std::uint64_t x, int k) {
    return (x << k) | (x >> (64 - k));
}
}  // namespace

void LevelRandom::reseed(std::uint64_t seed) {
    _seed = seed;
    // splitmix64 advances x itself, so each word comes from a new step; a state of four zeros
    // would make nextBits return 0 forever.
    std::uint64_t x = seed;
    for (auto& word : _s)
        word = splitmix64(x);
}

std::uint64_t LevelRandom::nextBits() {
    const std::uint64_t result = rotl(_s[1] * 5, 7) * 9;
    const std::uint64_t t = _s[1] << 17;
    _s[2] ^= _s[0];
    _s[3] ^= _s[1];
    _s[1] ^= _s[2];
    _s[0] ^= _s[3];
    _s[2] ^= t;
    _s[3] = rotl(_s[3], 45);
    return result;
}

double LevelRandom::generateRandom() {
    // Keeps the top 53 bits, so the largest result is 1 - 2^-53, still below 1.
    return static_cast<double>(nextBits() >> 11) * 0x1.0p-53;
}

int LevelRandom::getRandomInt(int from, int to) {
    if (to < from)
        std::swap(from, to);
    // Computed in double because to - from + 1 can overflow int. For 1 to 6 the span is 6, and a
    // draw of 0.5 gives offset 3 and result 4.
    const double span = static_cast<double>(to) - static_cast<double>(from) + 1.0;
    const auto offset = static_cast<std::int64_t>(std::floor(span * generateRandom()));
    return static_cast<int>(static_cast<std::int64_t>(from) + offset);
}

}  // namespace project::location
