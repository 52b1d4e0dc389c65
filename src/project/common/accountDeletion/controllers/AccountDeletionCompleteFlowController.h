#pragma once
// Carries out a due deletion: starts the complete deletion, and once the player is erased
// shows the native alert that the data is gone; completes when the alert closes (at once when
// no alert can be shown).
#include <memory>

#include "project/abstract/viewControllers/BaseViewController.h"

namespace platform::device {
class AlertService;
}

namespace project::common::accountDeletion::controllers {

class AccountDeletionCompleteFlowController : public abstract::viewControllers::BaseViewController {
public:
    // The native alerts (the desktop's unless a test hands a double; null: back to it).
    static void setAlertService(std::shared_ptr<platform::device::AlertService> alerts);
    static std::shared_ptr<platform::device::AlertService> alertService();
    void dispose() override;

protected:
    void onStart() override;

private:
    void onPlayerDeleted();
    void stopListening();
    std::shared_ptr<orrinFramework::util::EventSender> _listened;
};

}  // namespace project::common::accountDeletion::controllers
