#pragma once
// The key has reached the chest: one tap anywhere opens it and the gift flies into the booster
// column, each unit credited as it lands. The dialog moves the event through 11 (tap), 12 (the
// lid is up), 13 (the gift starts; what is owed is recorded with it) and, 0.6 s after the last
// landing, the gift taken (14: the dialog goes; then 16).
//
// Opened again after an opening cut short (states 11 to 13) it starts from the closed chest; the
// tap then hands out what is still owed of the gift, without a second choice of the gift set. A
// gift with nothing in it closes the dialog 0.6 s after the lid is up.
//
// Sections: 1. making  2. idle motion  3. the opening  4. the gift  5. teardown
#include <memory>

#include "project/specialEvents/levelUp/LevelUpBaseDialog.h"

namespace platform::display {
class Sprite;
}
namespace project::buttons {
class TouchButton;
}
namespace project::dialog::bonusAnimator {
class BonusAnimator;
}

namespace project::specialEvents::levelUp {

class LevelUpChestOpenDialog : public LevelUpBaseDialog {
public:
    static constexpr int WIDTH = 1536;
    static constexpr int HEIGHT = 1450;
    static constexpr double KEY_TILT = -0.785;
    // The idle motion (design units, radians, milliseconds of the device clock).
    static constexpr double CHEST_BOB = 40;
    static constexpr double CHEST_BOB_PERIOD = 800;
    static constexpr double CHEST_SWAY = 0.1;
    static constexpr double CHEST_SWAY_PERIOD = 600;
    static constexpr double KEY_BOB = 30;
    static constexpr double KEY_PHASE = 300;
    static constexpr double KEY_BOB_PERIOD = 700;
    static constexpr double KEY_SWAY_PERIOD = 500;
    // The opening sound follows the tap by this long; the gift is taken this long after the
    // last landing (seconds).
    static constexpr double OPEN_SOUND_DELAY = 1;
    static constexpr double TOOK_DELAY = 0.6;

    void step() override;
    void destroy() override;

    // 3. The opening: what a tap anywhere does (also during the entrance).
    void open();

    bool isIdle() const { return _isIdleAnim; }
    bool isOpening() const { return _opening; }
    const std::shared_ptr<buttons::TouchButton>& bigInvisibleButton() const {
        return _bigInvisibleBtn;
    }
    const std::shared_ptr<zentrope::display::Movie>& chestIdle() const { return _chestIdle; }
    const std::shared_ptr<zentrope::display::Movie>& keyIdle() const { return _keyIdle; }
    const std::shared_ptr<zentrope::display::Movie>& chestOpen() const { return _chestOpen; }
    const std::shared_ptr<zentrope::display::Movie>& backGlow() const { return _backGlow; }
    const std::shared_ptr<platform::display::TextField>& tapLine() const {
        return _textTapToContinue;
    }
    const std::shared_ptr<dialog::bonusAnimator::BonusAnimator>& bonusAnimator() const {
        return _bonusAnimator;
    }
    // The chest's rest place in the idle group (screen units).
    double chestBaseY() const { return _chestBaseY; }
    double keyBaseY() const { return _keyBaseY; }

protected:
    void onResourcesLoaded() override;
    void tweenDialog() override;

private:
    void onTouchBegan();
    void onTouchEnded();
    void onKeyInPlace();
    void onOpenLabel(const std::string& label);
    void onStateChanged();
    void giveGift();
    void onBonusesEndFly();
    void tookLater();

    std::shared_ptr<buttons::TouchButton> _bigInvisibleBtn;
    std::shared_ptr<platform::display::TextField> _textDescr;
    std::shared_ptr<platform::display::TextField> _textTapToContinue;
    std::shared_ptr<platform::display::Sprite> _idleHolder;
    std::shared_ptr<zentrope::display::Movie> _chestIdle;
    std::shared_ptr<zentrope::display::Movie> _keyIdle;
    std::shared_ptr<zentrope::display::Movie> _chestOpen;
    std::shared_ptr<zentrope::display::Movie> _backGlow;
    std::shared_ptr<platform::display::Sprite> _fakePanelSprite;
    std::shared_ptr<platform::display::Sprite> _bonusAnimatorContent;
    std::shared_ptr<dialog::bonusAnimator::BonusAnimator> _bonusAnimator;
    std::shared_ptr<platform::tween::DelayedCall> _took;
    bool _isIdleAnim = true;
    bool _opening = false;
    bool _listensToEvent = false;
    bool _giftGiven = false;
    double _chestBaseX = 0;
    double _chestBaseY = 0;
    double _keyBaseX = 0;
    double _keyBaseY = 0;
    double _descrY = 0;
    double _tapY = 0;
};

}  // namespace project::specialEvents::levelUp
