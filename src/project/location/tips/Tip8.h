#pragma once
// Tutorial tip 8. The start of level 4: a group of six, row 2, columns 3 and 4.
#include "project/location/tips/Tip.h"

namespace project::location::tips {

class Tip8 : public Tip {
public:
    Tip8();

protected:
    void showTip() override;
};

}  // namespace project::location::tips
