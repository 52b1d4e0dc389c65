#pragma once
// The leagues dialog: the player's league as a big badge, what it means, and the row of the six
// leagues with all but the player's dimmed. Its first showing in an iteration is saved as soon
// as it is made; Play then leads on to the leaderboard (the level map's queue waits for that
// request), a later showing only closes. It fades in and out and has no close button.
#include <memory>
#include <string>
#include <vector>

#include "project/specialEvents/competition/CompetitionDialogCommonsBase.h"

namespace project::specialEvents::competition {

class CompetitionLeaguesDialog : public CompetitionDialogCommonsBase {
public:
    static constexpr int LEAGUE_COUNT = 6;
    static constexpr int BADGE_SPACING = 228;
    static constexpr double BIG_BADGE_SCALE = 2.97;
    static constexpr double FILL_DELAY = 0.2;
    static constexpr double PART_TIME = 0.3;
    static constexpr int DROP = 200;
    // The share of the stage height the drawn content may take.
    static constexpr double FIT_HEIGHT = 0.94;

    // The badges of a league (1..6), small and big.
    static std::string smallBadgeName(int league);
    static std::string bigBadgeName(int league);
    // The second description's text id for a league.
    static std::string secondDescriptionId(int league);

    CompetitionLeaguesDialog();
    void destroy() override;

    void onPlayTouched();
    bool isFirstShowing() const { return _isFirstShowing; }
    bool isFilled() const { return _filled; }
    int league() const { return _league; }
    const std::shared_ptr<buttons::TouchButton>& playButton() const { return _playBtn; }
    // The six small badges, league 1 first; every one but the player's carries a dimming filter.
    const std::vector<DisplayPtr>& smallBadges() const { return _smallBadges; }
    const std::string& secondDescriptionText() const { return _secondDescriptionText; }

protected:
    void build() override;
    void create() override;
    void onRemove() override;

private:
    void fill();

    bool _isFirstShowing = false;
    bool _filled = false;
    bool _leaving = false;
    bool _goOnAfterRemoval = false;
    int _league = 1;
    std::shared_ptr<platform::display::Sprite> _column;
    DisplayPtr _title, _bigBadge, _shine, _loop, _description1, _description2, _row;
    std::vector<DisplayPtr> _smallBadges;
    std::string _secondDescriptionText;
    std::shared_ptr<buttons::TouchButton> _playBtn;
};

}  // namespace project::specialEvents::competition
