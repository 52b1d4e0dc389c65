#pragma once
// The settings window of the main menu, as far as the menu relies on it: a framed dialog with
// its title and close button, and the event that asks for the account deletion. Sound, music,
// language, mail, privacy, save progress and clear progress arrive with the accounts subsystem.
#include <memory>

#include "project/dialog/Dialog.h"

namespace project::dialog::settings {

class SettingsDialog : public Dialog {
public:
    // Raised when the player asks to delete the account (sender the dialog).
    const std::shared_ptr<orrinFramework::util::EventSender> deleteAccountEvent =
        orrinFramework::util::EventSender::create(this);
    void destroy() override;

protected:
    void build() override;
};

}  // namespace project::dialog::settings
