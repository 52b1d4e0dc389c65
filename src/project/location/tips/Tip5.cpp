/*
 * Covers the board except one cell and, when app data exists, sets the wasTip4 flag in it.
 */
#include "project/location/tips/Tip5.h"

#include "project/data/AppData.h"
#include "project/location/tips/TipManager.h"

namespace project::location::tips {

Tip5::Tip5() : Tip(std::string(TipManager::TIP_TEXT5)) {}

void Tip5::showTip() {
    Tip::showTip();
    createBoardRect(1, 0, 9, 1);
    createBoardRect(0, 1, 11, 2);
    // With the next rectangle, leaves column 5 clear.
    createBoardRect(0, 3, 5, 1);
    createBoardRect(6, 3, 5, 1);
    createBoardRect(1, 4, 9, 1);
    if (const auto& data = appData())
        setFlag(data->wasTip4);
}

}  // namespace project::location::tips
