#pragma once
// Shows the confirmation of a recorded request; completes when it has gone.
#include "project/abstract/viewControllers/BaseDialogViewController.h"

namespace project::common::accountDeletion::controllers {

class AccountDeletionConfirmDialogController
    : public abstract::viewControllers::BaseDialogViewController {
protected:
    std::shared_ptr<dialog::Dialog> createDialog() override;
    void onStart() override;
};

}  // namespace project::common::accountDeletion::controllers
