/*
 * Forwards ad requests to the mediation service and answers with named events dispatched from this
 * object. A show or load request first registers its callbacks through listen(), then starts the
 * service call, so an answer that comes during the call is not missed. The callbacks remove
 * listeners through stop() and raise the matching event. The map of listener ids is shared by the
 * interstitial, video and banner paths, with one id per kind of callback. Without a service,
 * interstitial and video requests raise a failure event at once, while the other operations do
 * nothing.
 */
#include "ads/IronSourceAdsProvider.h"

#include <vector>

#include "ads/AdsProviderBannerPosition.h"
#include "ads/AdsProviderEventType.h"

namespace ads {

using Type = AdsProviderEventType;

IronSourceAdsProvider::IronSourceAdsProvider(std::shared_ptr<platform::ads::AdMediation> instance)
    : _instance(instance ? std::move(instance) : platform::ads::AdMediation::shared()) {}

// The handlers capture this, so those still registered must leave the service before the object is
// gone; the service is shared and may live longer.
IronSourceAdsProvider::~IronSourceAdsProvider() {
    if (!_instance)
        return;
    for (const auto& [event, id] : _listening)
        _instance->removeListener(id);
}

// Asks the shared service, not the instance a provider was built with, so it can be called before
// any provider exists.
bool IronSourceAdsProvider::available() {
    auto service = platform::ads::AdMediation::shared();
    return service && service->isSupported();
}

// The old listener is removed first; overwriting its id in the map would leave it registered with
// no way to remove it. Callers must have checked that _instance is set.
void IronSourceAdsProvider::listen(Event event, std::function<void()> handler) {
    stop(event);
    _listening[event] = _instance->addListener(event, std::move(handler));
}

// Stopping a kind that has no listener does nothing, so handlers can stop both outcomes without
// checking which are still registered.
void IronSourceAdsProvider::stop(Event event) {
    auto it = _listening.find(event);
    if (it == _listening.end())
        return;
    _instance->removeListener(it->second);
    _listening.erase(it);
}

bool IronSourceAdsProvider::interstitialReady() const {
    return _instance && _instance->isInterstitialReady();
}

bool IronSourceAdsProvider::rewardedVideoAvailable() const {
    return _instance && _instance->isRewardedVideoAvailable();
}

void IronSourceAdsProvider::init(const std::string& appKey) {
    if (!_instance)
        return;
    _instance->init(appKey, std::vector<std::string>(std::begin(AD_UNITS), std::end(AD_UNITS)));
    _initialized = true;  // the service starts in the background; nothing waits for it
}

// The callback is handed on only while the status is undetermined; in other states, or without a
// service, it is not called.
void IronSourceAdsProvider::requestAuthorisation(std::function<void(const std::string&)> callback) {
    if (_instance && _instance->trackingAuthorisationStatus() == "not_determined")
        _instance->requestTrackingAuthorisation(std::move(callback));
}

void IronSourceAdsProvider::registerAdNetwork() {
    if (_instance)
        _instance->registerAdNetwork();
}

void IronSourceAdsProvider::setConsent(bool consent) {
    if (_instance)
        _instance->setConsent(consent);
}

void IronSourceAdsProvider::setAdvertiserTrackingEnabled(bool enabled) {
    if (_instance)
        _instance->setAdvertiserTrackingEnabled(enabled);
}

void IronSourceAdsProvider::startShowInterstitial(const std::string& location) {
    // Kept because showInterstitial() takes no placement and uses the last one stored here.
    _interstitialLocation = location;
    if (!_instance) {
        raise(Type::INTERSTITIAL_FAILED);
        return;
    }
    if (_instance->isInterstitialReady()) {
        raise(Type::INTERSTITIAL_READY_TO_SHOW);
        return;
    }
    // Success and failure each remove both listeners, so one load request raises a single outcome
    // event.
    listen(Event::InterstitialReady, [this] {
        stop(Event::InterstitialReady);
        stop(Event::InterstitialLoadFailed);
        raise(Type::INTERSTITIAL_READY_TO_SHOW);
    });
    listen(Event::InterstitialLoadFailed, [this] {
        stop(Event::InterstitialReady);
        stop(Event::InterstitialLoadFailed);
        raise(Type::INTERSTITIAL_FAILED);
    });
    _instance->loadInterstitial();
}

void IronSourceAdsProvider::showInterstitial() {
    if (!_instance) {
        raise(Type::INTERSTITIAL_SHOW_FAILED);
        return;
    }
    listen(Event::InterstitialShowSucceeded, [this] {
        stop(Event::InterstitialShowSucceeded);
        raise(Type::INTERSTITIAL_SHOWN);
    });
    listen(Event::InterstitialClosed, [this] {
        stop(Event::InterstitialClosed);
        raise(Type::INTERSTITIAL_CLOSED);
    });
    listen(Event::InterstitialOpened, [] {});
    listen(Event::InterstitialShowFailed, [this] { raise(Type::INTERSTITIAL_SHOW_FAILED); });
    _instance->showInterstitial(_interstitialLocation);
}

void IronSourceAdsProvider::showRewardedVideo() {
    _rewardedAdsRewarded = false;
    if (!_instance) {
        raise(Type::REWARDED_VIDEO_FAILED);
        return;
    }
    // The reward is only noted here; the event waits until the video closes. Once a reward has
    // come, a show failure is no longer listened for.
    listen(Event::RewardedVideoRewarded, [this] {
        stop(Event::RewardedVideoRewarded);
        stop(Event::RewardedVideoShowFailed);
        _rewardedAdsRewarded = true;
    });
    listen(Event::RewardedVideoOpened, [this] {
        stop(Event::RewardedVideoOpened);
        raise(Type::REWARDED_VIDEO_START_SHOW);
    });
    listen(Event::RewardedVideoClosed, [this] {
        stop(Event::RewardedVideoClosed);
        // The flag was cleared when the show began, so a close without a reward in this show
        // counts as canceled.
        raise(_rewardedAdsRewarded ? Type::REWARDED_VIDEO_REWARDED : Type::REWARDED_VIDEO_CANCELED);
        stop(Event::RewardedVideoShowFailed);
        stop(Event::RewardedVideoRewarded);
    });
    // Dropping the close listener as well keeps a later close from raising a canceled event after
    // the failure.
    listen(Event::RewardedVideoShowFailed, [this] {
        stop(Event::RewardedVideoShowFailed);
        stop(Event::RewardedVideoClosed);
        stop(Event::RewardedVideoRewarded);
        raise(Type::REWARDED_VIDEO_FAILED);
    });
    _instance->showRewardedVideo();
}

void IronSourceAdsProvider::showBanner(const std::string& position) {
    if (!_instance)
        return;
    const auto edge = position == AdsProviderBannerPosition::TOP
                          ? platform::ads::BannerEdge::Top
                          : platform::ads::BannerEdge::Bottom;
    // Loading and displaying are separate steps: the banner is displayed only once the service
    // reports it loaded. A failed load just removes both listeners and raises no event.
    listen(Event::BannerLoaded, [this] {
        stop(Event::BannerLoaded);
        stop(Event::BannerLoadFailed);
        _instance->displayBanner();
    });
    listen(Event::BannerLoadFailed, [this] {
        stop(Event::BannerLoaded);
        stop(Event::BannerLoadFailed);
    });
    _instance->loadBanner(edge);
}

void IronSourceAdsProvider::hideBanner() {
    if (!_instance)
        return;
    _instance->hideBanner();
    // The banner is destroyed as well as hidden; showBanner() starts with a new load each time.
    _instance->destroyBanner();
}

void IronSourceAdsProvider::appActivatedHandler() {
    if (_instance)
        _instance->onResume();
}

void IronSourceAdsProvider::appDeactivatedHandler() {
    if (_instance)
        _instance->onPause();
}

void IronSourceAdsProvider::validateIntegration() {
    if (_instance)
        _instance->validateIntegration();
}

}  // namespace ads
