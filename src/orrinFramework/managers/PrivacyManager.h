#pragma once
// The privacy manager: leads a player from the first start to running ads. The policy must be
// accepted; then the cloud is asked once whether the player is inside the GDPR region; inside
// it the consent page asks about personalised ads (again whenever the consent version grows);
// then the ad provider starts. It knows the game only through the API connector and the
// publisher interface. The application builds one for the process.
#include <functional>
#include <memory>
#include <optional>

#include "orrinFramework/interfaces/IPrivacyManager.h"
#include "orrinFramework/interfaces/IPrivacyPublisher.h"
#include "orrinFramework/interfaces/IProjectAPIConnector.h"
#include "platform/display/Rectangle.h"

namespace orrinFramework::managers {

class ConsentManagerError;

class PrivacyManager : public interfaces::IPrivacyManager,
                       public std::enable_shared_from_this<PrivacyManager> {
public:
    PrivacyManager(std::shared_ptr<interfaces::IProjectAPIConnector> connector,
                   std::shared_ptr<interfaces::IPrivacyPublisher> publisher);
    ~PrivacyManager() override;
    PrivacyManager(const PrivacyManager&) = delete;
    PrivacyManager& operator=(const PrivacyManager&) = delete;

    void init() override;
    bool isPolicyAccepted() const override;
    bool consentOpen() const override;
    util::EventSender& acceptedPPEvent() override { return *_acceptedPPEvent; }
    util::EventSender& consentClosed() override { return *_consentClosed; }
    util::EventSender& noInternetConnection() override { return *_noInternetConnection; }
    void checkPolicyAcceptance(std::function<void()> onAccept) override;
    void checkGDPR() override;
    void onFirstGateDestroyed(std::function<void()> onAccepted) override;
    void showPrivacyOptionsToUser() override;
    void prepareAds() override;

    // The rectangle the consent page covers (device pixels); the runtime's viewport unless set.
    void setViewPort(std::function<platform::display::Rectangle()> viewPort) {
        _viewPort = std::move(viewPort);
    }

private:
    void showConsentDialog();
    void forceShowConsentDialog(bool secondLayer = false);
    void onConsentAnswer(bool accepted);
    void onConsentFailed(const ConsentManagerError& error);
    void onWebViewClosed();
    bool ready() const;
    bool settled() const;

    std::shared_ptr<interfaces::IProjectAPIConnector> _connector;
    std::shared_ptr<interfaces::IPrivacyPublisher> _publisher;
    std::function<platform::display::Rectangle()> _viewPort;
    std::shared_ptr<util::EventSender> _acceptedPPEvent;
    std::shared_ptr<util::EventSender> _consentClosed;
    std::shared_ptr<util::EventSender> _noInternetConnection;
    // The listeners this manager adds to others' events (kept to remove them).
    std::optional<util::EventSender::Listener> _idsListener;
    std::optional<util::EventSender::Listener> _closedListener;
};

}  // namespace orrinFramework::managers
