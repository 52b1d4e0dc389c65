#pragma once
// Rewarded ads for tests above the publisher utility: a scripted mediation behind the real ads
// provider, installed as the utility's provider, and a reachable network. A view is answered
// at once: played to the end, closed early, or failing.
#include <memory>

#include "DIZeroroRezor.h"
#include "ads/IronSourceAdsProvider.h"
#include "orrinFramework/managers/DeviceNetworkManager.h"
#include "support/ads/FakeAdMediation.h"

namespace support::game {

class FakeNetworkInfo final : public orrinFramework::managers::DeviceNetworkManager::NetworkInfo {
public:
    bool reachable = true;
    bool isSupported() const override { return true; }
    bool isReachable() const override { return reachable; }
    void subscribe(std::function<void()>) override {}
    void unsubscribe() override {}
};

class ScriptedRewardedAds {
public:
    enum class Answer { Rewarded, ClosedEarly, Fails };

    ScriptedRewardedAds() {
        service->rewardedAvailable = true;
        answer(Answer::Rewarded);
        install();
    }
    // Installs the provider and the network; again after a reset of the process's services.
    void install() {
        DIZeroroRezor::setAdsProviderForTests(
            std::make_shared<::ads::IronSourceAdsProvider>(service));
        orrinFramework::managers::DeviceNetworkManager::setNetworkInfo(network);
    }
    ~ScriptedRewardedAds() {
        DIZeroroRezor::setAdsProviderForTests(nullptr);
        orrinFramework::managers::DeviceNetworkManager::setNetworkInfo(nullptr);
    }
    ScriptedRewardedAds(const ScriptedRewardedAds&) = delete;
    ScriptedRewardedAds& operator=(const ScriptedRewardedAds&) = delete;

    void answer(Answer a) {
        using E = platform::ads::MediationEvent;
        switch (a) {
            case Answer::Rewarded:
                service->onShowRewarded = {E::RewardedVideoOpened, E::RewardedVideoRewarded,
                                           E::RewardedVideoClosed};
                break;
            case Answer::ClosedEarly:
                service->onShowRewarded = {E::RewardedVideoOpened, E::RewardedVideoClosed};
                break;
            case Answer::Fails:
                service->onShowRewarded = {E::RewardedVideoShowFailed};
                break;
        }
    }

    std::shared_ptr<support::ads::FakeAdMediation> service =
        std::make_shared<support::ads::FakeAdMediation>();
    std::shared_ptr<FakeNetworkInfo> network = std::make_shared<FakeNetworkInfo>();
};

}  // namespace support::game
