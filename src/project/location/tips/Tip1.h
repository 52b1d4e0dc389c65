#pragma once
// Tutorial tip 1. The first swap of level 1: row 2, columns 5 and 6.
#include "project/location/tips/Tip.h"

namespace project::location::tips {

class Tip1 : public Tip {
public:
    Tip1();

protected:
    void showTip() override;
};

}  // namespace project::location::tips
