#pragma once
// The game's call for a property tween on the real-time property tween engine (the board's
// hint timer, the two stages of a reshuffle, the fading "cannot use" sign). Same rules as the
// framework's TweenerManager.
#include "orrinFramework/managers/TweenerManager.h"

namespace project::managers {

class TweenerManager {
public:
    TweenerManager() = delete;

    static constexpr const char* EASE_OUT_BACK = "easeOutBack";
    static constexpr const char* EASE_IN_BACK = "easeInBack";
    static constexpr const char* LINEAR = "LINEAR";

    static void tween(const std::shared_ptr<platform::tween::TweenTarget>& content,
                      orrinFramework::managers::TweenParameters* parameters, double time = 1,
                      double delay = 0, const std::string& transition = LINEAR,
                      std::function<void()> completeFunction = nullptr) {
        orrinFramework::managers::TweenerManager::tween(content, parameters, time, delay,
                                                        transition, std::move(completeFunction));
    }
    static void removeTweens(const std::shared_ptr<platform::tween::TweenTarget>& content) {
        orrinFramework::managers::TweenerManager::removeTweens(content);
    }
};

}  // namespace project::managers
