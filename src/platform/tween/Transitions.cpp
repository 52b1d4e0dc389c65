/*
 * Keeps one process-wide table from easing name to shared function, and defines the built-in
 * curves that fill it. The table is built on the first look-up or registration, so no set-up call
 * is needed. The four in-out and out-in forms of each family are not formulas of their own:
 * combined joins two basic curves at the halfway point. Look-ups hand out shared pointers, so a
 * caller that holds an easing keeps it when the name is registered again.
 */
#include "platform/tween/Transitions.h"

#include <cctype>
#include <cmath>
#include <numbers>
#include <stdexcept>
#include <unordered_map>

namespace platform::tween {

namespace {

constexpr double BACK = 1.70158;

using Registry = std::unordered_map<std::string, std::shared_ptr<const Transitions::Function>>;

bool equalsIgnoreCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        // tolower is undefined for negative values other than EOF, which a plain char can hold,
        // hence the casts.
        if (std::tolower(static_cast<unsigned char>(a[i])) !=
            std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    }
    return true;
}

Registry makeBuiltIns() {
    Registry r;
    auto put = [&r](std::string_view name, Transitions::Function f) {
        r.emplace(std::string(name), std::make_shared<const Transitions::Function>(std::move(f)));
    };
    using T = Transitions;
    put(T::LINEAR, T::linear);
    put(T::EASE_IN, T::easeIn);
    put(T::EASE_OUT, T::easeOut);
    put(T::EASE_IN_OUT, [](double r) { return T::combined(T::easeIn, T::easeOut, r); });
    put(T::EASE_OUT_IN, [](double r) { return T::combined(T::easeOut, T::easeIn, r); });
    put(T::EASE_IN_BACK, T::easeInBack);
    put(T::EASE_OUT_BACK, T::easeOutBack);
    put(T::EASE_IN_OUT_BACK,
        [](double r) { return T::combined(T::easeInBack, T::easeOutBack, r); });
    put(T::EASE_OUT_IN_BACK,
        [](double r) { return T::combined(T::easeOutBack, T::easeInBack, r); });
    put(T::EASE_IN_ELASTIC, T::easeInElastic);
    put(T::EASE_OUT_ELASTIC, T::easeOutElastic);
    put(T::EASE_IN_OUT_ELASTIC,
        [](double r) { return T::combined(T::easeInElastic, T::easeOutElastic, r); });
    put(T::EASE_OUT_IN_ELASTIC,
        [](double r) { return T::combined(T::easeOutElastic, T::easeInElastic, r); });
    put(T::EASE_IN_BOUNCE, T::easeInBounce);
    put(T::EASE_OUT_BOUNCE, T::easeOutBounce);
    put(T::EASE_IN_OUT_BOUNCE,
        [](double r) { return T::combined(T::easeInBounce, T::easeOutBounce, r); });
    put(T::EASE_OUT_IN_BOUNCE,
        [](double r) { return T::combined(T::easeOutBounce, T::easeInBounce, r); });
    return r;
}

// A function-local static is built on first use, so static objects elsewhere can call in during
// start-up whatever their initialisation order.
Registry& registry() {
    static Registry r = makeBuiltIns();
    return r;
}

}  // namespace

std::shared_ptr<const Transitions::Function> Transitions::get(std::string_view name) {
    auto f = find(name);
    if (!f)
        throw std::invalid_argument("Invalid transition: " + std::string(name));
    return f;
}

std::shared_ptr<const Transitions::Function> Transitions::find(std::string_view name,
                                                               bool ignoreCase) {
    auto& r = registry();
    if (auto it = r.find(std::string(name)); it != r.end())
        return it->second;
    if (ignoreCase) {
        // Only reached when the exact name is missing, so an exact match wins. If several keys
        // differ only in case, which one is returned depends on the map's iteration order.
        for (auto& [key, f] : r) {
            if (equalsIgnoreCase(key, name))
                return f;
        }
    }
    return nullptr;
}

void Transitions::registerTransition(std::string name, Function function) {
    if (!function)
        throw std::invalid_argument("Empty transition: " + name);
    // Puts a new function object in the slot instead of changing the old one, which earlier
    // callers of find may still be running.
    registry()[std::move(name)] = std::make_shared<const Function>(std::move(function));
}

std::vector<std::string> Transitions::names() {
    std::vector<std::string> out;
    for (auto& [key, f] : registry())
        out.push_back(key);
    return out;
}

double Transitions::linear(double r) {
    return r;
}

double Transitions::easeIn(double r) {
    return r * r * r;
}

double Transitions::easeOut(double r) {
    double inv = r - 1.0;
    return inv * inv * inv + 1.0;
}

double Transitions::easeInBack(double r) {
    // The factor is negative while r < BACK / (BACK + 1), about 0.63, so the curve first dips
    // below 0: at r = 0.5 it gives about -0.088. At r = 1 the factor is 1.
    return r * r * ((BACK + 1.0) * r - BACK);
}

double Transitions::easeOutBack(double r) {
    double inv = r - 1.0;
    return inv * inv * ((BACK + 1.0) * inv + BACK) + 1.0;
}

double Transitions::easeInElastic(double r) {
    // The end points are returned directly because the formula misses one of them: at r = 0 it
    // would give about -0.0005 instead of 0.
    if (r == 0.0 || r == 1.0)
        return r;
    constexpr double p = 0.3;
    constexpr double s = p / 4.0;
    double inv = r - 1.0;
    return -1.0 * std::pow(2.0, 10.0 * inv) * std::sin((inv - s) * (2.0 * std::numbers::pi) / p);
}

double Transitions::easeOutElastic(double r) {
    // Here it is the far end that the formula misses, with about 1.0005 at r = 1.
    if (r == 0.0 || r == 1.0)
        return r;
    constexpr double p = 0.3;
    constexpr double s = p / 4.0;
    return std::pow(2.0, -10.0 * r) * std::sin((r - s) * (2.0 * std::numbers::pi) / p) + 1.0;
}

double Transitions::easeInBounce(double r) {
    // The out curve turned round in both time and value: r = 0.5 gives 1 - 0.765625 = 0.234375.
    return 1.0 - easeOutBounce(1.0 - r);
}

// Four parabolas of equal steepness, each shifted to its own centre and raised so that neighbours
// meet at 1. As s equals p squared, the first reaches 1 at r = 1 / p. For r = 0.5 the second
// applies: the offset from its centre is about -0.045, which gives 0.015625 + 0.75 = 0.765625.
double Transitions::easeOutBounce(double r) {
    constexpr double s = 7.5625;
    constexpr double p = 2.75;
    if (r < 1.0 / p)
        return s * r * r;
    if (r < 2.0 / p) {
        r -= 1.5 / p;
        return s * r * r + 0.75;
    }
    if (r < 2.5 / p) {
        r -= 2.25 / p;
        return s * r * r + 0.9375;
    }
    r -= 2.625 / p;
    return s * r * r + 0.984375;
}

// Both functions must map 0 to 0 and 1 to 1 for the halves to meet at 0.5. With easeIn and
// easeOut, r = 0.25 gives 0.5 * 0.125 = 0.0625 and r = 0.75 gives 0.5 * 0.875 + 0.5 = 0.9375.
double Transitions::combined(double (*first)(double), double (*second)(double), double r) {
    if (r < 0.5)
        return 0.5 * first(r * 2.0);
    return 0.5 * second((r - 0.5) * 2.0) + 0.5;
}

}  // namespace platform::tween
