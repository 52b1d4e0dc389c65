/*
 * Builds the panel's main button anew for the current choice: a frame, with a bomb picture on it
 * when a bonus is chosen.
 */
#include "project/editor/BonusPanel.h"

#include <array>

#include "platform/display/Image.h"
#include "platform/display/TextureAtlas.h"
#include "project/buttons/TouchButton.h"
#include "project/util/ButtonUtil.h"
#include "project/util/ImageUtil.h"

namespace project::editor {

namespace {
constexpr std::array<const char*, 3> PICTURES = {"bomb1", "bomb2", "bomb3"};
}  // namespace

std::shared_ptr<buttons::TouchButton> BonusPanel::makeButton() {
    const std::weak_ptr<BonusPanel> weak = std::static_pointer_cast<BonusPanel>(shared_from_this());
    auto button = util::ButtonUtil::createButton("editor_chain_frame", "", std::nullopt, [weak] {
        if (auto self = weak.lock())
            self->onMainButton();
    });
    // Placed by its centre.
    button->alignPivot();
    const auto atlas = commonAtlas();
    // Choice 0 leaves the frame bare; choices 1 to 3 map to indexes 0 to 2, so 3 shows "bomb3". A
    // missing atlas or texture also leaves a bare frame.
    if (choice() > 0 && atlas) {
        const char* name = PICTURES[static_cast<std::size_t>(choice() - 1)];
        if (atlas->getTexture(name)) {
            auto picture = util::ImageUtil::createImage(atlas, name, 0, 0, 0.7, 0.7);
            // Centred by the picture's size after its 0.7 scale.
            picture->setX((button->width() - picture->width()) / 2);
            picture->setY((button->height() - picture->height()) / 2);
            button->addChild(picture);
        }
    }
    return button;
}

}  // namespace project::editor
