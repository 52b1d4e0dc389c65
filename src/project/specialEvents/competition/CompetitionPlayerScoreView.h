#pragma once
// One row of the competition leaderboard (place, avatar, score, name, the chest the place wins
// and the league it leads to), and, as static state, the list logic of the one open
// leaderboard: keeping the player's own row in sight at the list's edges while the list scrolls,
// and the climb of the own row from the place shown last time to its new place.
//
// Sections: 1. constants and the open list  2. a row  3. the list  4. rules
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "project/specialEvents/competition/LeaderBoardView.h"

namespace orrinFramework::display {
class ExtendedScrollContainer;
}
namespace platform::display {
class DisplayObjectContainer;
}
namespace project::specialEvents::competition::data {
class CompetitionPlayerData;
}

namespace project::specialEvents::competition {

class UserIconFriend;

class CompetitionPlayerScoreView : public LeaderBoardView {
public:
    // 1. Constants and the open list ----------------------------------------------------------
    static constexpr int FIRST_USERS_GAIN_PRIZE = 10;
    static constexpr int BACK_WIDTH = 878;
    static constexpr int BACK_HEIGHT = 192;
    static constexpr int HEIGHT_WITH_BORDER_RAW = 194;
    // Where a lifted own row stands in scrollParent: the list's top edge and near its bottom.
    static constexpr int PINNED_TOP_Y = 278;
    static constexpr int PINNED_BOTTOM_Y = 886;
    static constexpr double OTHER_ROW_SCALE = 0.95;
    static constexpr double OWN_ROW_SCALE = 1.04;
    static constexpr double SCALE_TIME = 0.2;
    static constexpr double ROW_TIME_PER_ROW = 0.3;
    static constexpr double ROW_TIME_MAX = 7;
    static constexpr double SCROLL_TIME_PER_ROW = 0.2;
    static constexpr double SCROLL_TIME_MAX = 8;
    static constexpr double SETTLE_DELAY = 0.05;
    static constexpr double SETTLE_TIME = 0.3;
    static constexpr int NAME_WIDTH = 300;
    static constexpr int OWN_NAME_WIDTH = 250;

    static inline std::shared_ptr<orrinFramework::display::ExtendedScrollContainer> scroll;
    static inline std::shared_ptr<platform::display::DisplayObjectContainer> scrollParent;
    static inline int scrollOffsetYRaw = 0;
    // Extra room past the list's end that the leaderboard asks for (short lists); the pinned
    // last own row adds a row's back to it.
    static inline double extraRoomRaw = 0;
    static inline std::shared_ptr<CompetitionPlayerScoreView> you;
    static inline std::vector<std::shared_ptr<CompetitionPlayerScoreView>> instances;

    // 2. A row ---------------------------------------------------------------------------------
    // Makes a row and appends it to instances.
    static std::shared_ptr<CompetitionPlayerScoreView> create();

    void applyData(const std::shared_ptr<data::CompetitionPlayerData>& data);
    void saveDefaultParent();
    int row() const { return _row; }
    void setRow(int value);
    int destination() const { return _row; }
    // Starts a move to that row index (ignored once destroyed or while moving).
    void setDestination(int value);
    void destroy() override;

    const std::shared_ptr<data::CompetitionPlayerData>& playerData() const { return _playerData; }
    bool isAnimating() const { return _isAnimating; }
    // The own row stands in scrollParent instead of the list.
    bool isLifted() const;
    std::string placeText() const;
    const std::string& backName() const { return _backName; }
    const std::string& chestName() const { return _chestName; }
    const std::string& badgeName() const { return _badgeName; }
    const std::string& arrowName() const { return _arrowName; }
    std::string nameText() const;
    bool hasGlow() const { return _glow != nullptr; }
    const std::shared_ptr<UserIconFriend>& avatar() const { return _avatar; }

    // 3. The list ------------------------------------------------------------------------------
    static void afterElementsCreated();
    static void centerScrollToRow(int row);
    static void onScrollChanged();
    // Only the rows near the list's window are drawn.
    static void updateVisibleRows();
    static void moveYouPanelToNewPlace();
    static void destroyStatics();
    static double getRightPosition(int row);

    // 4. Rules ---------------------------------------------------------------------------------
    // The back of a place: 1..3 their own, else 4, or 5 on the own row.
    static std::string backNameFor(int place, bool isYou);
    // "chest_gold", "chest_silver", "chest_bronze", "chest_copper" for places 1..10, else "".
    static std::string chestNameFor(int place);
    // The league a place leads to in the current league, +1 promoted (first), -1 demoted,
    // within 1..6; none when it stays or without a league row.
    static std::optional<int> leagueItLeadsTo(int place, int league, int upgradePlace,
                                              int downgradePlace);
    static std::string badgeNameFor(int league);

private:
    bool isClimbPending() const;
    void showPlace();
    void setPlaceText(const std::string& text);
    void lift(std::optional<double> y);
    void putBack();
    void moveOther(int target);
    void moveOwn(int target);
    void settleOwn(int target);
    static void updateExtraRoom();
    static void keepOwnRowInSight();

    std::shared_ptr<data::CompetitionPlayerData> _playerData;
    int _row = 0;
    bool _isAnimating = false;
    std::weak_ptr<platform::display::DisplayObjectContainer> _parentDefault;
    DisplayPtr _back;
    DisplayPtr _placeTF;
    DisplayPtr _nameTF;
    DisplayPtr _scoreTF;
    DisplayPtr _glow;
    std::shared_ptr<UserIconFriend> _avatar;
    std::string _backName, _chestName, _badgeName, _arrowName;
};

}  // namespace project::specialEvents::competition
