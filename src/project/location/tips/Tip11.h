#pragma once
// Tutorial tip 11, at the start of level 6: the game-menu layer is dimmed except the
// hammer icon; its OK button or a tap on the hammer icon closes it.
#include "platform/display/Rectangle.h"
#include "project/location/tips/Tip.h"

namespace project::location::tips {

class Tip11 : public Tip {
public:
    Tip11();
    bool closesOnTurn() const override { return false; }

protected:
    void showTip() override;
    void createBlackContainer() override;
    // The window, in stage units.
    platform::display::Rectangle windowBox() const;
};

}  // namespace project::location::tips
