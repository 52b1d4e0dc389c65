#pragma once
// The gift quest's question over the pre-defeat offer: leave the event level? One button,
// "exit_level_button", raises ExitLevelConfirm (no argument) once; what leaving means is the
// pre-defeat dialog's. It shows at once a little above the centre, without a slide-in, and never
// becomes responsive. The pre-defeat dialog destroys it directly when the player plays on:
// destroy() first empties and ends ExitLevelConfirm.
#include <memory>

#include "orrinFramework/util/EventSender.h"
#include "project/specialEvents/xmasGift/BaseSantaEventDialog.h"

namespace project::buttons {
class LargeButton;
}

namespace project::specialEvents::xmasGift {

class SantaQuestPreDefeatExitDialog : public BaseSantaEventDialog {
public:
    static constexpr int WIDTH = 1042;
    static constexpr int HEIGHT = 650;
    static constexpr int ABOVE_CENTRE = 100;

    const std::shared_ptr<orrinFramework::util::EventSender> ExitLevelConfirm =
        orrinFramework::util::EventSender::create(this);
    const std::shared_ptr<buttons::LargeButton>& exitButton() const { return _exitBtn; }
    void onExitTouched();
    void destroy() override;

protected:
    void build() override;
    void updateDialogPositionAfterCreation() override;

private:
    std::shared_ptr<buttons::LargeButton> _exitBtn;
    bool _confirmed = false;
};

}  // namespace project::specialEvents::xmasGift
