#include "project/dialog/settings/SettingsDialog.h"

namespace project::dialog::settings {

void SettingsDialog::build() {
    _dWidth = static_cast<int>(adapt(1000));
    _dHeight = static_cast<int>(adapt(900));
    createBlackBack();
    createPanel();
    createDialogNew();
    createTitle(getText("settings"));
    createCloseButton();
}

void SettingsDialog::destroy() {
    if (isDisposed)
        return;
    deleteAccountEvent->destroy();
    Dialog::destroy();
}

}  // namespace project::dialog::settings
