/*
 * Covers the board around a handful of cells, after the base tip is up, then adds an arrow.
 */
#include "project/location/tips/Tip4.h"

#include "project/location/tips/TipManager.h"

namespace project::location::tips {

Tip4::Tip4() : Tip(std::string(TipManager::TIP_TEXT4)) {}

void Tip4::showTip() {
    Tip::showTip();
    createBoardRect(1, 0, 9, 1);
    createBoardRect(0, 1, 11, 1);
    createBoardRect(0, 2, 5, 1);
    // Columns 4 to 7 of row 3 stay clear.
    createBoardRect(0, 3, 4, 1);
    createBoardRect(1, 4, 9, 1);
    createBoardRect(6, 2, 5, 1);
    createBoardRect(8, 3, 3, 1);
    createArrows(5.5, 3, 90);
}

}  // namespace project::location::tips
