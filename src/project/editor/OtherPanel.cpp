/*
 * Builds the other tool's main button: a frame, with the picture of the chosen drop-down or rock
 * centred on it when there is one.
 */
#include "project/editor/OtherPanel.h"

#include <array>

#include "platform/display/Image.h"
#include "platform/display/TextureAtlas.h"
#include "project/buttons/TouchButton.h"
#include "project/util/ButtonUtil.h"
#include "project/util/ImageUtil.h"

namespace project::editor {

namespace {
// Choice 0 has no picture, so the entries are shifted by one: choice 3 reads index 2, "rock1". The
// order follows the choices of the tool, with the two drop-downs before the three rocks.
constexpr std::array<const char*, 5> PICTURES = {"dropDown1", "dropDown2", "rock1", "rock2",
                                                 "rock3"};
constexpr double PICTURE_SIZE = 92;
}  // namespace

std::shared_ptr<buttons::TouchButton> OtherPanel::makeButton() {
    const std::weak_ptr<OtherPanel> weak = std::static_pointer_cast<OtherPanel>(shared_from_this());
    auto button = util::ButtonUtil::createButton("editor_chain_frame", "", std::nullopt, [weak] {
        if (auto self = weak.lock())
            self->onMainButton();
    });
    // Placed by its centre.
    button->alignPivot();
    const auto atlas = commonAtlas();
    // Without an atlas, or without that texture in it, the button is still returned and shows the
    // bare frame.
    if (choice() > 0 && atlas) {
        const char* name = PICTURES[static_cast<std::size_t>(choice() - 1)];
        if (atlas->getTexture(name)) {
            const double side = adaptSize(PICTURE_SIZE);
            // Half of the space left over on each axis goes before the picture, which centres it
            // in the button.
            auto picture = util::ImageUtil::createSquare(name, (button->width() - side) / 2,
                                                         (button->height() - side) / 2, side, side,
                                                         false, atlas);
            button->addChild(picture);
        }
    }
    return button;
}

}  // namespace project::editor
