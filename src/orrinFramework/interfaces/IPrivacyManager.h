#pragma once
// The framework's privacy manager as the rest of the framework sees it: the policy acceptance,
// the GDPR check, the consent step and the start of the ads.
#include <functional>

#include "orrinFramework/util/EventSender.h"

namespace orrinFramework::interfaces {

class IPrivacyManager {
public:
    virtual ~IPrivacyManager() = default;
    // Starts the GDPR check when the policy is accepted.
    virtual void init() = 0;
    // The publisher utility's record of the policy acceptance.
    virtual bool isPolicyAccepted() const = 0;
    // The consent web view is open.
    virtual bool consentOpen() const = 0;
    // Raised (no argument) when the policy is accepted in an alert this manager opened.
    virtual util::EventSender& acceptedPPEvent() = 0;
    // Raised (no argument) each time ads were prepared.
    virtual util::EventSender& consentClosed() = 0;
    // Raised (no argument) when the consent page cannot open for lack of network or timed out.
    virtual util::EventSender& noInternetConnection() = 0;
    // Shows the native acceptance dialog when the policy is not accepted yet; on acceptance
    // calls onAccept and raises acceptedPPEvent.
    virtual void checkPolicyAcceptance(std::function<void()> onAccept) = 0;
    virtual void checkGDPR() = 0;
    virtual void onFirstGateDestroyed(std::function<void()> onAccepted) = 0;
    // The settings dialog's privacy button.
    virtual void showPrivacyOptionsToUser() = 0;
    virtual void prepareAds() = 0;
};

}  // namespace orrinFramework::interfaces
