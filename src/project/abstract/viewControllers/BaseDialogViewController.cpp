/*
 * Ties the step's completion to the dialog's removeEvent. addDialog() subscribes,
 * onDialogRemoved() unsubscribes and completes, and dispose() unsubscribes without completing. The
 * dialog is held weakly, so stopListening() has to lock it first and does nothing if it is gone.
 */
#include "project/abstract/viewControllers/BaseDialogViewController.h"

#include "project/app/Application.h"
#include "project/dialog/Dialog.h"
#include "project/screen/Screen.h"
#include "project/screen/ScreenManager.h"

namespace project::abstract::viewControllers {

app::Application& BaseDialogViewController::app() {
    return app::Application::instance();
}

std::shared_ptr<screen::Screen> BaseDialogViewController::currentScreen() const {
    const auto& manager = app().screenManager;
    return manager ? manager->currentScreen : nullptr;
}

void BaseDialogViewController::addDialog(const std::shared_ptr<dialog::Dialog>& dialog) {
    if (!dialog)
        return;
    _dialog = dialog;
    // Subscribed before the screen receives the dialog, so a removal during the adding is not
    // missed.
    dialog->removeEvent->addListener(this, &BaseDialogViewController::onDialogRemoved);
    if (auto screen = currentScreen())
        screen->addDialog(dialog);
}

void BaseDialogViewController::onDialogRemoved(
    const orrinFramework::util::EventSender::Sender& sender) {
    if (auto* dialog = sender.as<dialog::Dialog>())
        dialog->removeEvent->removeListener(this, &BaseDialogViewController::onDialogRemoved);
    // Cleared before complete(), because a parent step answers completion by disposing this one,
    // and stopListening() then finds no dialog left.
    _dialog.reset();
    complete();
}

void BaseDialogViewController::stopListening() {
    if (auto dialog = _dialog.lock())
        dialog->removeEvent->removeListener(this, &BaseDialogViewController::onDialogRemoved);
    _dialog.reset();
}

void BaseDialogViewController::dispose() {
    // The dialog may outlive the step: it must not call back into a disposed one.
    stopListening();
    BaseViewController::dispose();
}

}  // namespace project::abstract::viewControllers
