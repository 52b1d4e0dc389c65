#pragma once
// Tutorial tip 10. The start of level 5: two preset cells, row 3, columns 5 and 6.
#include "project/location/tips/Tip.h"

namespace project::location::tips {

class Tip10 : public Tip {
public:
    Tip10();

protected:
    void showTip() override;
};

}  // namespace project::location::tips
