#pragma once
// The warning over the pause dialog when the player leaves a level that counts for the
// competition: the points that leaving would lose, "yes" (leave, through the handler) and "no"
// (back to the pause dialog). It fades in and out.
#include <functional>
#include <memory>

#include "project/specialEvents/competition/CompetitionDialogCommonsBase.h"

namespace project::specialEvents::competition {

class CompetitionPauseExitDialog : public CompetitionDialogCommonsBase {
public:
    static constexpr int WIDTH = 1042;
    static constexpr int HEIGHT = 650;

    explicit CompetitionPauseExitDialog(std::function<void()> goToLevelScreenHandler);
    void destroy() override;

    void onYesTouched();
    void onNoTouched();
    const std::shared_ptr<buttons::TouchButton>& yesButton() const { return _yesBtn; }
    const std::shared_ptr<buttons::TouchButton>& noButton() const { return _noBtn; }

protected:
    void create() override;

private:
    std::function<void()> _handler;
    bool _answered = false;
    std::shared_ptr<buttons::TouchButton> _yesBtn;
    std::shared_ptr<buttons::TouchButton> _noBtn;
};

}  // namespace project::specialEvents::competition
