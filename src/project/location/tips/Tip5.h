#pragma once
// Tutorial tip 5. Level 2 after the first turn: the bomb at row 3, column 5.
#include "project/location/tips/Tip.h"

namespace project::location::tips {

class Tip5 : public Tip {
public:
    Tip5();

protected:
    void showTip() override;
};

}  // namespace project::location::tips
