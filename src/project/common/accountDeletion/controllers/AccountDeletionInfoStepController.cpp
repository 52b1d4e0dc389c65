/*
 * Builds an information dialog from text ids and passes its two button events on as the step's own
 * action and cancel events. Those senders exist from construction until dispose(), so a flow can
 * subscribe before the step starts. The dialog's listeners live shorter: createDialog() attaches
 * them, and they go when the dialog is removed or the step is disposed.
 */
#include "project/common/accountDeletion/controllers/AccountDeletionInfoStepController.h"

#include "project/abstract/Controller.h"
#include "project/common/accountDeletion/dialogs/AccountDeletionInfoDialog.h"

namespace project::common::accountDeletion::controllers {

using orrinFramework::util::EventSender;

AccountDeletionInfoStepController::AccountDeletionInfoStepController(Texts texts)
    : _actionEvent(EventSender::create(static_cast<abstract::interfaces::IViewController*>(this))),
      _cancelEvent(EventSender::create(static_cast<abstract::interfaces::IViewController*>(this))),
      _texts(std::move(texts)) {}

std::shared_ptr<dialog::Dialog> AccountDeletionInfoStepController::createDialog() {
    using abstract::Controller;
    std::vector<std::string> descriptions;
    for (const auto& id : _texts.descriptions)
        descriptions.push_back(Controller::getText(id));
    _dialog = dialog::Dialog::create<dialogs::AccountDeletionInfoDialog>(
        Controller::getText(_texts.title), std::move(descriptions),
        Controller::getText(_texts.action), _texts.needClose);
    // The lambdas capture the senders and not this, so a click never touches the step itself and
    // the senders stay allocated as long as the listeners do.
    const auto action = _actionEvent;
    const auto cancel = _cancelEvent;
    _dialog->actionButtonClicked->addListener([action] { action->dispatch(); });
    _dialog->cancelButtonClicked->addListener([cancel] { cancel->dispatch(); });
    return _dialog;
}

void AccountDeletionInfoStepController::onStart() {
    addDialog(createDialog());
    BaseDialogViewController::onStart();
}

void AccountDeletionInfoStepController::onDialogRemoved(const EventSender::Sender& sender) {
    // The buttons are disconnected before the base handles the removal, so a late click cannot
    // report an outcome for a step that is completing.
    unlisten();
    BaseDialogViewController::onDialogRemoved(sender);
}

void AccountDeletionInfoStepController::unlisten() {
    if (_dialog) {
        _dialog->actionButtonClicked->removeAllListeners();
        _dialog->cancelButtonClicked->removeAllListeners();
    }
    // After this dialog() returns null, and a second unlisten() from dispose() finds nothing to
    // do.
    _dialog.reset();
}

void AccountDeletionInfoStepController::dispose() {
    unlisten();
    // Destroyed only after unlisten(), so no dialog button still forwards to these senders.
    _actionEvent->destroy();
    _cancelEvent->destroy();
    BaseDialogViewController::dispose();
}

}  // namespace project::common::accountDeletion::controllers
