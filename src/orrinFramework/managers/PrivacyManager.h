#pragma once
// The privacy manager: the player's acceptance of the privacy policy, the GDPR check and the
// consent step, built on the game's API connector; one per process.
//
// What stands here is what the application shell's start-up relies on: the acceptance as the
// publisher utility records it and the two events. The native acceptance dialog, the cloud's
// "isGDPR" question and the consent web window arrive with the platform-services subsystem;
// until then nothing asks the player, so a policy that is not accepted stays so.
#include <functional>
#include <memory>

#include "orrinFramework/interfaces/IPrivacyManager.h"
#include "orrinFramework/interfaces/IProjectAPIConnector.h"

namespace orrinFramework::managers {

class PrivacyManager : public interfaces::IPrivacyManager {
public:
    explicit PrivacyManager(std::shared_ptr<interfaces::IProjectAPIConnector> connector)
        : _connector(std::move(connector)) {}

    // The publisher utility's record of the acceptance (kept here until that record exists).
    static inline bool policyAccepted = false;

    bool isPolicyAccepted() const override { return policyAccepted; }
    void init() override {
        if (isPolicyAccepted())
            checkGDPR();
    }
    void checkPolicyAcceptance(std::function<void()> onAccept) override {
        if (isPolicyAccepted())
            return;
        _pendingAccept = std::move(onAccept);
    }
    void onFirstGateDestroyed(std::function<void()> onAccepted) override {
        checkPolicyAcceptance(std::move(onAccepted));
    }
    void checkGDPR() override {}
    bool consentOpen() const override { return false; }
    util::EventSender& acceptedPPEvent() override { return _acceptedPPEvent; }
    util::EventSender& consentClosed() override { return _consentClosed; }

private:
    std::shared_ptr<interfaces::IProjectAPIConnector> _connector;
    std::function<void()> _pendingAccept;
    util::EventSender _acceptedPPEvent;
    util::EventSender _consentClosed;
};

}  // namespace orrinFramework::managers
