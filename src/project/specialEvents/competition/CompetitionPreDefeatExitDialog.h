#pragma once
// The warning over the pre-defeat offer of a level that counts for the competition: the points
// that giving up would lose and one button to give up, which raises ExitLevelConfirm (no
// argument) once. It shows at once, without a tween, and never becomes responsive (none of its
// actions needs it); the pre-defeat dialog removes it when the player takes the extra time.
#include <memory>

#include "orrinFramework/util/EventSender.h"
#include "project/specialEvents/competition/CompetitionDialogCommonsBase.h"

namespace project::specialEvents::competition {

class CompetitionPreDefeatExitDialog : public CompetitionDialogCommonsBase {
public:
    static constexpr int WIDTH = 1042;
    static constexpr int HEIGHT = 650;
    static constexpr int ABOVE_CENTRE = 100;

    CompetitionPreDefeatExitDialog();
    void destroy() override;

    std::shared_ptr<orrinFramework::util::EventSender> ExitLevelConfirm =
        orrinFramework::util::EventSender::create(this);
    const std::shared_ptr<buttons::TouchButton>& exitButton() const { return _exitBtn; }
    void onExitTouched();

protected:
    void create() override;

private:
    bool _confirmed = false;
    std::shared_ptr<buttons::TouchButton> _exitBtn;
};

}  // namespace project::specialEvents::competition
