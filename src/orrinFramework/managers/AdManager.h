#pragma once
// The ads manager, created with the application: the bottom-banner switch and the full-screen
// ad call. The mediation behind it arrives with the ads subsystem; until then no ad shows and
// showFullscreenAd ends at once, reporting that nothing was shown.
#include <functional>
#include <string>

namespace orrinFramework::managers {

class AdManager {
public:
    // Whether the bottom banner is shown and counted in layouts.
    bool isBottomAds = true;

    void showFullscreenAd(const std::string& /*location*/,
                          const std::function<void()>& createBlocker,
                          const std::function<void()>& destroyBlocker,
                          const std::function<void(bool shown)>& onEnd) {
        if (createBlocker)
            createBlocker();
        if (destroyBlocker)
            destroyBlocker();
        if (onEnd)
            onEnd(false);
    }
};

}  // namespace orrinFramework::managers
