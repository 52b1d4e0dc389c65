#include "orrinFramework/util/NumberRules.h"

namespace orrinFramework::util {

namespace {

template <class Int>
Int saturatingWholePart(double v) {
    if (std::isnan(v))
        return 0;
    const double whole = std::trunc(v);
    // The limits as reals: the upper one rounds up to 2^31 (2^63), which no Int holds.
    constexpr double lo = static_cast<double>(std::numeric_limits<Int>::min());
    constexpr double hiExclusive = -lo;
    if (whole <= lo)
        return std::numeric_limits<Int>::min();
    if (whole >= hiExclusive)
        return std::numeric_limits<Int>::max();
    return static_cast<Int>(whole);
}

}  // namespace

std::int32_t NumberRules::toInt32(double v) { return saturatingWholePart<std::int32_t>(v); }

std::int64_t NumberRules::toInt64(double v) { return saturatingWholePart<std::int64_t>(v); }

double NumberRules::roundHalfUp(double v) {
    if (!std::isfinite(v))
        return v;
    const double down = std::floor(v);
    // Comparing the distance keeps 0.49999999999999994 at 0 (floor(v + 0.5) would give 1).
    return v - down >= 0.5 ? down + 1 : down;
}

double NumberRules::remainder(double a, double b) {
    if (b == 0 || std::isnan(a) || std::isnan(b) || std::isinf(a))
        return NaN();
    return std::fmod(a, b);
}

std::int64_t NumberRules::remainder(std::int64_t a, std::int64_t b) {
    if (b == 0)
        return 0;
    if (b == -1)  // the minimum divided by -1 overflows; every remainder by -1 is 0
        return 0;
    return a % b;
}

double NumberRules::divideTruncated(double a, double b) {
    if (b == 0)
        return NaN();
    return std::trunc(a / b);
}

double NumberRules::clamp(double v, double lo, double hi) {
    if (std::isnan(v) || v < lo)
        return lo;
    return v > hi ? hi : v;
}

}  // namespace orrinFramework::util
