#pragma once
// The ads provider as the publisher utility's pacing code sees it: a few operations and the
// named events of AdsProviderEventType (dispatched without data), so that the pacing never
// touches the ad service itself.
#include <functional>
#include <string>

#include "platform/display/EventDispatcher.h"

namespace ads {

class IAdsProvider : public platform::display::EventDispatcher {
public:
    virtual bool initialized() const = 0;
    virtual bool interstitialReady() const = 0;
    virtual bool rewardedVideoAvailable() const = 0;
    virtual void init(const std::string& appKey) = 0;
    virtual void requestAuthorisation(std::function<void(const std::string& status)> callback) = 0;
    virtual void registerAdNetwork() = 0;
    virtual void setConsent(bool consent) = 0;
    virtual void startShowInterstitial(const std::string& location) = 0;
    virtual void showInterstitial() = 0;
    virtual void showRewardedVideo() = 0;
    // "top" places the banner at the top; anything else at the bottom.
    virtual void showBanner(const std::string& position) = 0;
    virtual void hideBanner() = 0;
    virtual void appActivatedHandler() = 0;
    virtual void appDeactivatedHandler() = 0;
    virtual void validateIntegration() = 0;
};

}  // namespace ads
