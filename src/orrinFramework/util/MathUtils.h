#pragma once
// The framework's maths helpers: random numbers, distances and angles, whole-and-fraction
// division, weighted buckets, bit fields and the middle of a run of board cells. Randomness comes
// from the process generator (platform::core::Random::global()).
#include <cstdint>
#include <vector>

namespace orrinFramework::util {

// A plain point of the maths helpers (board cells: x is the row, y the column).
struct Point {
    double x = 0;
    double y = 0;
    bool operator==(const Point& o) const { return x == o.x && y == o.y; }
};

class MathUtils {
public:
    MathUtils() = delete;

    // A uniform whole number from the smaller bound to the larger, both included.
    static std::int32_t getRandomInt(std::int32_t fromNum, std::int32_t toNum);
    // fromNum when equal, else fromNum + (toNum + 1 - fromNum) * r: a real below toNum + 1.
    static double getRandom(double fromNum, double toNum);
    static double getDistance(double x1, double y1, double x2, double y2);
    // Degrees in [0, 360): the direction from (x2, y2) to (x1, y1).
    static double getAngle(double x1, double y1, double x2, double y2);
    // [whole part, fraction] of a / b (the fraction keeps the sign of a).
    static std::vector<double> divideByIntegerAndFractal(double a, double b);
    // Whole percents; the bucket number counted from 1, 0 when none qualifies.
    static int getNumWithProbability(const std::vector<int>& probabilities);
    // Real percents; the bucket index counted from 0, 0 when none qualifies.
    static int getNumWithProbability2(const std::vector<double>& probabilities);

    // The list-filter predicate of short-lived objects: keeps those not flagged.
    template <class T>
    static bool removeEmpty(const T& item) {
        return !item->shouldDestroy();
    }

    static bool isEvenInt(std::int64_t value) { return value % 2 == 0; }
    // A comparator answering at random. Not a strict weak order: never hand it to std::sort;
    // shuffle with platform::core::Random::global().shuffle() instead (std::shuffle differs
    // between standard libraries).
    static int randomSort(const void* a, const void* b);
    static bool isPointInArray(const Point& point, const std::vector<Point>& array);
    static Point getMediumPoint(const std::vector<Point>& points, double blockSize);

    static std::int32_t getBitMask(std::int32_t index, std::int32_t size);
    static std::int32_t readBitsFrom(std::int32_t data, std::int32_t index, std::int32_t size);
    static std::int32_t writeBitsTo(std::int32_t data, std::int32_t index, std::int32_t size,
                                    std::int32_t value);

    // The uniform value in [0, 1) all of the above use.
    static double random();
};

}  // namespace orrinFramework::util
