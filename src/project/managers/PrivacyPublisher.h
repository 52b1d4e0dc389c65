#pragma once
// The privacy manager's view of the game: the publisher utility's policy alerts and consent
// answer, the ad provider, the cloud's region check and the consent row.
#include "orrinFramework/interfaces/IPrivacyPublisher.h"

namespace project::managers {

class PrivacyPublisher final : public orrinFramework::interfaces::IPrivacyPublisher {
public:
    // Starts the ad provider; unset, starting it does nothing.
    using AdsStarter = std::function<void()>;
    explicit PrivacyPublisher(AdsStarter startAds = {}, std::function<void()> hideBanner = {})
        : _startAds(std::move(startAds)), _hideBanner(std::move(hideBanner)) {}

    bool isPPAccepted() const override;
    void showPPAccept(std::function<void()> onAccepted) override;
    void showPrivacySettings(std::function<void(bool)> onChange) override;
    void openPrivacyPolicy() override;
    bool isConsentAsked() const override;
    void consentOptIn(std::function<void(bool)> onNewAnswer) override;
    void consentOptOut(std::function<void(bool)> onNewAnswer) override;
    void checkIDFA() override;
    void initAdsProvider() override;
    void hideBanner() override;
    void callIsGDPR(std::function<void(const std::optional<nlohmann::json>&)> done) override;
    void sendConsent(const nlohmann::json& record) override;
    std::string consentDateText() const override;

    int adsStarts() const { return _adsStarts; }

private:
    AdsStarter _startAds;
    std::function<void()> _hideBanner;
    int _adsStarts = 0;
};

}  // namespace project::managers
