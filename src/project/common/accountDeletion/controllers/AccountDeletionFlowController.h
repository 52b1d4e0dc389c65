#pragma once
// The request flow, started from the settings' delete-account button: two explanations, the
// request (only with a network; without one the no-internet window and nothing sent), the
// confirmation, then the end of the application.
#include <functional>
#include <memory>

#include "project/abstract/viewControllers/BaseViewController.h"

namespace project::common::accountDeletion::controllers {

class AccountDeletionAppTerminate;

class AccountDeletionFlowController : public abstract::viewControllers::BaseViewController {
public:
    static std::shared_ptr<AccountDeletionFlowController> create() {
        return std::make_shared<AccountDeletionFlowController>();
    }
    void dispose() override;

protected:
    void onStart() override;

private:
    // Adds a step, listening to its completion before the flow's own handling.
    template <class Step>
    std::shared_ptr<Step> addStep(std::shared_ptr<Step> step, std::function<void()> onDone);
    // The member, called only while the flow is alive and not disposed.
    std::function<void()> guarded(void (AccountDeletionFlowController::*member)());
    void finish();
    void openInfo();
    void openRequest();
    void onDeletionRequested();
    void end();

    std::shared_ptr<AccountDeletionAppTerminate> _terminator;
    std::shared_ptr<abstract::interfaces::IViewController> _request;
};

}  // namespace project::common::accountDeletion::controllers
