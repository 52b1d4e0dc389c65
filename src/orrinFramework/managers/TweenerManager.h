#pragma once
// One call for a property tween on the property tween engine of real time (apart from the
// animation clocks, so pausing a level's clock does not hold it).
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "platform/tween/TweenTarget.h"

namespace orrinFramework::managers {

// The properties to tween (name -> end value). tween() completes it in place with the time,
// the delay, the transition and the completion function that it hands to the engine.
struct TweenParameters {
    std::map<std::string, double> properties;
    std::optional<double> time;
    std::optional<double> delay;
    std::optional<std::string> transition;
    std::function<void()> onComplete;
};

class TweenerManager {
public:
    TweenerManager() = delete;

    static constexpr const char* EASE_OUT_BACK = "easeOutBack";
    static constexpr const char* EASE_IN_BACK = "easeInBack";
    static constexpr const char* LINEAR = "LINEAR";

    // After delay seconds each property runs to its end value over time seconds; at the end
    // completeFunction is called without arguments. No properties: a timer that changes nothing.
    // parameters may be null (an empty map).
    static void tween(const std::shared_ptr<platform::tween::TweenTarget>& content,
                      TweenParameters* parameters, double time = 1, double delay = 0,
                      const std::string& transition = LINEAR,
                      std::function<void()> completeFunction = nullptr);
    // Stops every tween of content; their completion functions are not called.
    static void removeTweens(const std::shared_ptr<platform::tween::TweenTarget>& content);
    static void removeTweens(const platform::tween::TweenTarget* content);
};

}  // namespace orrinFramework::managers
