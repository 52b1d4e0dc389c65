/*
 * Creates the dialog and adds it before the base's onStart() runs, so the base starts with the
 * dialog already handed over.
 */
#include "project/dialog/NoInternetDialogController.h"

#include "project/dialog/NoInternetDialog.h"

namespace project::dialog {

std::shared_ptr<Dialog> NoInternetDialogController::createDialog() {
    return Dialog::create<NoInternetDialog>();
}

void NoInternetDialogController::onStart() {
    addDialog(createDialog());
    BaseDialogViewController::onStart();
}

}  // namespace project::dialog
