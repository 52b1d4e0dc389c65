#pragma once
// The ads provider on the platform's ad mediation (ironSource with its audience-network
// adapter): turns the mediation's callbacks into the provider's events. One interstitial and
// one rewarded video at a time: it keeps one placement and one reward flag.
#include <map>
#include <memory>

#include "ads/IAdsProvider.h"
#include "platform/ads/AdMediation.h"

namespace ads {

class IronSourceAdsProvider : public IAdsProvider {
public:
    // The ad units the service is started with.
    static constexpr const char* AD_UNITS[] = {"banner", "interstitial", "rewardedvideo"};

    // instance: the mediation service (the platform's own when none is given).
    explicit IronSourceAdsProvider(std::shared_ptr<platform::ads::AdMediation> instance = nullptr);
    ~IronSourceAdsProvider() override;

    // The mediation runs on this device.
    static bool available();

    bool initialized() const override { return _initialized; }
    bool interstitialReady() const override;
    bool rewardedVideoAvailable() const override;
    void init(const std::string& appKey) override;
    void requestAuthorisation(std::function<void(const std::string& status)> callback) override;
    void registerAdNetwork() override;
    void setConsent(bool consent) override;
    void startShowInterstitial(const std::string& location) override;
    void showInterstitial() override;
    void showRewardedVideo() override;
    void showBanner(const std::string& position) override;
    void hideBanner() override;
    void appActivatedHandler() override;
    void appDeactivatedHandler() override;
    void validateIntegration() override;

    // The mediation's advertiser tracking switch of its audience-network adapter.
    void setAdvertiserTrackingEnabled(bool enabled);
    const std::string& interstitialLocation() const { return _interstitialLocation; }

private:
    using Event = platform::ads::MediationEvent;
    // Listening to one mediation callback at a time per kind: listening again replaces.
    void listen(Event event, std::function<void()> handler);
    void stop(Event event);
    void raise(const char* name) { dispatchEventWith(name); }

    std::shared_ptr<platform::ads::AdMediation> _instance;
    std::map<Event, platform::ads::AdMediation::ListenerId> _listening;
    std::string _interstitialLocation;
    bool _rewardedAdsRewarded = false;
    bool _initialized = false;
};

}  // namespace ads
