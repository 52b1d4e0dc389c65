#pragma once
// What the framework's privacy manager and back-key stack need of the game, and nothing more:
// the game implements it once (over its save store and managers) and hands it in.
#include <functional>
#include <memory>
#include <string>

#include "orrinFramework/util/EventSender.h"

namespace orrinFramework::interfaces {

class IPrivacyManager;

class IProjectAPIConnector {
public:
    virtual ~IProjectAPIConnector() = default;

    // True once the first screen is up and the first gate has gone.
    virtual bool isAppResponsive() const = 0;
    // The back end's HTTPS base address.
    virtual std::string serverURL() const = 0;
    virtual std::string playerId() const = 0;
    virtual void updatePlayer() = 0;
    virtual void updateDevice() = 0;
    virtual void saveData() = 0;
    // Stored at once when written.
    virtual bool checkedForGDPR() const = 0;
    virtual void setCheckedForGDPR(bool value) = 0;
    // Stored by the next saveData().
    virtual bool isATTAsked() const = 0;
    virtual void setIsATTAsked(bool value) = 0;
    // Stored at once when written.
    virtual bool isInsideGDPR() const = 0;
    virtual void setIsInsideGDPR(bool value) = 0;
    // Both cloud ids (player and device) are known.
    virtual bool isPlayerRegistered() const = 0;
    virtual std::shared_ptr<IPrivacyManager> privacyManager() const = 0;
    // Raised once the player's and the device's cloud ids are known.
    virtual util::EventSender& onUserIDsGathered() = 0;
    // The back-key handler the back-key stack chose (empty: the standard action).
    virtual void handleAndroidBackButton(std::function<void()> handler) = 0;
    // Raised whenever the current screen changes.
    virtual util::EventSender& screenChangedEvent() = 0;
};

}  // namespace orrinFramework::interfaces
