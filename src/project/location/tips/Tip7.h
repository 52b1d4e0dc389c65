#pragma once
// Tutorial tip 7. Level 3 after the first turn: the cross bomb at row 4, column 6.
#include "project/location/tips/Tip.h"

namespace project::location::tips {

class Tip7 : public Tip {
public:
    Tip7();

protected:
    void showTip() override;
};

}  // namespace project::location::tips
