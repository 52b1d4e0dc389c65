/*
 * Builds a square button from two level-map pictures, a shadow and a base above it, with a fixed
 * pivot in the middle.
 */
#include "project/buttons/SquareIconButton.h"

#include "orrinFramework/util/DeviceAdapt.h"
#include "platform/display/Image.h"
#include "platform/display/TextureAtlas.h"
#include "project/util/ImageUtil.h"

namespace project::buttons {

using orrinFramework::util::DeviceAdapt;

SquareIconButton::SquareIconButton(std::string basePicture, Action touchFunction)
    : TouchButton("", "", std::nullopt, std::move(touchFunction)),
      _basePicture(std::move(basePicture)) {}

void SquareIconButton::build() {
    TouchButton::build();
    // The pivot comes from SIDE, not from measured bounds, so it stays at 146, 146 design units
    // whatever pictures are missing or added by a skin.
    setPivotX(DeviceAdapt::adaptSize(SIDE / 2));
    setPivotY(DeviceAdapt::adaptSize(SIDE / 2));
}

std::shared_ptr<platform::display::Image> SquareIconButton::addPicture(const std::string& name,
                                                                       double x, double y,
                                                                       bool tinted) {
    // The inherited atlas() is the common one; pictures here come from the level-map atlas, and a
    // missing atlas or texture yields null.
    const auto atlas = levelMapAtlas();
    if (!atlas || !atlas->getTexture(name))
        return nullptr;
    // Touchable, so the whole square takes taps for the button.
    auto image = util::ImageUtil::createImage(atlas, name, x, y, 1, 1, 0, true);
    if (tinted)
        registerPart(image);
    addChild(image);
    return image;
}

void SquareIconButton::createButtonBack() {
    // Added first to lie under the base; without it the base is still drawn.
    if (auto shadow = addPicture("icon_shadow1", 0, 0, false)) {
        shadow->setWidth(DeviceAdapt::adaptSize(SIDE));
        shadow->setHeight(DeviceAdapt::adaptSize(SIDE));
        _shadow = shadow;
    }
    _base = addPicture(_basePicture, BASE_OFFSET, BASE_OFFSET, true);
    _backImage = _base;
}

}  // namespace project::buttons
