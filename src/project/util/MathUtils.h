#pragma once
// The game's maths helpers: random numbers for the board, effects, snow and sounds, distances
// and angles for touch handling, and the filter of short-lived objects.
#include <cstdint>
#include <memory>
#include <vector>

#include <nlohmann/json.hpp>

namespace project::abstract {
class Controller;
}

namespace project::util {

class MathUtils {
public:
    MathUtils() = delete;

    // A uniform whole number from the smaller bound to the larger, both included.
    static std::int32_t getRandomInt(std::int32_t fromNum, std::int32_t toNum);
    static std::int32_t getRandom(std::int32_t fromNum, std::int32_t toNum) {
        return getRandomInt(fromNum, toNum);
    }
    // A real from a up to but below b.
    static double randomNumber(double a, double b);
    static double getDistance(double x1, double y1, double x2, double y2);
    // Degrees in [0, 360): the direction from (x2, y2) to (x1, y1).
    static double getAngle(double x1, double y1, double x2, double y2);
    static std::vector<double> DivideByInegerAndFractal(double a, double b);
    static int getNumWithProbability(const std::vector<int>& probabilities);
    // Keeps the controllers not flagged for destruction:
    //     std::erase_if(list, [](auto& c) { return !MathUtils::removeEmpty(c); });
    static bool removeEmpty(const std::shared_ptr<abstract::Controller>& item);
    // A deep copy of a data value.
    static nlohmann::json clone(const nlohmann::json& source) { return source; }
};

}  // namespace project::util
