/*
 * Builds the element tool's main button with the picture of the current choice; a tap goes to
 * onMainButton through a weak pointer, so the button does not keep the panel alive.
 */
#include "project/editor/HexPanel.h"

#include <array>

#include "project/buttons/TouchButton.h"
#include "project/util/ButtonUtil.h"

namespace project::editor {

namespace {
// Indexed directly by choice(), from 0 to 6, so the order matters: choice 4 shows "tile1". A new
// choice needs its picture at the same place.
constexpr std::array<const char*, HexPanel::CHOICE_COUNT> PICTURES = {
    "tileBack", "editor_btn", "match1Back", "match2Back", "tile1", "part1", "part2"};
}  // namespace

std::shared_ptr<buttons::TouchButton> HexPanel::makeButton() {
    const std::weak_ptr<HexPanel> weak = std::static_pointer_cast<HexPanel>(shared_from_this());
    auto button = util::ButtonUtil::createButton(PICTURES[static_cast<std::size_t>(choice())], "",
                                                 std::nullopt, [weak] {
                                                     if (auto self = weak.lock())
                                                         self->onMainButton();
                                                 });
    // Placed by its centre.
    button->alignPivot();
    button->setWidth(adaptSize(BUTTON_SIZE));
    button->setHeight(adaptSize(BUTTON_SIZE));
    return button;
}

}  // namespace project::editor
