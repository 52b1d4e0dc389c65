#pragma once
// The arithmetic the game's rules are written in, in one place: whole numbers cut toward zero,
// halves rounded up, remainders that keep the dividend's sign, and "not a number" as the mark of
// an unreadable or undefined quantity. Counters, timers and event schedules convert through here
// rather than through ad-hoc casts, so that a negative time, a NaN or a huge real behaves the same
// everywhere.
//
// Sections:
//   1. not a number
//   2. cutting toward zero (to reals, to 32-bit and 64-bit whole numbers)
//   3. rounding halves up
//   4. remainders and whole divisions
#include <cmath>
#include <cstdint>
#include <limits>

namespace orrinFramework::util {

class NumberRules {
public:
    NumberRules() = delete;

    // 1. Not a number --------------------------------------------------------------------------
    static constexpr double NaN() { return std::numeric_limits<double>::quiet_NaN(); }
    static bool isNaN(double v) { return std::isnan(v); }
    // A real that is neither NaN nor infinite.
    static bool isFiniteNumber(double v) { return std::isfinite(v); }

    // 2. Cutting toward zero -------------------------------------------------------------------
    // The whole part, toward zero (-2.7 gives -2); NaN and infinities stay as they are.
    static double truncate(double v) { return std::trunc(v); }
    // The whole part as a 32-bit integer: NaN gives 0, values beyond the range saturate.
    static std::int32_t toInt32(double v);
    // The same in 64 bits.
    static std::int64_t toInt64(double v);

    // 3. Rounding -----------------------------------------------------------------------------
    // The nearest whole number, halves toward positive infinity (2.5 gives 3, -2.5 gives -2);
    // NaN and infinities stay as they are.
    static double roundHalfUp(double v);
    // The same as a 32-bit integer (NaN gives 0, saturating).
    static std::int32_t roundHalfUpToInt32(double v) { return toInt32(roundHalfUp(v)); }

    // 4. Remainders ----------------------------------------------------------------------------
    // a - b * truncate(a / b): the result takes the sign of the dividend (-7 mod 3 gives -1,
    // 7 mod -3 gives 1); a zero divisor, a NaN or an infinite dividend give NaN.
    static double remainder(double a, double b);
    // The whole-number remainder with the same sign rule; a zero divisor gives 0.
    static std::int64_t remainder(std::int64_t a, std::int64_t b);
    // truncate(a / b); a zero divisor gives NaN.
    static double divideTruncated(double a, double b);
    // The value limited to [lo, hi]; NaN gives lo.
    static double clamp(double v, double lo, double hi);
};

}  // namespace orrinFramework::util
