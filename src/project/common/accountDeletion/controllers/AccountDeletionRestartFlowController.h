#pragma once
// The flow of every main-menu show while a deletion request is pending: a due request is
// carried out (with a network) and the application ends; otherwise the player keeps the
// request (the application ends again) or cancels it. Without a network nothing is decided:
// the no-internet window, then the end of the application.
#include <memory>

#include "project/abstract/viewControllers/BaseViewController.h"

namespace project::common::accountDeletion::controllers {

class AccountDeletionAppTerminate;

class AccountDeletionRestartFlowController : public abstract::viewControllers::BaseViewController {
public:
    static std::shared_ptr<AccountDeletionRestartFlowController> create() {
        return std::make_shared<AccountDeletionRestartFlowController>();
    }
    void dispose() override;

protected:
    void onStart() override;

private:
    template <class Step>
    void addStep(std::shared_ptr<Step> step,
                 void (AccountDeletionRestartFlowController::*onDone)());
    void openNoInternetThenEnd();
    void onKeep();
    void onCancel();
    // Terminates the application, then completes the flow.
    void end();

    std::shared_ptr<AccountDeletionAppTerminate> _terminator;
};

}  // namespace project::common::accountDeletion::controllers
