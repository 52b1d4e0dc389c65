#pragma once
// An object whose numeric properties tweens can read and write by name ("x", "alpha", "volume",
// any name a class registers). Display objects, sound channels and game objects implement it.
#include <string_view>

namespace platform::tween {

class TweenTarget {
public:
    virtual ~TweenTarget() = default;
    // False when this object has no property of that name.
    virtual bool getTweenProperty(std::string_view name, double& out) const = 0;
    virtual bool setTweenProperty(std::string_view name, double value) = 0;
};

}  // namespace platform::tween
