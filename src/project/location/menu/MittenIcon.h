#pragma once
// The hammer's icon: armed by a tap (paid then), put back by a second tap (refunded), used by a
// tap on a tile of the board, which swings the hammer and strikes the tile 0.6 s later.
#include <memory>

#include "project/location/managers/TileCoo.h"
#include "project/location/menu/BonusIcon.h"

namespace project::location::menu {

class HammerAnimation;

class MittenIcon : public BonusIcon {
public:
    static constexpr int SHOP_TAB = 4;
    static constexpr int TIP = 11;

    explicit MittenIcon(double y, int firstLevel, bool touchable = true)
        : BonusIcon("hammerStrike", y, firstLevel, touchable) {}

    std::int32_t stock() const override;
    int shopTab() const override { return SHOP_TAB; }
    void useBonus() override { armOrDisarm(); }
    // The armed hammer used on cell (row, column).
    void startStrike(managers::TileCoo cell);
    void destroy() override;

protected:
    std::shared_ptr<orrinFramework::util::EventSender> changeEvent() const override;
    void setStock(std::int32_t value) override;
    int* usedCounter() const override;
    void setArmed(bool armed) override;
    int tipNum() const override { return TIP; }

private:
    void onStrike();

    managers::TileCoo _cell{0, 0};
    std::shared_ptr<HammerAnimation> _hammer;
};

}  // namespace project::location::menu
