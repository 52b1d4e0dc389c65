#pragma once
// The studio's named easings, added to the display framework's registry so that any tween can
// ask for them by name.
#include <string>

namespace orrinFramework::motion {

class TransitionsOrrin {
public:
    TransitionsOrrin() = delete;  // a static class: construction is refused at compile time

    // Register the three lite easings on first use, then give their names.
    static std::string EASE_LITE_IN();
    static std::string EASE_LITE_OUT();
    static std::string EASE_LITE_IN_OUT();
    // Registers (anew on every call) an ease-in-back of that strength and gives its name,
    // "orrinEaseInBackCustom<percent>" with "rev" appended for the reverse form.
    static std::string createEaseInBack(int backPowerPercents, bool reverse = false);

    // The shapes themselves.
    static double liteIn(double r) { return r * r; }
    static double liteOut(double r) { return r - (r * r - r); }
    static double liteInOut(double r);
    static double easeInBack(int backPowerPercents, double r);
};

}  // namespace orrinFramework::motion
