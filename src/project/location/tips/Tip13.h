#pragma once
// Tutorial tip 13, the first time the countdown falls below half its time on level 8 or
// later: the level is paused (its board and countdown stand, its own clock runs for the tip),
// and the game-menu layer is dimmed except the time icon; its OK button or a tap on the time
// icon that the icon accepts closes it.
#include "platform/display/Rectangle.h"
#include "project/location/tips/Tip.h"

namespace project::location::tips {

class Tip13 : public Tip {
public:
    Tip13();
    bool closesOnTurn() const override { return false; }
    void destroyTip() override;

protected:
    void beforeShow() override;
    void afterShow() override;
    void showTip() override;
    void createBlackContainer() override;
    // The window, in stage units.
    platform::display::Rectangle windowBox() const;
};

}  // namespace project::location::tips
