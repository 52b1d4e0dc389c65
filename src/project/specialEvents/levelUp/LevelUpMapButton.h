#pragma once
// The level-up event's button in the level map's icon column while the key is sought or lost:
// the chest on an emerald plate; a tap tells in a pop-up where the key stands.
#include <memory>

#include "project/specialEvents/levelUp/LevelUpAbstractView.h"

namespace project::buttons {
class TouchButton;
}

namespace project::specialEvents::levelUp {

class LevelUpPopUp;

class LevelUpMapButton : public LevelUpAbstractView {
public:
    static constexpr const char* GRAPHIC = "btn_emerald_bg_chest_all1";
    static constexpr const char* KEY_IS_TEXT = "level_up_pop_up_key_is";
    static constexpr const char* KEY_IS_NOT_TEXT = "level_up_pop_up_key_is_not";

    // Made built.
    static std::shared_ptr<LevelUpMapButton> create();
    LevelUpMapButton() = default;

    void destroy() override;

    const std::shared_ptr<buttons::TouchButton>& button() const { return _button; }
    // The last pop-up made, alive or not.
    const std::shared_ptr<LevelUpPopUp>& popUp() const { return _popUp; }
    void onTouched();

private:
    void build();

    std::shared_ptr<buttons::TouchButton> _button;
    std::shared_ptr<LevelUpPopUp> _popUp;
};

}  // namespace project::specialEvents::levelUp
