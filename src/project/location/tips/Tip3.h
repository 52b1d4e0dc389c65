#pragma once
// Tutorial tip 3: level 1 after the second turn. The board is dimmed all round and its window
// can be seen but not touched; only the OK button closes it.
#include "project/location/tips/Tip.h"

namespace project::location::tips {

class Tip3 : public Tip {
public:
    static constexpr double RESTOP_DELAY = 0.1;
    Tip3();
    bool closesOnTurn() const override { return false; }

protected:
    void showTip() override;
    void onOkTap() override;
};

}  // namespace project::location::tips
