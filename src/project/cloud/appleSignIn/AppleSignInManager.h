#pragma once
// Apple sign-in: links the install to the cloud player of an Apple user id and unlinks it
// again. Where the platform has no Apple sign-in (here) isSignedIn is false whatever the save
// store holds, and nothing shows an Apple control.
//
// Sections: state; sign-in; disconnect; the cloud bootstrap's Apple path.
#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "orrinFramework/util/EventSender.h"
#include "project/abstract/Controller.h"

namespace project::cloud::appleSignIn {

class AppleSignInFacade;

class AppleSignInManager : public abstract::Controller {
public:
    // The platform's facade (this platform's reports no support).
    explicit AppleSignInManager(std::shared_ptr<AppleSignInFacade> facade = nullptr);
    ~AppleSignInManager() override;

    bool isSupported() const;
    // Supported, with an Apple user id stored and active.
    bool isSignedIn() const;

    void startAppleSingIn();
    void startDisconnect();
    // The Apple path of the cloud bootstrap (only where supported).
    void startSyncWithParse();

    const std::shared_ptr<orrinFramework::util::EventSender>& successLoginEvent() const {
        return _successLoginEvent;
    }
    const std::shared_ptr<orrinFramework::util::EventSender>& errorLoginEvent() const {
        return _errorLoginEvent;
    }
    const std::shared_ptr<orrinFramework::util::EventSender>& successDisconnectEvent() const {
        return _successDisconnectEvent;
    }
    const std::shared_ptr<AppleSignInFacade>& facade() const { return _facade; }
    void destroy() override;

    // The row a new player of this Part starts with.
    static nlohmann::json newPlayerRow();

private:
    void onFacadeSuccess();
    void onFacadeError();
    void unlistenFacade();
    void link(const nlohmann::json& devices);
    void updateCurrentPlayer();
    // A new player row for this install; then(id) with its id once it has one.
    void createNewPlayer(std::function<void(const std::string&)> then);
    void adoptNewPlayer(const std::string& id, bool syncPlayer);

    std::shared_ptr<AppleSignInFacade> _facade;
    std::shared_ptr<orrinFramework::util::EventSender> _successLoginEvent;
    std::shared_ptr<orrinFramework::util::EventSender> _errorLoginEvent;
    std::shared_ptr<orrinFramework::util::EventSender> _successDisconnectEvent;
    std::shared_ptr<bool> _alive = std::make_shared<bool>(true);
};

}  // namespace project::cloud::appleSignIn
