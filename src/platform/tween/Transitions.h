#pragma once
// The registry of named easing functions. An easing maps a linear progress in [0, 1] to an eased
// progress (which may leave [0, 1] for back and elastic shapes). Tweens look their easing up by
// name when they start, so registering a name again changes tweens that start afterwards only.
// Built in: "linear" and the ease, back, elastic and bounce families in the four forms easeIn*,
// easeOut*, easeInOut*, easeOutIn* (back overshoot 1.70158).
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace platform::tween {

class Transitions {
public:
    using Function = std::function<double(double)>;

    static constexpr std::string_view LINEAR = "linear";
    static constexpr std::string_view EASE_IN = "easeIn";
    static constexpr std::string_view EASE_OUT = "easeOut";
    static constexpr std::string_view EASE_IN_OUT = "easeInOut";
    static constexpr std::string_view EASE_OUT_IN = "easeOutIn";
    static constexpr std::string_view EASE_IN_BACK = "easeInBack";
    static constexpr std::string_view EASE_OUT_BACK = "easeOutBack";
    static constexpr std::string_view EASE_IN_OUT_BACK = "easeInOutBack";
    static constexpr std::string_view EASE_OUT_IN_BACK = "easeOutInBack";
    static constexpr std::string_view EASE_IN_ELASTIC = "easeInElastic";
    static constexpr std::string_view EASE_OUT_ELASTIC = "easeOutElastic";
    static constexpr std::string_view EASE_IN_OUT_ELASTIC = "easeInOutElastic";
    static constexpr std::string_view EASE_OUT_IN_ELASTIC = "easeOutInElastic";
    static constexpr std::string_view EASE_IN_BOUNCE = "easeInBounce";
    static constexpr std::string_view EASE_OUT_BOUNCE = "easeOutBounce";
    static constexpr std::string_view EASE_IN_OUT_BOUNCE = "easeInOutBounce";
    static constexpr std::string_view EASE_OUT_IN_BOUNCE = "easeOutInBounce";

    Transitions() = delete;

    // The easing of that exact name; fails with "Invalid transition: <name>" when none is known.
    static std::shared_ptr<const Function> get(std::string_view name);
    // The easing of that name, or null. ignoreCase also accepts "LINEAR" or "EASEOUTBACK".
    static std::shared_ptr<const Function> find(std::string_view name, bool ignoreCase = false);
    static bool has(std::string_view name) { return find(name) != nullptr; }
    // Adds an easing, or replaces the one of that name. An empty function is refused.
    static void registerTransition(std::string name, Function function);
    static std::vector<std::string> names();

    // The built-in shapes, for callers that want the function without a look-up.
    static double linear(double r);
    static double easeIn(double r);
    static double easeOut(double r);
    static double easeInBack(double r);
    static double easeOutBack(double r);
    static double easeInElastic(double r);
    static double easeOutElastic(double r);
    static double easeInBounce(double r);
    static double easeOutBounce(double r);
    // First half from `first`, second half from `second`, each squeezed into its half.
    static double combined(double (*first)(double), double (*second)(double), double r);
};

}  // namespace platform::tween
