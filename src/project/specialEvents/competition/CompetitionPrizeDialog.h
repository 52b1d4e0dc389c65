#pragma once
// The chest that a place from 1 to 10 wins at the end of an iteration: gold, silver, bronze or
// copper. A tap opens it; the prize is credited in one store write with the "taken" mark, its
// boosters fly into the booster column, one economy row goes to the cloud. When it goes it
// finishes the iteration (the league move) and opens a fresh level map.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "project/data/GiftBoosterData.h"
#include "project/specialEvents/competition/CompetitionDialogCommonsBase.h"

namespace project::buttons {
class LargeButton;
}

namespace project::specialEvents::competition {

class CompetitionBonusAnimator;

class CompetitionPrizeDialog : public CompetitionDialogCommonsBase {
public:
    static constexpr int CHEST_TYPE_GOLD = 0;
    static constexpr int CHEST_TYPE_SILVER = 1;
    static constexpr int CHEST_TYPE_BRONZE = 2;
    static constexpr int CHEST_TYPE_COPPER = 3;
    static constexpr int FRAME_CHEST_OPENS = 40;
    static constexpr int DIALOG_Y_CENTER_RAW = 0;
    static constexpr double BACKDROP_OPACITY = 0.8;
    static constexpr double APPEAR_DELAY = 0.2;
    static constexpr double REPEAT_EFFECT_DELAY = 0.65;
    static constexpr double POP_TIME = 0.3;
    static constexpr double TITLE_FOLLOWS = 0.15;
    static constexpr double TILT_DEGREES = 8;
    static constexpr int TITLE_ABOVE = 384;
    static constexpr int TITLE_WIDTH = 1300;
    static constexpr int BUTTON_BELOW = 400;
    static constexpr int BUTTON_WIDTH = 600;

    // 0..3; anything else fails with "For chest type use
    // CompetitionLevelCompleteDialog.CHEST_TYPE_XXXX".
    explicit CompetitionPrizeDialog(int chestType);
    void destroy() override;

    // The chest's animation prefix ("gold_chest_animation_mc" ...).
    static std::string chestPrefix(int chestType);
    // A list with at least one entry above 0 of a booster of the column.
    static bool checkData(const std::vector<project::data::GiftBoosterData>& gift);

    // The button's action, as a tap runs it.
    void onOpenTouched();
    int chestType() const { return _chestType; }
    const std::string& chestAnimationName() const { return _chestName; }
    const std::shared_ptr<buttons::LargeButton>& collectButton() const { return _collectButton; }
    const std::shared_ptr<CompetitionBonusAnimator>& bonusAnimator() const {
        return _bonusAnimator;
    }
    bool isOpened() const { return _opened; }

protected:
    void create() override;

private:
    void showChest(const std::string& name, bool loop);
    void showTitleAndButton();
    void startReward();
    void onBonusesEndFly();

    int _chestType;
    std::string _chestName;
    DisplayPtr _titleTF;
    DisplayPtr _lightRaysCircleEffect;
    DisplayPtr _chestAni;
    std::shared_ptr<buttons::LargeButton> _collectButton;
    std::shared_ptr<CompetitionBonusAnimator> _bonusAnimator;
    std::shared_ptr<platform::display::Sprite> _fakePanelSprite;
    bool _opened = false;
    bool _rewardStarted = false;
};

}  // namespace project::specialEvents::competition
