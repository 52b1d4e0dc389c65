/*
 * Dims the menu layer around a single window spanning three stacked icons, and records the tip as
 * seen as soon as it is built.
 */
#include "project/location/tips/Tip12.h"

#include "project/data/AppData.h"
#include "project/location/Engine.h"
#include "project/location/GameLocation.h"
#include "project/location/LevelLayers.h"
#include "project/location/menu/BonusIcon.h"
#include "project/location/tips/TipManager.h"

namespace project::location::tips {

Tip12::Tip12() : Tip(std::string(TipManager::TIP_TEXT12)) {}

void Tip12::createBlackContainer() {
    auto l = layers();
    createBlackContainerOn(l ? l->gameMenu : nullptr);
}

platform::display::Rectangle Tip12::windowBox() const {
    const auto* level = loc();
    if (!level)
        return {};
    // The first icon's left edge and width, from the first icon's top to the third's bottom.
    const auto first = iconBox(level->bomb1Icon);
    const auto third = iconBox(level->bomb3Icon);
    // With the first icon at y 100 and the third at y 300 with height 80, the window is 280 high;
    // the second icon is not measured.
    return {first.x, first.y, first.width, third.y + third.height - first.y};
}

void Tip12::showTip() {
    Tip::showTip();
    createRectsAround(windowBox());
    createOkButton();
    if (const auto& data = appData())
        setFlag(data->wasTip12);
}

}  // namespace project::location::tips
