#pragma once
// The competition's leaderboard over the level map: the rows of the player's group, best first,
// with the own row climbing from the place it showed last time to its new place; the countdown,
// the tile kind to collect (leading to the multipliers) and the league (leading to the leagues).
// At the end of an iteration closing it leads to the prize for places 1 to 10, else finishes
// the iteration. While it is fully shown the map's animated items are frozen.
#include <memory>
#include <optional>
#include <vector>

#include "platform/display/EventDispatcher.h"
#include "project/specialEvents/competition/CompetitionDialogCommonsBase.h"
#include "project/specialEvents/competition/data/CompetitionPlayerData.h"

namespace project::specialEvents::competition {

class CompetitionPlayerScoreView;

class CompetitionMainDialog : public CompetitionDialogCommonsBase {
public:
    using Rows = data::CompetitionPlayerData::Rows;

    static constexpr int WIDTH = 1420;
    static constexpr int HEIGHT = 1106;
    static constexpr int LIST_WIDTH = 910;
    static constexpr int LIST_HEIGHT = 776;
    static constexpr int LIST_X = 460;
    static constexpr int LIST_Y = 278;
    static constexpr double LIST_ELASTICITY = 0.2;
    static constexpr int SCROLL_BORDER_RAW = 16;
    static constexpr int SCROLL_Y_OFFSET = 10;
    static constexpr int SHORT_LIST_ROWS = 4;
    static constexpr int MISSING_ROW_ROOM = 190;
    static constexpr int CENTRE_FROM_INDEX = 3;
    static constexpr double CLIMB_DELAY = 1.5;
    static constexpr double FADE_IN_DELAY = 0.1;
    static constexpr double TARGET_SCALE = 1.12;
    static constexpr int TITLE_WIDTH = 680;

    // Queues the leaderboard with the manager's last rows first on the level map's queue; does
    // nothing off the map, without a manager or rows, with no rows, or while one is open.
    // True when it queued one.
    static bool show();
    // 100 rows for trying the leaderboard without a server, four of them at 9000 with dates.
    static Rows generateTestData();

    // Fixes the display order: sorted, numbered, the own row back where it was shown last.
    explicit CompetitionMainDialog(const Rows& playersData);
    void destroy() override;

    // The buttons' actions, as a tap runs them.
    void onCloseTouched();
    void onTargetTouched();
    void onLeagueTouched();

    const Rows& playersData() const { return _playersData; }
    const std::vector<std::shared_ptr<CompetitionPlayerScoreView>>& playerPanels() const {
        return _playerPanels;
    }
    const std::shared_ptr<orrinFramework::display::ExtendedScrollContainer>& list() const {
        return _list;
    }
    bool isFrozen() const { return _frozen; }

protected:
    void create() override;
    void tweenDialog() override;
    void onDialogShowEnd() override;
    void startDestroy() override;
    void onRemove() override;

private:
    enum class Next { None, Prize, Multipliers, Leagues };
    void unfreeze();
    void leadTo(Next next);

    Rows _playersData;
    std::vector<std::shared_ptr<CompetitionPlayerScoreView>> _playerPanels;
    std::shared_ptr<orrinFramework::display::ExtendedScrollContainer> _list;
    std::optional<platform::display::ListenerId> _scrollListener;
    Next _next = Next::None;
    bool _frozen = false;
};

}  // namespace project::specialEvents::competition
