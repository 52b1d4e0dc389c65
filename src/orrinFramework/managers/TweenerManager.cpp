/*
 * Passes property tweens and plain timers to the shared property tween engine, under a key made
 * from the target, which is also the key removal uses.
 */
#include "orrinFramework/managers/TweenerManager.h"

#include "platform/tween/PropertyTweener.h"

namespace orrinFramework::managers {

void TweenerManager::tween(const std::shared_ptr<platform::tween::TweenTarget>& content,
                           TweenParameters* parameters, double time, double delay,
                           const std::string& transition, std::function<void()> completeFunction) {
    TweenParameters empty;
    TweenParameters& p = parameters ? *parameters : empty;
    p.time = time;
    p.delay = delay;
    p.transition = transition;
    // Copied, not moved: the caller's parameters keep one copy of the function, and the engine
    // takes the other below.
    p.onComplete = completeFunction;

    auto& engine = platform::tween::PropertyTweener::shared();
    // With nothing to change, a timer still runs under the target's key; a time of 1 and a delay
    // of 0.5 call the function after 1.5 seconds.
    if (p.properties.empty()) {
        engine.timer(platform::tween::TweenKey(content), time, std::move(completeFunction), delay);
        return;
    }
    platform::tween::PropertyTweener::PropertyValues values(p.properties.begin(),
                                                            p.properties.end());
    platform::tween::PropertyTweenOptions options;
    options.delay = delay;
    options.ease = transition;
    options.onComplete = std::move(completeFunction);
    engine.tween(content, time, std::move(values), std::move(options));
}

void TweenerManager::removeTweens(const std::shared_ptr<platform::tween::TweenTarget>& content) {
    removeTweens(content.get());
}

void TweenerManager::removeTweens(const platform::tween::TweenTarget* content) {
    platform::tween::PropertyTweener::shared().removeTweens(platform::tween::TweenKey(content));
}

}  // namespace orrinFramework::managers
