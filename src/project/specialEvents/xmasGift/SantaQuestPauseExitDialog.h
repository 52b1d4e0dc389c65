#pragma once
// The gift quest's question over the pause dialog: leave the event level? "yes" calls the
// handler (which records the failure and leaves; the dialog stays until the screen changes),
// "no" closes and the pause dialog stays. Either answer stops both buttons.
#include <functional>
#include <memory>

#include "project/specialEvents/xmasGift/BaseSantaEventDialog.h"

namespace project::buttons {
class LargeButton;
}

namespace project::specialEvents::xmasGift {

class SantaQuestPauseExitDialog : public BaseSantaEventDialog {
public:
    static constexpr int WIDTH = 1042;
    static constexpr int HEIGHT = 650;

    explicit SantaQuestPauseExitDialog(std::function<void()> goToLevelScreenHandler = nullptr);

    void onYesTouched();
    void onNoTouched();
    bool answered() const { return _answered; }
    const std::shared_ptr<buttons::LargeButton>& yesButton() const { return _yesBtn; }
    const std::shared_ptr<buttons::LargeButton>& noButton() const { return _noBtn; }
    void destroy() override;

protected:
    void build() override;

private:
    std::function<void()> _handler;
    bool _answered = false;
    std::shared_ptr<buttons::LargeButton> _yesBtn;
    std::shared_ptr<buttons::LargeButton> _noBtn;
};

}  // namespace project::specialEvents::xmasGift
