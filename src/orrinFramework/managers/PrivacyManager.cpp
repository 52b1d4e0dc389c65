#include "orrinFramework/managers/PrivacyManager.h"

#include "orrinFramework/managers/ConsentManager.h"
#include "orrinFramework/managers/DeviceNetworkManager.h"
#include "platform/app/Runtime.h"
#include "platform/display/Stage.h"

namespace orrinFramework::managers {

using util::EventSender;

PrivacyManager::PrivacyManager(std::shared_ptr<interfaces::IProjectAPIConnector> connector,
                               std::shared_ptr<interfaces::IPrivacyPublisher> publisher)
    : _connector(std::move(connector)),
      _publisher(std::move(publisher)),
      _acceptedPPEvent(EventSender::create(this)),
      _consentClosed(EventSender::create(this)),
      _noInternetConnection(EventSender::create(this)) {}

PrivacyManager::~PrivacyManager() {
    if (_connector && _idsListener)
        _connector->onUserIDsGathered().removeListener(*_idsListener);
    if (_closedListener)
        ConsentManager::getInstance()->webViewClosed().removeListener(*_closedListener);
}

void PrivacyManager::init() {
    if (isPolicyAccepted())
        checkGDPR();
}

bool PrivacyManager::isPolicyAccepted() const {
    return _publisher && _publisher->isPPAccepted();
}

bool PrivacyManager::consentOpen() const {
    return ConsentManager::getInstance()->consentOpen();
}

void PrivacyManager::checkPolicyAcceptance(std::function<void()> onAccept) {
    if (isPolicyAccepted() || !_publisher)
        return;
    const std::weak_ptr<PrivacyManager> weak = weak_from_this();
    _publisher->showPPAccept([weak, onAccept = std::move(onAccept)] {
        if (onAccept)
            onAccept();
        if (auto self = weak.lock())
            self->_acceptedPPEvent->dispatch();
    });
}

void PrivacyManager::onFirstGateDestroyed(std::function<void()> onAccepted) {
    if (!isPolicyAccepted())
        checkPolicyAcceptance(std::move(onAccepted));
    else
        showConsentDialog();
}

// ---- the region check and the consent decision ---------------------------------------------
void PrivacyManager::checkGDPR() {
    if (!_connector || !_publisher)
        return;
    const std::weak_ptr<PrivacyManager> weak = weak_from_this();
    auto afterCheck = [weak] {
        auto self = weak.lock();
        if (!self)
            return;
        self->_connector->updatePlayer();
        if (self->_connector->isPlayerRegistered()) {
            self->showConsentDialog();
            return;
        }
        if (!self->_idsListener)
            self->_idsListener.emplace([weak] {
                if (auto me = weak.lock())
                    me->showConsentDialog();
            });
        self->_connector->onUserIDsGathered().addListener(*self->_idsListener);
    };
    if (_connector->checkedForGDPR()) {
        afterCheck();
        return;
    }
    _publisher->callIsGDPR([weak, afterCheck](const std::optional<nlohmann::json>& reply) {
        auto self = weak.lock();
        if (!self)
            return;
        if (!reply || !reply->is_object() || !reply->contains("result")) {
            self->prepareAds();
            return;
        }
        const auto& result = (*reply)["result"];
        // The truth of the reply: false, 0, "" and null count as outside.
        const bool inside = result.is_boolean()  ? result.get<bool>()
                            : result.is_number() ? result.get<double>() != 0
                            : result.is_string() ? !result.get<std::string>().empty()
                                                 : !result.is_null();
        self->_connector->setCheckedForGDPR(true);
        self->_connector->setIsInsideGDPR(inside);
        afterCheck();
    });
}

bool PrivacyManager::ready() const {
    return _connector && _connector->checkedForGDPR() && _connector->isPlayerRegistered() &&
           _connector->isAppResponsive();
}

bool PrivacyManager::settled() const {
    return (_publisher && _publisher->isConsentAsked()) ||
           (_connector && !_connector->isInsideGDPR());
}

void PrivacyManager::showConsentDialog() {
    const bool isSettled = settled(), isReady = ready();
    if (!(isSettled && !isReady) && _connector && _idsListener)
        _connector->onUserIDsGathered().removeListener(*_idsListener);
    if (isSettled)
        prepareAds();
    else if (isReady)
        forceShowConsentDialog(false);
}

void PrivacyManager::forceShowConsentDialog(bool secondLayer) {
    if (!DeviceNetworkManager::instance().isReachable()) {
        _noInternetConnection->dispatch();
        return;
    }
    platform::display::Rectangle viewPort{};
    if (_viewPort) {
        viewPort = _viewPort();
    } else if (auto* runtime = platform::app::Runtime::current(); runtime && runtime->stage()) {
        viewPort = runtime->stage()->viewport();
    }
    auto consent = ConsentManager::getInstance();
    consent->setPublisher(_publisher);
    const std::weak_ptr<PrivacyManager> weak = weak_from_this();
    const bool opened = consent->showConsent(
        viewPort, _connector ? _connector->serverURL() : std::string(),
        [weak](bool accepted) {
            if (auto self = weak.lock())
                self->onConsentAnswer(accepted);
        },
        [weak](const ConsentManagerError& error) {
            if (auto self = weak.lock())
                self->onConsentFailed(error);
        },
        secondLayer);
    if (!opened)
        return;
    if (!_closedListener)
        _closedListener.emplace([weak] {
            if (auto self = weak.lock())
                self->onWebViewClosed();
        });
    consent->webViewClosed().addListener(*_closedListener);
}

void PrivacyManager::onConsentAnswer(bool accepted) {
    if (!_publisher)
        return;
    nlohmann::json player = nullptr;
    if (_connector)
        player = {
            {"__type", "Pointer"}, {"className", "Player"}, {"objectId", _connector->playerId()}};
    _publisher->sendConsent({{"type", "personalisedAds"},
                             {"playerId", player},
                             {"accepted", accepted},
                             {"acceptionDateUTC", _publisher->consentDateText()}});
}

void PrivacyManager::onConsentFailed(const ConsentManagerError& error) {
    if (error.reason() != ConsentManagerError::TIMEOUT)
        return;
    if (_closedListener)
        ConsentManager::getInstance()->webViewClosed().removeListener(*_closedListener);
    _noInternetConnection->dispatch();
}

void PrivacyManager::onWebViewClosed() {
    if (_closedListener)
        ConsentManager::getInstance()->webViewClosed().removeListener(*_closedListener);
    prepareAds();
}

void PrivacyManager::prepareAds() {
    if (_publisher) {
        _publisher->checkIDFA();
        _publisher->initAdsProvider();
    }
    _consentClosed->dispatch();
}

void PrivacyManager::showPrivacyOptionsToUser() {
    if (!_publisher)
        return;
    if (_connector && _connector->checkedForGDPR() && _connector->isInsideGDPR()) {
        const std::weak_ptr<PrivacyManager> weak = weak_from_this();
        _publisher->showPrivacySettings([weak](bool) {
            if (auto self = weak.lock())
                self->forceShowConsentDialog(true);
        });
        _publisher->hideBanner();
    } else {
        _publisher->openPrivacyPolicy();
    }
}

}  // namespace orrinFramework::managers
