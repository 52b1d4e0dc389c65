/*
 * Lays out a centred row of play buttons, one for each level entry kept, and runs that entry's
 * call() from its button. The atlas is looked up once in the constructor and passed to all
 * buttons. destroy() takes the buttons down before the view that shows them.
 */
#include "project/specialEvents/competition/CompetitionPlayButtonsElement.h"

#include <algorithm>

#include "platform/assets/AssetManager.h"
#include "platform/display/Sprite.h"
#include "project/app/Application.h"
#include "project/buttons/newButtons/ButtonBase.h"
#include "project/specialEvents/competition/CompetitionDialogActionButton.h"

namespace project::specialEvents::competition {

CompetitionPlayButtonsElement::CompetitionPlayButtonsElement() {
    if (const auto& assets = app().assets)
        _atlasDefault = assets->getTextureAtlas(ATLAS);
}

void CompetitionPlayButtonsElement::createPlayButtons(
    std::vector<data::CompetitionLevelActionData>& data) {
    if (data.empty() || isDisposed)
        return;
    // This changes the caller's list. Cutting before reversing keeps the leading entries, and the
    // first of them ends up rightmost.
    if (data.size() > MAX_BUTTONS)
        data.resize(MAX_BUTTONS);
    std::reverse(data.begin(), data.end());
    // Three entries give places at -SPACING, 0 and SPACING; two give plus and minus half of it.
    const double first = -SPACING * static_cast<double>(data.size() - 1) / 2;
    for (std::size_t i = 0; i < data.size(); ++i) {
        data[i].backId = static_cast<std::int32_t>(i);
        auto button = buttons::newButtons::ButtonBase::make<CompetitionDialogActionButton>(
            getText("play_button"),
            [](const data::CompetitionLevelActionData& entry, CompetitionDialogActionButton&) {
                entry.call();
            },
            _atlasDefault);
        button->setButtonData(data[i]);
        // Centred on its place.
        const auto b = button->getBounds(button.get());
        // The button's own bounds are subtracted because its origin needn't be its middle: with
        // b.x -10 and width 100 the middle is at 40, so it shifts left by 40.
        button->setPosition(adapt(first + SPACING * static_cast<double>(i)) - b.x - b.width / 2,
                            -b.y - b.height / 2);
        content->addChild(button);
        _buttons.push_back(std::move(button));
    }
}

void CompetitionPlayButtonsElement::destroy() {
    if (isDisposed)
        return;
    for (const auto& b : _buttons)
        b->destroy();
    _buttons.clear();
    QuickView::destroy();
}

}  // namespace project::specialEvents::competition
