#pragma once
// The base of the complete and defeat dialogs: the competition's multiplier badge over one of
// their buttons, and the check that tells the player the level-up key was lost while the level
// ran (the complete dialog alone starts it).
#include <memory>

#include "project/dialog/Dialog.h"

namespace project::abstract {
class DCObject;
}

namespace project::specialEvents::competition {
class CompetitionMultiplierElement;
}

namespace project::dialog::levelEnd {

class LevelEndDialogBase : public Dialog {
public:
    // Cancels a pending wait of the key check, destroys the badge, then the dialog.
    void destroy() override;

    const std::shared_ptr<specialEvents::competition::CompetitionMultiplierElement>&
    multiplierBadge() const {
        return _multiplierBadge;
    }

    // Badge placement and its appearance (design units, seconds, degrees).
    static constexpr double BADGE_SCALE = 0.7;
    static constexpr double BADGE_OFFSET_X = 30;
    static constexpr double BADGE_OFFSET_Y = 200;
    // The key-gone notice follows the key's end by this much; the wait is at least MIN_KEY_WAIT.
    static constexpr double KEY_LOST_DELAY = 0.1;
    static constexpr double MIN_KEY_WAIT = 0.03;

protected:
    // The competition's multiplier for `forLevel` over `object` (a button of the panel), when an
    // event runs on this level and gives that level a multiplier above 0; else nothing.
    void createCompetitionMultiplier(
        int forLevel, const std::shared_ptr<platform::display::DisplayObject>& object);
    // Tells the player the level-up key went while the level ran, at once when it has gone, or
    // when its time ends while the dialog stays.
    void launchLevelUpKeyLostTimerCheck();

    std::shared_ptr<specialEvents::competition::CompetitionMultiplierElement> _multiplierBadge;

private:
    void showKeyLostDialog();
    std::shared_ptr<abstract::DCObject> _keyWait;
};

}  // namespace project::dialog::levelEnd
