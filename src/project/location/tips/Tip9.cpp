/*
 * Covers the board around two stacked cells, then sets wasTip8 if app data is available.
 */
#include "project/location/tips/Tip9.h"

#include "project/data/AppData.h"
#include "project/location/tips/TipManager.h"

namespace project::location::tips {

Tip9::Tip9() : Tip(std::string(TipManager::TIP_TEXT9)) {}

void Tip9::showTip() {
    Tip::showTip();
    createBoardRect(0, 0, 11, 2);
    createBoardRect(1, 2, 9, 1);
    // Columns 2 and 3; the next one starts at 5, so column 4 stays clear.
    createBoardRect(2, 3, 2, 1);
    createBoardRect(5, 3, 4, 1);
    createBoardRect(3, 4, 1, 1);
    createBoardRect(5, 4, 3, 1);
    if (const auto& data = appData())
        setFlag(data->wasTip8);
}

}  // namespace project::location::tips
