#pragma once
// The level-up chest on the level path: it grows in when the event starts, idles until the
// player reaches it, then shrinks away; a tap shows a short pop-up about it.
#include <memory>

#include "project/specialEvents/levelUp/LevelUpAbstractView.h"

namespace platform::display {
class DisplayObjectContainer;
}
namespace project::buttons {
class TouchButton;
}

namespace project::specialEvents::levelUp {

class LevelUpPopUp;

class LevelUpChestElement : public LevelUpAbstractView {
public:
    static constexpr const char* CHEST = "chest_idle_for_level_map";
    static constexpr const char* POP_UP_TEXT = "level_up_pop_up_chest";
    static constexpr double LONG_PHONE_SCALE = 1.4;
    static constexpr double TURN_TIME = 0.6;
    // Design units an upside-down pop-up moves further down, below the chest.
    static constexpr int UPSIDE_DOWN_SHIFT = 180;

    // The pop-ups go into popupContainer (the map's scroll overlay), above the path.
    explicit LevelUpChestElement(
        std::shared_ptr<platform::display::DisplayObjectContainer> popupContainer);

    // Builds the chest and follows the event's state from the current one on.
    void create();
    // Grows from nothing to its full size, then the chest stands on the map.
    void startOpenAnimation();
    void destroy() override;

    double contentScale() const;
    const std::shared_ptr<buttons::TouchButton>& button() const { return _button; }
    // The last pop-up made, alive or not.
    const std::shared_ptr<LevelUpPopUp>& popUp() const { return _popUp; }
    void onTouched();

private:
    void onEventStateChanged() override;
    void startHideAnimation();

    std::shared_ptr<platform::display::DisplayObjectContainer> _popupContainer;
    std::shared_ptr<buttons::TouchButton> _button;
    std::shared_ptr<LevelUpPopUp> _popUp;
    int _appliedState = -2;
};

}  // namespace project::specialEvents::levelUp
