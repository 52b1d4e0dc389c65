/*
 * Stands in for the ad service with plain public fields that tests write and the overrides read
 * back. Commands append a text entry to one shared list in call order, while the const queries
 * leave no trace in it. A show call logs itself first and then raises its scripted events before
 * returning. The two readiness flags do not follow loads or shows; they change only when a test
 * sets them.
 */
#pragma once
// A scripted ad mediation: a test sets what is ready or available, every call is recorded by
// name, and the test raises the service's callbacks itself (emit), when it wants them.
#include <string>
#include <vector>

#include "platform/ads/AdMediation.h"

namespace support::ads {

class FakeAdMediation final : public platform::ads::AdMediation {
public:
    bool supported = true;
    bool initialized = false;
    bool interstitialReady = false;
    bool rewardedAvailable = false;
    std::optional<bool> consentValue;
    // Serves both as the status and as the answer to a tracking request, so a test sets it before
    // the request to script the reply.
    std::string tracking = "not_determined";

    // What the service answers at once to a show (nothing: the test raises it later).
    std::vector<platform::ads::MediationEvent> onShowRewarded;
    std::vector<platform::ads::MediationEvent> onShowInterstitial;

    std::vector<std::string> calls;  // "loadInterstitial", "showInterstitial:gameover", ...
    std::string appKey;
    std::vector<std::string> adUnits;

    // Raises an event outside any show call and adds nothing to calls.
    void emit(platform::ads::MediationEvent event) { raise(event); }
    // Compares whole entries, so count("showInterstitial") stays 0 when the log holds
    // "showInterstitial:gameover"; the placement has to be part of the text.
    int count(const std::string& call) const {
        int n = 0;
        for (const auto& c : calls)
            n += c == call;
        return n;
    }

    bool isSupported() const override { return supported; }
    // A repeated init replaces the key and units but adds another "init" entry, so count("init")
    // reveals it.
    void init(const std::string& key, const std::vector<std::string>& units) override {
        calls.push_back("init");
        appKey = key;
        adUnits = units;
        initialized = true;
    }
    bool isInitialized() const override { return initialized; }
    bool isInterstitialReady() const override { return interstitialReady; }
    void loadInterstitial() override { calls.push_back("loadInterstitial"); }
    void showInterstitial(const std::string& placement) override {
        calls.push_back("showInterstitial:" + placement);
        // Each event is copied from the script, which is not used up: a second show raises the
        // same events again.
        for (auto e : onShowInterstitial)
            raise(e);
    }
    bool isRewardedVideoAvailable() const override { return rewardedAvailable; }
    void showRewardedVideo() override {
        calls.push_back("showRewardedVideo");
        for (auto e : onShowRewarded)
            raise(e);
    }
    void loadBanner(platform::ads::BannerEdge edge) override {
        calls.push_back(edge == platform::ads::BannerEdge::Top ? "loadBanner:top"
                                                               : "loadBanner:bottom");
    }
    void displayBanner() override { calls.push_back("displayBanner"); }
    void hideBanner() override { calls.push_back("hideBanner"); }
    void destroyBanner() override { calls.push_back("destroyBanner"); }
    void setConsent(bool consent) override {
        calls.push_back(consent ? "setConsent:true" : "setConsent:false");
        // Stays empty until consent is given or refused, which keeps "not asked" apart from false.
        consentValue = consent;
    }
    std::optional<bool> consent() const override { return consentValue; }
    std::string trackingAuthorisationStatus() const override { return tracking; }
    void requestTrackingAuthorisation(std::function<void(const std::string&)> done) override {
        calls.push_back("requestTrackingAuthorisation");
        // Runs before the request returns; an empty callback is skipped because calling one would
        // throw.
        if (done)
            done(tracking);
    }
    void registerAdNetwork() override { calls.push_back("registerAdNetwork"); }
    void setAdvertiserTrackingEnabled(bool enabled) override {
        calls.push_back(enabled ? "setAdvertiserTrackingEnabled:true"
                                : "setAdvertiserTrackingEnabled:false");
    }
    void onResume() override { calls.push_back("onResume"); }
    void onPause() override { calls.push_back("onPause"); }
    void validateIntegration() override { calls.push_back("validateIntegration"); }
};

}  // namespace support::ads
