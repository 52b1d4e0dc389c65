#pragma once
// What the three bomb icons share: armed by a tap (paid then), put back by a second tap
// (refunded), used by a tap on a plain unlocked tile, which becomes that bomb. A tap on any
// other tile shows the invalid-target sign and the bomb stays armed.
#include <memory>

#include "project/location/managers/TileCoo.h"
#include "project/location/menu/BonusIcon.h"

namespace project::location::menu {

class BombIcon : public BonusIcon {
public:
    static constexpr int TIP = 12;

    // kind: 1 bomb, 2 cross bomb, 3 colour bomb.
    BombIcon(int kind, std::string iconStr, double y, int firstLevel, bool touchable)
        : BonusIcon(std::move(iconStr), y, firstLevel, touchable), _kind(kind) {}

    int kind() const { return _kind; }
    std::int32_t stock() const override;
    int shopTab() const override { return _kind; }
    void useBonus() override { armOrDisarm(); }
    // The armed bomb aimed at cell (row, column).
    void setBomb(managers::TileCoo cell);

protected:
    std::shared_ptr<orrinFramework::util::EventSender> changeEvent() const override;
    void setStock(std::int32_t value) override;
    int* usedCounter() const override;
    void setArmed(bool armed) override;
    int tipNum() const override { return TIP; }

private:
    int _kind;
};

}  // namespace project::location::menu
