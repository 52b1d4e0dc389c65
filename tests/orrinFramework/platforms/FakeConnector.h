/*
 * Answers the platform's questions with fixed values and leaves the remaining actions empty, so a
 * test drives only the parts it needs. The connector makes its own privacy manager and hands the
 * same object to the platform and, through a public member, to the test. Back-key handlers are
 * stored in call order and not run, which lets the test decide when to call them.
 */
#pragma once
// A game connector and privacy manager for the platform tests: records the back-key handlers
// handed over and owns the events the platform listens to.
#include <functional>
#include <memory>
#include <vector>

#include "orrinFramework/interfaces/IPrivacyManager.h"
#include "orrinFramework/interfaces/IProjectAPIConnector.h"

namespace support::orrin {

class FakePrivacyManager : public orrinFramework::interfaces::IPrivacyManager {
public:
    bool isPolicyAccepted() const override { return false; }
    void init() override {}
    // The callback is dropped without being called, so code that waits for the acceptance does not
    // go on; a test announces it by dispatching the event instead.
    void checkPolicyAcceptance(std::function<void()>) override {}
    void onFirstGateDestroyed(std::function<void()>) override {}
    void checkGDPR() override {}
    bool consentOpen() const override { return false; }
    orrinFramework::util::EventSender& acceptedPPEvent() override { return _accepted; }
    orrinFramework::util::EventSender& consentClosed() override { return _consent; }
    orrinFramework::util::EventSender& noInternetConnection() override { return _noInternet; }
    void showPrivacyOptionsToUser() override {}
    void prepareAds() override {}

private:
    // Each event is built with this object as its sender, which is what listeners with a sender
    // parameter receive.
    orrinFramework::util::EventSender _noInternet{this};
    orrinFramework::util::EventSender _accepted{this};
    orrinFramework::util::EventSender _consent{this};
};

class FakeConnector : public orrinFramework::interfaces::IProjectAPIConnector {
public:
    bool isAppResponsive() const override { return true; }
    std::string serverURL() const override { return "https://127.0.0.1"; }
    std::string playerId() const override { return ""; }
    void updatePlayer() override {}
    void updateDevice() override {}
    void saveData() override {}
    bool checkedForGDPR() const override { return false; }
    void setCheckedForGDPR(bool) override {}
    bool isATTAsked() const override { return false; }
    void setIsATTAsked(bool) override {}
    bool isInsideGDPR() const override { return false; }
    void setIsInsideGDPR(bool) override {}
    bool isPlayerRegistered() const override { return false; }
    // Converts to the interface pointer, while the member keeps the concrete type so that tests
    // need no cast.
    std::shared_ptr<orrinFramework::interfaces::IPrivacyManager> privacyManager() const override {
        return privacy;
    }
    orrinFramework::util::EventSender& onUserIDsGathered() override { return idsGathered; }
    void handleAndroidBackButton(std::function<void()> handler) override {
        // Empty functions are stored too, since they stand for the standard action. The size
        // therefore counts the calls that reached the connector.
        handled.push_back(std::move(handler));
    }
    orrinFramework::util::EventSender& screenChangedEvent() override { return screenChanged; }

    std::shared_ptr<FakePrivacyManager> privacy = std::make_shared<FakePrivacyManager>();
    orrinFramework::util::EventSender idsGathered{this};
    orrinFramework::util::EventSender screenChanged{this};
    std::vector<std::function<void()>> handled;
};

}  // namespace support::orrin
