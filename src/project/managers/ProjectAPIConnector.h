#pragma once
// The game's side of the framework's privacy manager: every answer is read from the save store
// and the application's managers at the moment it is asked, and the privacy facts the manager
// learns are written back into the save store. Made once by the application and handed to the
// privacy manager; a second instance breaks the singleton rule.
//
// The managers it forwards to (the cloud record writer, the cloud manager, the screen manager,
// the privacy manager) are reached through Links that the application fills in when it builds
// them; until then a read answers "not yet" (not responsive, no privacy manager) and a call does
// nothing, and the two events are stand-ins that are never raised.
#include <functional>
#include <memory>
#include <string>

#include "orrinFramework/abstract/Singleton.h"
#include "orrinFramework/interfaces/IProjectAPIConnector.h"

namespace project::managers {

class ProjectAPIConnector : public orrinFramework::abstract::Singleton,
                            public orrinFramework::interfaces::IProjectAPIConnector {
public:
    static constexpr const char* QUALIFIED_NAME = "project.managers.ProjectAPIConnector";

    struct Links {
        // app.wasLoadedToResponsiveState
        std::function<bool()> isAppResponsive;
        // app.parseDB->updatePlayer() / updateDevice()
        std::function<void()> updatePlayer;
        std::function<void()> updateDevice;
        std::function<std::shared_ptr<orrinFramework::interfaces::IPrivacyManager>()>
            privacyManager;
        // app.cloudManager->onUserIDsGathered, app.screenManager->onChangeEvent
        std::function<orrinFramework::util::EventSender*()> onUserIDsGathered;
        std::function<orrinFramework::util::EventSender*()> screenChangedEvent;
    };

    explicit ProjectAPIConnector(Links links = {});
    // The application fills a link in once its manager exists.
    Links& links() { return _links; }

    bool isAppResponsive() const override;
    std::string serverURL() const override;
    std::string playerId() const override;
    void updatePlayer() override;
    void updateDevice() override;
    void saveData() override;
    bool checkedForGDPR() const override;
    void setCheckedForGDPR(bool value) override;
    bool isATTAsked() const override;
    void setIsATTAsked(bool value) override;
    bool isInsideGDPR() const override;
    void setIsInsideGDPR(bool value) override;
    bool isPlayerRegistered() const override;
    std::shared_ptr<orrinFramework::interfaces::IPrivacyManager> privacyManager() const override;
    orrinFramework::util::EventSender& onUserIDsGathered() override;
    void handleAndroidBackButton(std::function<void()> handler) override;
    orrinFramework::util::EventSender& screenChangedEvent() override;

private:
    Links _links;
    orrinFramework::util::EventSender _noUserIDsGathered;
    orrinFramework::util::EventSender _noScreenChanges;
};

}  // namespace project::managers
