/*
 * Computes easing curves and registers them under names that tweens look up. The name getters
 * register the lite curves before returning, so a name obtained from them is ready for use.
 */
#include "orrinFramework/motion/TransitionsOrrin.h"

#include "platform/tween/Transitions.h"

namespace orrinFramework::motion {

namespace {
bool g_wereTransitionsRegistered = false;

void registerLite() {
    if (g_wereTransitionsRegistered)
        return;
    platform::tween::Transitions::registerTransition("orrinLiteIn", &TransitionsOrrin::liteIn);
    platform::tween::Transitions::registerTransition("orrinLiteOut", &TransitionsOrrin::liteOut);
    platform::tween::Transitions::registerTransition("orrinLiteInOut",
                                                     &TransitionsOrrin::liteInOut);
    // Set last, so if a registration throws, the next call tries again.
    g_wereTransitionsRegistered = true;
}
}  // namespace

// Two half-size curves meeting at 0.5: r = 0.25 gives 0.5 * 0.25 = 0.125, and r = 0.75 gives 0.5 *
// 0.75 + 0.5 = 0.875.
double TransitionsOrrin::liteInOut(double r) {
    if (r < 0.5)
        return 0.5 * liteIn(2 * r);
    return 0.5 * liteOut(2 * r - 1) + 0.5;
}

// Dips below zero first and still ends at 1: with 100 percent, r = 0.25 gives 0.0625 * (0.5 - 1) =
// -0.03125.
double TransitionsOrrin::easeInBack(int backPowerPercents, double r) {
    const double p = backPowerPercents / 100;  // whole numbers only: 250 acts as 2
    return r * r * ((p + 1) * r - p);
}

std::string TransitionsOrrin::EASE_LITE_IN() {
    registerLite();
    return "orrinLiteIn";
}

std::string TransitionsOrrin::EASE_LITE_OUT() {
    registerLite();
    return "orrinLiteOut";
}

std::string TransitionsOrrin::EASE_LITE_IN_OUT() {
    registerLite();
    return "orrinLiteInOut";
}

std::string TransitionsOrrin::createEaseInBack(int backPowerPercents, bool reverse) {
    std::string name = "orrinEaseInBackCustom" + std::to_string(backPowerPercents);
    if (reverse) {
        name += "rev";
        // Mirrors the curve about the line y = r, so it overshoots 1 near the end: with 100
        // percent, r = 0.75 gives 1.5 - 0.28125 = 1.21875.
        platform::tween::Transitions::registerTransition(name, [backPowerPercents](double r) {
            return 2 * r - easeInBack(backPowerPercents, r);
        });
    } else {
        platform::tween::Transitions::registerTransition(
            name, [backPowerPercents](double r) { return easeInBack(backPowerPercents, r); });
    }
    return name;
}

}  // namespace orrinFramework::motion
