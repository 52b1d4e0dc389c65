#pragma once
// The booster reward animation that the event dialogs share: the gifts pop up as bubbles (one per
// kind of booster, with its count), then every single unit flies, one after another, into the
// matching icon of a column of five booster icons that slides in at the left edge; each landing
// adds one booster to the store. After the last landing the bubbles shrink away and
// EventBonusesEndFly follows; the owner then goes on (closes, unlocks, tells its event).
//
// A cover above every dialog catches all touches during a run, and a shadow darkens the owner's
// panel. Destroying the animator mid-run stops every unit still waiting or flying: those are not
// credited, and no end event follows.
//
// Sections: 1. making  2. the column  3. a run  4. end points (overridable)  5. for tests
#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "orrinFramework/util/EventSender.h"
#include "platform/display/Point.h"
#include "project/abstract/View.h"
#include "project/data/GiftBoosterData.h"

namespace platform::display {
class Image;
}
namespace project::location::menu {
class BonusIcon;
}

namespace project::dialog::bonusAnimator {

class FlyingBonus2;
class OpeningBonus;

class BonusAnimator : public abstract::View {
public:
    struct Offset {
        std::int32_t x;
        std::int32_t y;
    };
    // The bubbles' offsets from the screen centre (design units), one row per number of gifts:
    // gift i of n takes the i-th point of row n (index n - 1).
    static const std::array<std::vector<Offset>, 5> REWARD_ELEMENTS_POSITIONS;

    static constexpr double COLUMN_SLIDE = 0.4;
    static constexpr double COLUMN_DELAY_STEP = 0.1;
    static constexpr double COLUMN_OUT_X = -200;
    static constexpr double SHADOW_FADE = 0.5;
    static constexpr double UNIT_FIRST_DELAY = 0.2;
    static constexpr double UNIT_DELAY_STEP = 0.2;
    // The units start this far left of and above their bubble (design units).
    static constexpr double UNIT_START_SHIFT = 80;
    // The landing point lies this far right of and below the icon's place (design units).
    static constexpr double END_POINT_SHIFT = 70;
    // Units are put at this child index of the container (above the five icons).
    static constexpr int UNIT_CHILD_INDEX = 4;
    // The booster names in the column's order, with the icons' heights (design units).
    static constexpr std::array<const char*, 5> COLUMN = {"hammer", "bomb1", "bomb2", "bomb3",
                                                          "time"};
    static constexpr std::array<double, 5> COLUMN_Y = {228, 436, 644, 852, 1058};

    // 1. Making
    // ------------------------------------------------------------------------------------
    // parentContent: where the animator draws (its content); parentPanel: the owner's panel, for
    // the shadow and the units' start (an empty container at the origin when there is none).
    static std::shared_ptr<BonusAnimator> create(
        std::shared_ptr<platform::display::Sprite> parentContent,
        std::shared_ptr<platform::display::Sprite> parentPanel);
    BonusAnimator(std::shared_ptr<platform::display::Sprite> parentContent,
                  std::shared_ptr<platform::display::Sprite> parentPanel);
    ~BonusAnimator() override;

    // Each gift's open position: its start offset (design units) plus half the stage.
    static std::vector<data::GiftBoosterData>& adaptBonusesPositions(
        std::vector<data::GiftBoosterData>& gifts);
    void destroy() override;

    // 2. The column (display-only icons) ------------------------------------------------------
    // Makes the column and slides it in; nothing when it exists (also when slid out).
    void showBoosters();
    // Slides an existing column out; the icons stay.
    void hideBoosters();

    // 3. A run ---------------------------------------------------------------------------------
    // The cover over everything and the owner panel's shadow.
    void onSelectedPanel();
    // The units of later runs pay what PendingGrants owes from that source ("" for plain credits).
    void setGrantSource(std::string source) { _grantSource = std::move(source); }
    // The bubbles; the flights follow when all have opened. panelItemPos in screen units.
    void startBoostersAnimation(std::vector<data::GiftBoosterData> gifts,
                                platform::display::Point panelItemPos);
    void OnStartFlyingBonuses(const std::vector<data::GiftBoosterData>& gifts,
                              platform::display::Point panelItemPos);
    // After the last landing: the bubbles shrink away, EventBonusesEndFly, shadow and cover go.
    void startHideOpeningBonuses();

    // False: the units only fly; the owner has credited the boosters itself.
    bool creditsOnLanding = true;

    // Raised once per run (no argument).
    std::shared_ptr<orrinFramework::util::EventSender> EventBonusesEndFly =
        orrinFramework::util::EventSender::create(this);

    // 5. For tests -------------------------------------------------------------------------------
    const std::vector<std::shared_ptr<location::menu::BonusIcon>>& icons() const { return _icons; }
    const std::vector<std::shared_ptr<OpeningBonus>>& bubbles() const { return _bubbles; }
    const std::vector<std::shared_ptr<FlyingBonus2>>& flyingUnits() const { return _units; }
    const std::shared_ptr<platform::display::Image>& cover() const { return _cover; }
    const std::shared_ptr<platform::display::Image>& shadow() const { return _shadow; }

protected:
    // 4. End points ------------------------------------------------------------------------------
    // Where a unit of that booster lands (screen units in the container), or none.
    virtual std::optional<platform::display::Point> getEndPoint(const std::string& name);

private:
    void onBubbleOpened();
    void onBubbleRemoved(const orrinFramework::util::EventSender::Sender& sender);
    void onUnitLanded(const orrinFramework::util::EventSender::Sender& sender);
    void removeCover();

    std::shared_ptr<platform::display::Sprite> _panel;
    std::vector<std::shared_ptr<location::menu::BonusIcon>> _icons;
    std::shared_ptr<platform::display::Image> _cover;
    std::shared_ptr<platform::display::Image> _shadow;
    std::vector<data::GiftBoosterData> _gifts;
    platform::display::Point _panelItemPos{0, 0};
    int _openedCount = 0;
    // The bubbles of the current run (earlier runs' bubbles leave by themselves).
    std::vector<std::shared_ptr<OpeningBonus>> _runBubbles;
    std::vector<std::shared_ptr<OpeningBonus>> _bubbles;
    std::vector<std::shared_ptr<FlyingBonus2>> _units;
    std::string _grantSource;
};

}  // namespace project::dialog::bonusAnimator
