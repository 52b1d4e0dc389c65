#pragma once
// The shared part of the three steps that show an AccountDeletionInfoDialog: the dialog with
// the step's texts, and the two outcome events (the action, the cancel or close). The step
// completes when its dialog is removed.
#include <memory>
#include <string>
#include <vector>

#include "project/abstract/viewControllers/BaseDialogViewController.h"

namespace project::common::accountDeletion::dialogs {
class AccountDeletionInfoDialog;
}

namespace project::common::accountDeletion::controllers {

class AccountDeletionInfoStepController
    : public abstract::viewControllers::BaseDialogViewController {
public:
    struct Texts {
        std::string title;                      // text ids
        std::vector<std::string> descriptions;  // text ids
        std::string action;                     // text id
        bool needClose;
    };
    explicit AccountDeletionInfoStepController(Texts texts);
    void dispose() override;
    const std::shared_ptr<dialogs::AccountDeletionInfoDialog>& dialog() const { return _dialog; }

protected:
    std::shared_ptr<dialog::Dialog> createDialog() override;
    void onStart() override;
    void onDialogRemoved(const orrinFramework::util::EventSender::Sender& sender) override;

    const std::shared_ptr<orrinFramework::util::EventSender> _actionEvent;
    const std::shared_ptr<orrinFramework::util::EventSender> _cancelEvent;

private:
    void unlisten();
    Texts _texts;
    std::shared_ptr<dialogs::AccountDeletionInfoDialog> _dialog;
};

}  // namespace project::common::accountDeletion::controllers
