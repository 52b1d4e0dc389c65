#pragma once
// Tutorial tip 4. The start of level 2: a line of four, column 5, rows 2 and 3.
#include "project/location/tips/Tip.h"

namespace project::location::tips {

class Tip4 : public Tip {
public:
    Tip4();

protected:
    void showTip() override;
};

}  // namespace project::location::tips
