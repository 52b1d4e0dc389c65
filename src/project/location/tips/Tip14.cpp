/*
 * Dims the menu layer around a strip of the board, converting cells into that layer's units.
 */
#include "project/location/tips/Tip14.h"

#include "project/data/AppData.h"
#include "project/location/GameLocation.h"
#include "project/location/LevelLayers.h"
#include "project/location/tips/TipManager.h"

namespace project::location::tips {

Tip14::Tip14() : Tip(std::string(TipManager::TIP_TEXT14)) {}

void Tip14::createBlackContainer() {
    auto l = layers();
    createBlackContainerOn(l ? l->gameMenu : nullptr);
}

void Tip14::showTip() {
    Tip::showTip();
    auto l = layers();
    const double b = blockSize();
    const double boardX = l ? l->tile->x() : 0;
    const double boardY = l ? l->tile->y() : 0;
    // With blocks of 50 and the tile layer at 20, 100, the window is at 20, 300 and measures 450
    // by 50.
    createRectsAround({boardX, boardY + ROW * b, CELLS * b, b});
    createOkButton();
    if (const auto& data = appData())
        setFlag(data->wasTip14);
}

}  // namespace project::location::tips
