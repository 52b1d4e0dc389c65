#pragma once
// Tutorial tip 14, at every start of level 8: the game-menu layer is dimmed except nine cells
// of row 4 of the board; its OK button or the next finished turn closes it.
#include "project/location/tips/Tip.h"

namespace project::location::tips {

class Tip14 : public Tip {
public:
    static constexpr int ROW = 4;
    static constexpr int CELLS = 9;
    Tip14();

protected:
    void showTip() override;
    void createBlackContainer() override;
};

}  // namespace project::location::tips
