/*
 * Random results here start as real numbers from uniform(), which asks the scripted source when
 * one is set and the global generator otherwise. randomInt() stretches such a number to a whole
 * one, and the other helpers reduce that by remainder or parity. The source is the only shared
 * state, so setSource() affects all later draws.
 */
#include "RandomUtil.h"

#include <cmath>
#include <utility>

#include "platform/core/Random.h"

namespace {
std::function<double()>& source() {
    static std::function<double()> s;
    return s;
}
double uniform() {
    // The negated test below also turns a NaN into 0.
    double r = source() ? source()() : platform::core::Random::global().next();
    // A scripted source outside [0, 1) cannot push a result out of its range.
    if (!(r >= 0.0))
        r = 0.0;
    if (r >= 1.0)
        r = std::nextafter(1.0, 0.0);
    return r;
}
// The non-negative remainder of a non-negative number.
std::int64_t mod(std::int64_t value, std::int64_t divisor) {
    return value % divisor;
}
}  // namespace

void RandomUtil::setSource(std::function<double()> s) {
    source() = std::move(s);
}

std::int64_t RandomUtil::randomInt() {
    return static_cast<std::int64_t>(std::llround(uniform() * 2147483647.0));
}

std::int32_t RandomUtil::generateRandom(std::int32_t aMin, std::int32_t aMax) {
    if (aMin == aMax)
        return aMin;
    // Bounds 5 and 2 give lo 2 and hi 5; a draw of 10 leaves 10 % 3 = 1, so the result is 3. In 64
    // bits hi - lo cannot overflow.
    const std::int64_t lo = std::min(aMin, aMax), hi = std::max(aMin, aMax);
    return static_cast<std::int32_t>(mod(randomInt(), hi - lo) + lo);
}

bool RandomUtil::randomBoolean() {
    return randomInt() % 2 == 0;
}

bool RandomUtil::chance(std::int32_t aChance) {
    if (aChance < 2)
        return true;
    return mod(randomInt(), aChance) == 0;
}

std::int32_t RandomUtil::chooseWeighedItem(const std::vector<std::int32_t>& aWeights) {
    std::int64_t sum = 0;
    for (auto w : aWeights)
        sum += std::max<std::int32_t>(w, 0);
    if (sum == 0)
        return 0;
    // Weights {2, 0, 3} give r from 0 to 4: 0 and 1 pick index 0, 2 to 4 pick index 2. The strict
    // comparison below means a zero or negative weight is never picked.
    const std::int64_t r = mod(randomInt(), sum);
    std::int64_t running = 0;
    for (std::size_t i = 0; i < aWeights.size(); ++i) {
        running += std::max<std::int32_t>(aWeights[i], 0);
        if (running > r)
            return static_cast<std::int32_t>(i);
    }
    return 0;
}

std::vector<std::int32_t> RandomUtil::generateRandomArray(std::int32_t aLength) {
    std::vector<std::int32_t> out;
    if (aLength <= 0)
        return out;
    out.reserve(static_cast<std::size_t>(aLength));
    for (std::int32_t i = 0; i < aLength; ++i)
        out.push_back(i);
    // Swapping keeps each number in the list exactly once.
    for (std::int32_t i = 0; i < aLength; ++i)
        std::swap(out[static_cast<std::size_t>(i)],
                  out[static_cast<std::size_t>(generateRandom(0, aLength))]);
    return out;
}
