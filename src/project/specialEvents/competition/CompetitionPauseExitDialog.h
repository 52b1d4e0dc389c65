#pragma once
// The warning over the pause dialog when the player leaves a level that counts for the
// competition: the points that leaving would lose, "yes" (leave, through the handler) and "no"
// (back to the pause dialog). It fades in and out.
#include <functional>
#include <memory>

#include "project/dialog/pauseDialog/ExitQuestion.h"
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
    std::shared_ptr<buttons::TouchButton> yesButton() const;
    std::shared_ptr<buttons::TouchButton> noButton() const;

protected:
    void create() override;

private:
    std::function<void()> _handler;
    std::shared_ptr<dialog::pauseDialog::ExitQuestion> _question;
};

}  // namespace project::specialEvents::competition
