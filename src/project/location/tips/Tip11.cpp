/*
 * Dims the menu layer around one icon's bounds, so the overlay and the measured window share the
 * same coordinates.
 */
#include "project/location/tips/Tip11.h"

#include "project/data/AppData.h"
#include "project/location/Engine.h"
#include "project/location/GameLocation.h"
#include "project/location/LevelLayers.h"
#include "project/location/menu/BonusIcon.h"
#include "project/location/tips/TipManager.h"

namespace project::location::tips {

Tip11::Tip11() : Tip(std::string(TipManager::TIP_TEXT11)) {}

void Tip11::createBlackContainer() {
    auto l = layers();
    createBlackContainerOn(l ? l->gameMenu : nullptr);
}

platform::display::Rectangle Tip11::windowBox() const {
    const auto* level = loc();
    // A missing level or icon gives an empty box, and the tip still gets its banner and button.
    return iconBox(level ? level->hammerIcon : nullptr);
}

void Tip11::showTip() {
    Tip::showTip();
    createRectsAround(windowBox());
    createOkButton();
    if (const auto& data = appData())
        setFlag(data->wasTip11);
}

}  // namespace project::location::tips
