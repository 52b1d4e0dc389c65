#pragma once
// A flow step that shows a NoInternetDialog on the current screen and completes once it has
// gone.
#include "project/abstract/viewControllers/BaseDialogViewController.h"

namespace project::dialog {

class NoInternetDialogController : public abstract::viewControllers::BaseDialogViewController {
protected:
    std::shared_ptr<Dialog> createDialog() override;
    void onStart() override;
};

}  // namespace project::dialog
