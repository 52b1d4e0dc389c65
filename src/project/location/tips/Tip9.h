#pragma once
// Tutorial tip 9. Level 4 after the first turn: the colour bomb at row 4, column 4 and the cell
// above it.
#include "project/location/tips/Tip.h"

namespace project::location::tips {

class Tip9 : public Tip {
public:
    Tip9();

protected:
    void showTip() override;
};

}  // namespace project::location::tips
