#pragma once
// The gift quest's question over the pause dialog: leave the event level? "yes" calls the
// handler (which records the failure and leaves; the dialog stays until the screen changes),
// "no" closes and the pause dialog stays. Either answer stops both buttons.
#include <functional>
#include <memory>

#include "project/dialog/pauseDialog/ExitQuestion.h"
#include "project/specialEvents/xmasGift/BaseSantaEventDialog.h"

namespace project::specialEvents::xmasGift {

class SantaQuestPauseExitDialog : public BaseSantaEventDialog {
public:
    static constexpr int WIDTH = 1042;
    static constexpr int HEIGHT = 650;

    explicit SantaQuestPauseExitDialog(std::function<void()> goToLevelScreenHandler = nullptr);

    void onYesTouched();
    void onNoTouched();
    bool answered() const { return _question && _question->answered(); }
    std::shared_ptr<buttons::LargeButton> yesButton() const;
    std::shared_ptr<buttons::LargeButton> noButton() const;
    void destroy() override;

protected:
    void build() override;

private:
    std::function<void()> _handler;
    std::shared_ptr<dialog::pauseDialog::ExitQuestion> _question;
};

}  // namespace project::specialEvents::xmasGift
