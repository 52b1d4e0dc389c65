/*
 * Covers the board around one target cell, then sets wasTip6 when there is app data to hold it.
 */
#include "project/location/tips/Tip7.h"

#include "project/data/AppData.h"
#include "project/location/tips/TipManager.h"

namespace project::location::tips {

Tip7::Tip7() : Tip(std::string(TipManager::TIP_TEXT7)) {}

void Tip7::showTip() {
    Tip::showTip();
    createBoardRect(0, 0, 5, 1);
    createBoardRect(6, 0, 5, 1);
    createBoardRect(0, 1, 11, 1);
    createBoardRect(1, 2, 9, 1);
    createBoardRect(0, 3, 11, 1);
    // Columns 0 to 5; the next one starts at 7.
    createBoardRect(0, 4, 6, 1);
    createBoardRect(7, 4, 4, 1);
    if (const auto& data = appData())
        setFlag(data->wasTip6);
}

}  // namespace project::location::tips
