#pragma once
// Tutorial tip 12, at the start of level 7: the game-menu layer is dimmed except the
// column of the three bomb icons; its OK button or a tap on a bomb icon closes it.
#include "platform/display/Rectangle.h"
#include "project/location/tips/Tip.h"

namespace project::location::tips {

class Tip12 : public Tip {
public:
    Tip12();
    bool closesOnTurn() const override { return false; }

protected:
    void showTip() override;
    void createBlackContainer() override;
    // The window, in stage units.
    platform::display::Rectangle windowBox() const;
};

}  // namespace project::location::tips
