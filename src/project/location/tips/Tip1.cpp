/*
 * Darkens a board area of 10 by 5 cells except row 2, columns 5 and 6, and column 6, rows 3 and 4.
 */
#include "project/location/tips/Tip1.h"

#include "project/location/tips/TipManager.h"

namespace project::location::tips {

Tip1::Tip1() : Tip(std::string(TipManager::TIP_TEXT1)) {}

void Tip1::showTip() {
    Tip::showTip();
    createBoardRect(0, 0, 5, 5);
    createBoardRect(5, 0, 5, 2);
    createBoardRect(7, 2, 3, 3);
    createBoardRect(5, 3, 1, 2);
    // Column 6 is the edge between cells 5 and 6.
    createArrows(6, 2.5, 0);
}

}  // namespace project::location::tips
