#pragma once
// The ads manager, created with the application: the bottom-banner switch and one full-screen
// ad for the application at a time. It covers the game with the caller's blocker, pauses the
// application while the ad shows and resumes both when the answer comes.
//
// The framework cannot reach the publisher utility, so the game hands in the request at start
// (connect); until then no ad shows and showFullscreenAd ends at once, reporting nothing shown.
#include <functional>
#include <memory>
#include <string>

#include "orrinFramework/managers/DeactivationManager.h"

namespace orrinFramework::managers {

class AdManager : public std::enable_shared_from_this<AdManager> {
public:
    // How long the game waits for a full-screen ad before it goes on without one.
    static constexpr double FULLSCREEN_TIMEOUT_SECONDS = 7;
    // location, time-out in seconds, the answer (shown), and the call just before it shows.
    using FullscreenRequest = std::function<void(const std::string& location, double timeoutSeconds,
                                                 std::function<void(bool shown)> onContinue,
                                                 std::function<void()> onStartShow)>;

    // Whether the bottom banner is shown and counted in layouts.
    bool isBottomAds = true;
    // From a full-screen request until its answer.
    bool isFullScreenAdActive = false;

    void connect(FullscreenRequest request, std::weak_ptr<DeactivationManager> deactivation) {
        _request = std::move(request);
        _deactivation = std::move(deactivation);
    }

    void showFullscreenAd(const std::string& location, const std::function<void()>& createBlocker,
                          const std::function<void()>& destroyBlocker,
                          const std::function<void(bool shown)>& onEnd) {
        isFullScreenAdActive = true;
        if (createBlocker)
            createBlocker();
        // The answer may come late (after a time-out, or never before the process ends).
        std::weak_ptr<AdManager> self = weak_from_this();
        auto finish = [self, destroyBlocker, onEnd](bool shown) {
            auto manager = self.lock();
            if (!manager)
                return;
            manager->isFullScreenAdActive = false;
            if (auto d = manager->_deactivation.lock())
                d->activateByAds();
            if (destroyBlocker)
                destroyBlocker();
            if (onEnd)
                onEnd(shown);
        };
        if (!_request) {
            finish(false);
            return;
        }
        std::weak_ptr<DeactivationManager> deactivation = _deactivation;
        _request(location, FULLSCREEN_TIMEOUT_SECONDS, finish, [deactivation] {
            if (auto d = deactivation.lock())
                d->deactivateByAds();
        });
    }

private:
    FullscreenRequest _request;
    std::weak_ptr<DeactivationManager> _deactivation;
};

}  // namespace orrinFramework::managers
