#pragma once
// The competition's welcome: the countdown, the tile kind to collect, the player's league, the
// goal and a Play button. Until the multipliers dialog has been shown in this iteration, Play,
// the close button and the tile's help lead to it (it opens once this dialog has gone, and the
// level map's queue waits for it); afterwards Play starts the next level.
#include <memory>

#include "project/specialEvents/competition/CompetitionDialogCommonsBase.h"

namespace project::specialEvents::competition {

class CompetitionWelcomeDialog : public CompetitionDialogCommonsBase {
public:
    static constexpr int WIDTH = 1412;
    static constexpr int HEIGHT = 1108;

    CompetitionWelcomeDialog();
    void destroy() override;

    // The buttons' actions, as a tap runs them.
    void onPlayTouched();
    void onCloseTouched();
    void onTileHelpTouched();
    const std::shared_ptr<buttons::TouchButton>& playButton() const { return _playBtn; }
    bool opensMultipliersAfterRemoval() const { return _openMultipliers; }

protected:
    void create() override;
    void onRemove() override;

private:
    void goToMultipliers();
    static bool multipliersShown();

    std::shared_ptr<buttons::TouchButton> _playBtn;
    bool _openMultipliers = false;
};

}  // namespace project::specialEvents::competition
