/*
 * Covers the board around a group that spans columns 5 to 7 of row 2, then adds an arrow.
 */
#include "project/location/tips/Tip6.h"

#include "project/location/tips/TipManager.h"

namespace project::location::tips {

Tip6::Tip6() : Tip(std::string(TipManager::TIP_TEXT6)) {}

void Tip6::showTip() {
    Tip::showTip();
    createBoardRect(0, 0, 5, 1);
    createBoardRect(6, 0, 5, 1);
    // Column 6 stays clear from here to row 4.
    createBoardRect(0, 1, 6, 1);
    createBoardRect(7, 1, 4, 1);
    createBoardRect(1, 2, 4, 1);
    createBoardRect(8, 2, 2, 1);
    createBoardRect(0, 3, 6, 1);
    createBoardRect(7, 3, 4, 1);
    createBoardRect(0, 4, 6, 1);
    createBoardRect(7, 4, 4, 1);
    createArrows(6.5, 2, 90);
}

}  // namespace project::location::tips
