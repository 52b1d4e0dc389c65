/*
 * Darkens seven rows of varying width, leaving two cells of row 3 open between the rectangles that
 * end at column 5 and start at column 7.
 */
#include "project/location/tips/Tip10.h"

#include "project/data/AppData.h"
#include "project/location/tips/TipManager.h"

namespace project::location::tips {

Tip10::Tip10() : Tip(std::string(TipManager::TIP_TEXT10)) {}

void Tip10::showTip() {
    Tip::showTip();
    createBoardRect(2, 0, 8, 1);
    createBoardRect(1, 1, 10, 1);
    createBoardRect(0, 2, 12, 1);
    createBoardRect(0, 3, 5, 1);
    createBoardRect(7, 3, 5, 1);
    createBoardRect(0, 4, 12, 1);
    createBoardRect(1, 5, 10, 1);
    createBoardRect(2, 6, 8, 1);
    createArrows(6, 3.5, 0);
    // Saved while the tip is showing, not when it closes.
    if (const auto& data = appData())
        setFlag(data->wasTip10);
}

}  // namespace project::location::tips
