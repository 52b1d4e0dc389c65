#pragma once
// A flow step that shows one dialog on the current screen and completes when the dialog is
// removed, whatever closed it. A subclass's onStart() passes createDialog() to addDialog(),
// then calls the base onStart(). The screen, not the step, destroys the dialog.
#include <memory>

#include "project/abstract/viewControllers/BaseViewController.h"

namespace project::dialog {
class Dialog;
}
namespace project::screen {
class Screen;
}
namespace project::app {
class Application;
}

namespace project::abstract::viewControllers {

class BaseDialogViewController : public BaseViewController {
public:
    void dispose() override;

protected:
    virtual std::shared_ptr<dialog::Dialog> createDialog() { return nullptr; }
    virtual void addDialog(const std::shared_ptr<dialog::Dialog>& dialog);
    virtual void onDialogRemoved(const orrinFramework::util::EventSender::Sender& sender);
    virtual std::shared_ptr<screen::Screen> currentScreen() const;
    static app::Application& app();

private:
    void stopListening();
    std::weak_ptr<dialog::Dialog> _dialog;
};

}  // namespace project::abstract::viewControllers
