#pragma once
// What the privacy manager and the consent page need of the game's publisher utility and cloud
// client: the policy alerts and their saved answers, the consent answer, the start of the ads,
// the region check and the consent row. The game implements it once and hands it in.
#include <functional>
#include <optional>

#include <nlohmann/json.hpp>

namespace orrinFramework::interfaces {

class IPrivacyPublisher {
public:
    virtual ~IPrivacyPublisher() = default;
    virtual bool isPPAccepted() const = 0;
    // The acceptance alert; onAccepted once the player confirmed.
    virtual void showPPAccept(std::function<void()> onAccepted) = 0;
    // The privacy-settings alert; its "change" button calls onChange(true).
    virtual void showPrivacySettings(std::function<void(bool)> onChange) = 0;
    virtual void openPrivacyPolicy() = 0;
    // The saved consent answer is current.
    virtual bool isConsentAsked() const = 0;
    // Saves the answer; onNewAnswer(answer) when it is new or changed.
    virtual void consentOptIn(std::function<void(bool)> onNewAnswer) = 0;
    virtual void consentOptOut(std::function<void(bool)> onNewAnswer) = 0;
    virtual void checkIDFA() = 0;
    // Creates and starts the ad provider (once).
    virtual void initAdsProvider() = 0;
    virtual void hideBanner() = 0;
    // The cloud function "isGDPR": its reply, or nothing when the call failed.
    virtual void callIsGDPR(std::function<void(const std::optional<nlohmann::json>&)> done) = 0;
    // Sends the consent row (queued by the cloud writer when sending fails).
    virtual void sendConsent(const nlohmann::json& record) = 0;
    // The moment now, as the consent row writes it.
    virtual std::string consentDateText() const = 0;
};

}  // namespace orrinFramework::interfaces
