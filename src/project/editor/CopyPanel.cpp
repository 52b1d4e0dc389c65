/*
 * Swaps two pictures on the panel's content: a touch on the button puts up the prompt, and a
 * picked cell replaces it with a preview made from real tile and cell objects. Both are removed
 * before either is built, so at most one stands at a time. Losing activity or being destroyed
 * takes both down.
 */
#include "project/editor/CopyPanel.h"

#include "platform/display/Sprite.h"
#include "platform/display/TextField.h"
#include "project/buttons/TouchButton.h"
#include "project/location/BackTile.h"
#include "project/location/Tile.h"
#include "project/location/TileFactory.h"
#include "project/util/ButtonUtil.h"
#include "project/util/TextUtil.h"

namespace project::editor {

namespace {
constexpr std::uint32_t PROMPT_COLOR = 0xFF0000;
constexpr double PROMPT_SIZE = 30;
constexpr double PREVIEW_SCALE = 0.5;
}  // namespace

std::shared_ptr<buttons::TouchButton> CopyPanel::makeButton() {
    // Held weakly, so that the panel and the button it keeps do not keep each other alive.
    const std::weak_ptr<CopyPanel> weak = std::static_pointer_cast<CopyPanel>(shared_from_this());
    auto button = util::ButtonUtil::createButton("editor_btn", "", std::nullopt, [weak] {
        if (auto self = weak.lock())
            self->onMainButton();
    });
    // Placed by its centre.
    button->alignPivot();
    button->setWidth(adaptSize(BUTTON_SIZE));
    button->setHeight(adaptSize(BUTTON_SIZE));
    return button;
}

void CopyPanel::onMainButton() {
    if (isDisposed)
        return;
    // While the choice is 1, EditorLocation::applyTool() reads the next touched cell as the source
    // instead of pasting.
    setChoice(1);
    removePreview();
    removePrompt();
    const auto centre = buttonCentre();
    _prompt =
        util::TextUtil::createTxt(static_cast<int>(centre.x), static_cast<int>(HEIGHT), PROMPT,
                                  util::TextUtil::ZA_DOD_MAIN, PROMPT_SIZE, "center", PROMPT_COLOR);
    content->addChild(_prompt);
    activate();
}

void CopyPanel::onSelected(const location::CellContent& source) {
    if (isDisposed)
        return;
    setChoice(2);
    removePrompt();
    removePreview();
    _preview = platform::display::Sprite::create();
    const auto centre = buttonCentre();
    _preview->setX(adaptSize(centre.x));
    _preview->setY(adaptSize(centre.y));
    _preview->setScale(PREVIEW_SCALE);
    // The cell's own place is (0, 0): its pieces are centred on half a cell.
    const double half = blockSize() / 2;
    // With 0 or fewer under-layers the preview is the tile alone.
    if (source.layers > 0) {
        _previewCell = location::BackTile::create(0, 0, false);
        _previewCell->matchNum = source.layers;
        _previewCell->init();
        if (_previewCell->content) {
            _previewCell->content->setX(_previewCell->content->x() - half);
            _previewCell->content->setY(_previewCell->content->y() - half);
            _preview->addChild(_previewCell->content);
        }
    }
    _previewTile = location::TileFactory::createTile(0, 0, source.kind, false);
    _previewTile->setLockNum(source.lock);
    _previewTile->init();
    if (_previewTile->content) {
        // The origin is also the middle of the under-layer cell, which the shift above moved from
        // half a cell to 0.
        _previewTile->content->setX(0);
        _previewTile->content->setY(0);
        _preview->addChild(_previewTile->content);
    }
    content->addChild(_preview);
    if (_mainButton)
        _mainButton->setAlpha(0);
}

void CopyPanel::setActivity(bool b) {
    EditorPanel::setActivity(b);
    // Activation clears nothing: onMainButton() adds the prompt before it calls activate(), and
    // clearing here could take it down again.
    if (b || isDisposed)
        return;
    removePrompt();
    removePreview();
    if (_mainButton)
        _mainButton->setAlpha(1);
}

void CopyPanel::removePrompt() {
    if (_prompt)
        _prompt->removeFromParent(true);
    _prompt.reset();
}

void CopyPanel::removePreview() {
    // The tile and the cell go before the sprite that holds their contents.
    if (_previewTile)
        _previewTile->destroy();
    if (_previewCell)
        _previewCell->destroy();
    if (_preview)
        _preview->removeFromParent(true);
    _previewTile.reset();
    _previewCell.reset();
    _preview.reset();
}

void CopyPanel::destroy() {
    if (isDisposed)
        return;
    removePrompt();
    removePreview();
    EditorPanel::destroy();
}

}  // namespace project::editor
