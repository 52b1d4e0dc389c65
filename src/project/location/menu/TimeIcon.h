#pragma once
// The extra time's icon: never armed; a tap asks for confirmation, and the confirmation spends
// one booster and refills the countdown to the full time.
#include <memory>

#include "project/location/menu/BonusIcon.h"

namespace project::location::menu {

class TimeIcon : public BonusIcon {
public:
    static constexpr int SHOP_TAB = 5;
    static constexpr int TIP = 13;
    // Fewer frames left than this and the time booster is refused.
    static constexpr std::int32_t MIN_FRAMES = 20;

    explicit TimeIcon(double y, int firstLevel, bool touchable = true)
        : BonusIcon("shop_time_icon", y, firstLevel, touchable) {}

    std::int32_t stock() const override;
    int shopTab() const override { return SHOP_TAB; }
    // Click, the refusals, the shop for an empty stock, else the confirmation dialog.
    void onBtnClick() override;
    // On the dialog's confirmation: the refusals again, then spends one and refills.
    void useBonus() override;

protected:
    std::shared_ptr<orrinFramework::util::EventSender> changeEvent() const override;
    int tipNum() const override { return TIP; }

private:
    // Armed hammer or bomb, not usable here, a refill under way (its overlay arriving, raising
    // the time or leaving), or under MIN_FRAMES left.
    bool refused() const;
};

}  // namespace project::location::menu
