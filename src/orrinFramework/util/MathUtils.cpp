/*
 * Calculations for random picks, geometry, board points and 32-bit fields, with no state of their
 * own. Random draws go through random() to the shared generator, so each one advances the sequence
 * for its other users; the range functions skip the draw when both bounds are equal. The weighted
 * picks add up shares in list order until the draw is covered. Reading and writing bit fields
 * share getBitMask, so both agree on a field's width.
 */
#include "orrinFramework/util/MathUtils.h"

#include <cmath>
#include <numbers>
#include <utility>

#include "platform/core/Random.h"

namespace orrinFramework::util {

namespace {
// Bit shifts as 32-bit machine words: the count is taken modulo 32.
std::uint32_t shl(std::uint32_t v, std::int32_t n) {
    return v << (static_cast<std::uint32_t>(n) & 31u);
}
}  // namespace

double MathUtils::random() {
    return platform::core::Random::global().next();
}

std::int32_t MathUtils::getRandomInt(std::int32_t fromNum, std::int32_t toNum) {
    if (fromNum == toNum)
        return fromNum;
    // Flooring (not cutting toward zero) keeps negative ranges inside their bounds.
    if (toNum < fromNum)
        std::swap(fromNum, toNum);
    // Computed in reals because toNum + 1 can overflow an integer. Bounds -2 and 1 give span 4; a
    // draw of 0.3 gives floor(-0.8) = -1.
    const double span = static_cast<double>(toNum) + 1.0 - static_cast<double>(fromNum);
    double v = std::floor(static_cast<double>(fromNum) + span * random());
    if (v > toNum)
        v = toNum;  // r is below 1, but guard the rounding of huge spans
    return static_cast<std::int32_t>(v);
}

double MathUtils::getRandom(double fromNum, double toNum) {
    if (fromNum == toNum)
        return fromNum;
    return fromNum + (toNum + 1.0 - fromNum) * random();
}

double MathUtils::getDistance(double x1, double y1, double x2, double y2) {
    return std::sqrt((y2 - y1) * (y2 - y1) + (x2 - x1) * (x2 - x1));
}

double MathUtils::getAngle(double x1, double y1, double x2, double y2) {
    double a;
    // atan spans only half a turn, so the order of the x values picks the side: (0,0), (1,1) gives
    // 45 + 180 = 225, and the points swapped give 45. Equal x would divide by zero and is handled
    // apart.
    if (x1 != x2) {
        a = std::atan((y2 - y1) / (x2 - x1)) * 180.0 / std::numbers::pi;
        if (x1 < x2)
            a += 180.0;
    } else {
        a = y1 < y2 ? 270.0 : 90.0;
    }
    if (a < 0)
        a += 360.0;
    return a;
}

std::vector<double> MathUtils::divideByIntegerAndFractal(double a, double b) {
    const double rem = std::fmod(a, b);
    if (rem == 0)
        return {a / b, 0.0};
    // For -7 and 2 the remainder is -1, the whole part (-7 + 1) / 2 = -3 and the fraction -3.5 + 3
    // = -0.5. The whole part must fit 32 bits here.
    const double w = static_cast<double>(static_cast<std::int32_t>(std::trunc((a - rem) / b)));
    return {w, a / b - w};
}

int MathUtils::getNumWithProbability(const std::vector<int>& probabilities) {
    const double r = random();
    double sum = 0;
    for (std::size_t i = 0; i < probabilities.size(); ++i) {
        sum += probabilities[i] * 0.01;
        // Shares {20, 30} with a draw of 0.35: 0.2 is too small, 0.5 covers it, so the result is
        // 2.
        if (r <= sum)
            return static_cast<int>(i) + 1;
    }
    return 0;
}

int MathUtils::getNumWithProbability2(const std::vector<double>& probabilities) {
    const double x = random() * 100.0;
    double sum = 0;
    for (std::size_t i = 0; i < probabilities.size(); ++i) {
        sum += probabilities[i];
        if (x <= sum)
            return static_cast<int>(i);
    }
    return 0;
}

int MathUtils::randomSort(const void*, const void*) {
    return random() < 0.5 ? -1 : 1;
}

bool MathUtils::isPointInArray(const Point& point, const std::vector<Point>& array) {
    for (const Point& p : array)
        if (p.x == point.x && p.y == point.y)
            return true;
    return false;
}

Point MathUtils::getMediumPoint(const std::vector<Point>& points, double blockSize) {
    if (points.empty())
        return {};
    const std::size_t n = points.size();
    // The lower middle index: 5 points give 3 - 1 = 2, 4 points give 2 - 1 = 1.
    const std::size_t m =
        static_cast<std::size_t>(std::floor(static_cast<double>(n) / 2.0 + 0.5)) - 1;
    double xShift = 0;
    double yShift = 0;
    // An even run is centred on the edge between two cells, half a block further along the run.
    // The points must be in ascending order for this.
    if (n % 2 == 0) {
        const double half = std::trunc(0.5 * blockSize);
        if (points.front().x == points.back().x)
            xShift = half;
        else
            yShift = half;
    }
    const Point& c = points[m];
    // Column becomes x and row becomes y. Row 2, columns 3 to 6, block 10: cell column 4 gives x =
    // 45 + 5 = 50, y = 25.
    return {blockSize * (c.y + 0.5) + xShift, blockSize * (c.x + 0.5) + yShift};
}

std::int32_t MathUtils::getBitMask(std::int32_t index, std::int32_t size) {
    // Index 4, size 3: 8 - 1 = 7, shifted to 0x70. Size 32 counts as 0 and gives an empty mask.
    return static_cast<std::int32_t>(shl(shl(1u, size) - 1u, index));
}

std::int32_t MathUtils::readBitsFrom(std::int32_t data, std::int32_t index, std::int32_t size) {
    const std::int32_t shifted = data >> (static_cast<std::uint32_t>(index) & 31u);
    // The mask also drops the sign bits that the shift of a negative number brings in.
    return shifted & getBitMask(0, size);
}

std::int32_t MathUtils::writeBitsTo(std::int32_t data, std::int32_t index, std::int32_t size,
                                    std::int32_t value) {
    // Old bits are cleared first, or the OR would mix them in. The value is not masked and must
    // fit in size bits.
    const std::uint32_t cleared =
        static_cast<std::uint32_t>(data) & ~static_cast<std::uint32_t>(getBitMask(index, size));
    return static_cast<std::int32_t>(cleared | shl(static_cast<std::uint32_t>(value), index));
}

}  // namespace orrinFramework::util
