/*
 * Covers the board around two crossing lines of cells, then adds an arrow.
 */
#include "project/location/tips/Tip8.h"

#include "project/location/tips/TipManager.h"

namespace project::location::tips {

Tip8::Tip8() : Tip(std::string(TipManager::TIP_TEXT8)) {}

void Tip8::showTip() {
    Tip::showTip();
    createBoardRect(0, 0, 11, 1);
    createBoardRect(0, 1, 4, 1);
    createBoardRect(5, 1, 6, 1);
    createBoardRect(1, 2, 2, 1);
    // Row 2 stays clear from column 3 to 6, and column 4 from row 1 to 4.
    createBoardRect(7, 2, 3, 1);
    createBoardRect(2, 3, 2, 1);
    createBoardRect(5, 3, 4, 1);
    createBoardRect(3, 4, 1, 1);
    createBoardRect(5, 4, 3, 1);
    createArrows(4, 2.5, 0);
}

}  // namespace project::location::tips
