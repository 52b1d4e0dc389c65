#pragma once
// A pending request at start: keep it (the application ends again) or cancel it; no close button,
// the player must choose.
#include "project/common/accountDeletion/controllers/AccountDeletionInfoStepController.h"

namespace project::common::accountDeletion::controllers {

class AccountDeletionRestartDialogController : public AccountDeletionInfoStepController {
public:
    AccountDeletionRestartDialogController()
        : AccountDeletionInfoStepController(
              {"account_deletion_information_title",
               {"account_deletion_information_desc1", "account_deletion_information_desc2",
                "account_deletion_information_desc3"},
               "account_deletion_btn_delete",
               false}) {}
    const std::shared_ptr<orrinFramework::util::EventSender>& deletionConfirmed() const {
        return _actionEvent;
    }
    const std::shared_ptr<orrinFramework::util::EventSender>& deletionCanceled() const {
        return _cancelEvent;
    }
};

}  // namespace project::common::accountDeletion::controllers
