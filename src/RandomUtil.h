#pragma once
// Static integer random helpers over the game's uniform random source (a real number from 0
// inclusive to 1 exclusive; the process-wide seedable generator unless a test scripts one).
#include <cstdint>
#include <functional>
#include <vector>

class RandomUtil {
public:
    RandomUtil() = delete;

    // The random real times 2147483647, rounded: 0 to 2147483647 inclusive.
    static std::int64_t randomInt();
    // From the smaller bound up to the greater bound less one; aMin when they are equal.
    static std::int32_t generateRandom(std::int32_t aMin, std::int32_t aMax);
    // randomInt() is even.
    static bool randomBoolean();
    // True below 2; else one time in aChance.
    static bool chance(std::int32_t aChance);
    // An index drawn by whole-number weights; 0 when they add up to 0.
    static std::int32_t chooseWeighedItem(const std::vector<std::int32_t>& aWeights);
    // 0 to aLength - 1, each position swapped once with any position.
    static std::vector<std::int32_t> generateRandomArray(std::int32_t aLength);

    // The uniform source; an empty function restores the game's generator.
    static void setSource(std::function<double()> source);
};
