#pragma once
// Tutorial tip 6. The start of level 3: a group of five, column 6, rows 1 and 2.
#include "project/location/tips/Tip.h"

namespace project::location::tips {

class Tip6 : public Tip {
public:
    Tip6();

protected:
    void showTip() override;
};

}  // namespace project::location::tips
