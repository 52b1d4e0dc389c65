/*
 * Configures the shared information step with the texts of the request and gives its inherited
 * events the names a request flow listens for.
 */
#pragma once
// The request itself: delete (after 15 days), or cancel.
#include "project/common/accountDeletion/controllers/AccountDeletionInfoStepController.h"

namespace project::common::accountDeletion::controllers {

class AccountDeletionRequestDialogController : public AccountDeletionInfoStepController {
public:
    // The final true asks for a close button, which counts as a cancel; the restart dialog passes
    // false there.
    AccountDeletionRequestDialogController()
        : AccountDeletionInfoStepController(
              {"account_deletion_title",
               {"account_deletion_desc4", "account_deletion_desc5", "account_deletion_desc6"},
               "account_deletion_btn_delete",
               true}) {}
    // Reports the tap on the delete button only. Nothing is recorded or sent here; the listening
    // flow does that.
    const std::shared_ptr<orrinFramework::util::EventSender>& deletionRequested() const {
        return _actionEvent;
    }
    const std::shared_ptr<orrinFramework::util::EventSender>& canceled() const {
        return _cancelEvent;
    }
};

}  // namespace project::common::accountDeletion::controllers
