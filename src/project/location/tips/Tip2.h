#pragma once
// Tutorial tip 2. Level 1 after the first turn: column 5, rows 2 and 3.
#include "project/location/tips/Tip.h"

namespace project::location::tips {

class Tip2 : public Tip {
public:
    Tip2();

protected:
    void showTip() override;
};

}  // namespace project::location::tips
