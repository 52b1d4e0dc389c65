#pragma once
// The first explanation of a deletion request: play on, or go on to the request.
#include "project/common/accountDeletion/controllers/AccountDeletionInfoStepController.h"

namespace project::common::accountDeletion::controllers {

class AccountDeletionInfoDialogController : public AccountDeletionInfoStepController {
public:
    AccountDeletionInfoDialogController()
        : AccountDeletionInfoStepController(
              {"account_deletion_title",
               {"account_deletion_desc1", "account_deletion_desc2", "account_deletion_desc3"},
               "play_on_for",
               true}) {}
    const std::shared_ptr<orrinFramework::util::EventSender>& deletionSelected() const {
        return _actionEvent;
    }
    const std::shared_ptr<orrinFramework::util::EventSender>& canceled() const {
        return _cancelEvent;
    }
};

}  // namespace project::common::accountDeletion::controllers
