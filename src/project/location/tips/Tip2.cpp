/*
 * Leaves a T-shaped group of cells open: column 5 in row 2, and columns 4 to 6 in row 3.
 */
#include "project/location/tips/Tip2.h"

#include "project/location/tips/TipManager.h"

namespace project::location::tips {

Tip2::Tip2() : Tip(std::string(TipManager::TIP_TEXT2)) {}

void Tip2::showTip() {
    Tip::showTip();
    createBoardRect(0, 0, 10, 2);
    createBoardRect(0, 2, 5, 1);
    createBoardRect(0, 3, 4, 1);
    createBoardRect(0, 4, 10, 1);
    createBoardRect(6, 2, 4, 1);
    createBoardRect(7, 3, 3, 1);
    // Row 3 is the edge between both rows.
    createArrows(5.5, 3, 90);
}

}  // namespace project::location::tips
