/*
 * Forwards most of the maths to the framework's MathUtils, adding only the scaling of a random
 * real and the test for controllers that are still in use.
 */
#include "project/util/MathUtils.h"

#include "orrinFramework/util/MathUtils.h"
#include "project/abstract/Controller.h"

namespace project::util {

using Fw = orrinFramework::util::MathUtils;

std::int32_t MathUtils::getRandomInt(std::int32_t fromNum, std::int32_t toNum) {
    return Fw::getRandomInt(fromNum, toNum);
}

double MathUtils::randomNumber(double a, double b) {
    // Stretches the framework's random value over the range: with a = 2 and b = 6, a draw of 0.25
    // gives 3.
    return Fw::random() * (b - a) + a;
}

double MathUtils::getDistance(double x1, double y1, double x2, double y2) {
    return Fw::getDistance(x1, y1, x2, y2);
}

double MathUtils::getAngle(double x1, double y1, double x2, double y2) {
    return Fw::getAngle(x1, y1, x2, y2);
}

std::vector<double> MathUtils::DivideByInegerAndFractal(double a, double b) {
    return Fw::divideByIntegerAndFractal(a, b);
}

int MathUtils::getNumWithProbability(const std::vector<int>& probabilities) {
    return Fw::getNumWithProbability(probabilities);
}

bool MathUtils::removeEmpty(const std::shared_ptr<abstract::Controller>& item) {
    // The null test comes first, so an empty pointer counts as removable and is not dereferenced.
    return item && !item->shouldDestroy();
}

}  // namespace project::util
