#pragma once
// The question whether to leave an event level: the text "exit_event_level" and one button
// "exit_level_button", no close button. Its button raises ExitLevelConfirm; what leaving means
// is the caller's. The gift quest and the competition each have their own kind of it.
#include <memory>

#include "project/dialog/Dialog.h"

namespace project::dialog {

class ExitEventLevelDialog : public Dialog {
public:
    static constexpr int WIDTH = 1042;
    static constexpr int HEIGHT = 650;

    const std::shared_ptr<orrinFramework::util::EventSender> ExitLevelConfirm =
        orrinFramework::util::EventSender::create(this);
    const std::shared_ptr<buttons::TouchButton>& exitButton() const { return _exitBtn; }

    void destroy() override;

protected:
    void build() override;

private:
    std::shared_ptr<buttons::TouchButton> _exitBtn;
};

}  // namespace project::dialog
