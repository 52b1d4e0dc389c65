/*
 * Shows the confirmation window as one step of a flow: onStart() creates the dialog and registers
 * it before the base class's own start runs, and the base handles the rest.
 */
#include "project/common/accountDeletion/controllers/AccountDeletionConfirmDialogController.h"

#include "project/common/accountDeletion/dialogs/AccountDeletionConfirmDialog.h"

namespace project::common::accountDeletion::controllers {

std::shared_ptr<dialog::Dialog> AccountDeletionConfirmDialogController::createDialog() {
    return dialog::Dialog::create<dialogs::AccountDeletionConfirmDialog>();
}

void AccountDeletionConfirmDialogController::onStart() {
    addDialog(createDialog());
    BaseDialogViewController::onStart();
}

}  // namespace project::common::accountDeletion::controllers
