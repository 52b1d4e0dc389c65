#pragma once
// Deterministic pseudo-random numbers for the build-time tools. The standard distributions are
// implemented differently by each standard library, so the level file would differ between
// toolchains; this generator (splitmix64) gives the same stream everywhere.
#include <cstdint>

namespace tools::levels {

class Rng {
public:
    explicit Rng(std::uint64_t seed) : _state(seed) {}

    std::uint64_t nextU64() {
        std::uint64_t z = (_state += 0x9E3779B97F4A7C15ULL);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
        return z ^ (z >> 31);
    }
    // Uniform in [0, 1).
    double uniform() { return static_cast<double>(nextU64() >> 11) * 0x1.0p-53; }
    // Uniform whole number in [lo, hi]; lo when hi < lo.
    int between(int lo, int hi) {
        if (hi <= lo)
            return lo;
        const auto span = static_cast<std::uint64_t>(hi - lo) + 1;
        return lo + static_cast<int>(nextU64() % span);
    }
    bool chance(double p) { return uniform() < p; }

    // A seed for an independent stream, e.g. one per level.
    static std::uint64_t mix(std::uint64_t a, std::uint64_t b) {
        Rng r(a * 0xD1B54A32D192ED03ULL + b);
        r.nextU64();
        return r.nextU64();
    }

private:
    std::uint64_t _state;
};

}  // namespace tools::levels
