#pragma once
// Ad mediation as a phone's runtime offers it (an ironSource-style service): interstitials that
// are loaded and then shown at a placement, rewarded videos, a banner of the service's adaptive
// size at the top or bottom edge, the player's ad consent and the attribution registration.
// Results arrive as callbacks on the main thread between frames; a listener is added for one
// callback kind and removed by its id. The game reaches the service through shared(); without
// one, the platform has no ad mediation.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace platform::ads {

enum class MediationEvent {
    InterstitialReady,
    InterstitialLoadFailed,
    InterstitialShowSucceeded,
    InterstitialOpened,
    InterstitialClosed,
    InterstitialShowFailed,
    RewardedVideoOpened,
    RewardedVideoRewarded,
    RewardedVideoClosed,
    RewardedVideoShowFailed,
    BannerLoaded,
    BannerLoadFailed,
};
const char* eventName(MediationEvent event);

enum class BannerEdge { Top, Bottom };

class AdMediation {
public:
    using ListenerId = std::uint64_t;

    AdMediation() = default;
    AdMediation(const AdMediation&) = delete;
    AdMediation& operator=(const AdMediation&) = delete;
    virtual ~AdMediation() = default;

    // Whether the service runs on this device at all.
    virtual bool isSupported() const = 0;
    // Starts the service with the application key and its ad units ("banner", ...).
    virtual void init(const std::string& appKey, const std::vector<std::string>& adUnits) = 0;
    virtual bool isInitialized() const = 0;

    virtual bool isInterstitialReady() const = 0;
    // InterstitialReady or InterstitialLoadFailed follows.
    virtual void loadInterstitial() = 0;
    // InterstitialOpened and InterstitialShowSucceeded, then InterstitialClosed when the player
    // closes it; InterstitialShowFailed when none is loaded.
    virtual void showInterstitial(const std::string& placement) = 0;

    virtual bool isRewardedVideoAvailable() const = 0;
    // RewardedVideoOpened, RewardedVideoRewarded when the player earned the reward, then
    // RewardedVideoClosed; RewardedVideoShowFailed when none can be shown.
    virtual void showRewardedVideo() = 0;

    // BannerLoaded or BannerLoadFailed follows; a loaded banner shows after displayBanner().
    virtual void loadBanner(BannerEdge edge) = 0;
    virtual void displayBanner() = 0;
    virtual void hideBanner() = 0;
    virtual void destroyBanner() = 0;

    virtual void setConsent(bool consent) = 0;
    // The consent last passed, as the service keeps it; none before the first.
    virtual std::optional<bool> consent() const = 0;
    // "authorised", "denied" or "not_determined".
    virtual std::string trackingAuthorisationStatus() const = 0;
    virtual void requestTrackingAuthorisation(std::function<void(const std::string&)> done) = 0;
    virtual void registerAdNetwork() = 0;
    // The audience-network adapter's advertiser tracking switch.
    virtual void setAdvertiserTrackingEnabled(bool enabled) = 0;
    virtual void onResume() = 0;
    virtual void onPause() = 0;
    virtual void validateIntegration() = 0;

    ListenerId addListener(MediationEvent event, std::function<void()> listener);
    // Harmless for an unknown or removed id.
    void removeListener(ListenerId id);
    std::size_t listenerCount(MediationEvent event) const;

    static std::shared_ptr<AdMediation> shared();
    static void setShared(std::shared_ptr<AdMediation> service);

protected:
    // Runs the listeners of the event that exist now; one removed meanwhile does not run.
    void raise(MediationEvent event);

private:
    struct Entry {
        ListenerId id;
        MediationEvent event;
        std::function<void()> call;
    };
    std::vector<Entry> _listeners;
    ListenerId _nextId = 1;
};

}  // namespace platform::ads
