/*
 * Adds an optional inner picture to the square icon. A name that is empty or not found in the
 * common atlas leaves the base picture on its own and inner() null.
 */
#include "project/buttons/LargeIconButton.h"

#include "orrinFramework/util/DeviceAdapt.h"
#include "platform/display/Image.h"
#include "platform/display/TextureAtlas.h"
#include "project/util/ImageUtil.h"

namespace project::buttons {

using orrinFramework::util::DeviceAdapt;

LargeIconButton::LargeIconButton(std::string backPicture, std::string innerPicture,
                                 Action touchFunction)
    : FreezableSquareButton(std::move(backPicture), std::move(touchFunction)),
      _innerPicture(std::move(innerPicture)) {}

void LargeIconButton::createInButtonContent() {
    const auto atlas = commonAtlas();
    if (_innerPicture.empty() || !atlas || !atlas->getTexture(_innerPicture))
        return;
    auto inner = util::ImageUtil::createImage(atlas, _innerPicture, 0, 0, 1, 1, 0, true);
    // With the pivot at the picture's centre, the position set below places its middle, not its
    // corner, at half of SIDE, whatever size the scaling gives it.
    inner->alignPivot();
    util::ImageUtil::scaleImage(*inner, INNER_SIDE);
    inner->setPosition(DeviceAdapt::adaptSize(SIDE / 2), DeviceAdapt::adaptSize(SIDE / 2));
    registerPart(inner);
    addChild(inner);
    _inner = inner;
}

}  // namespace project::buttons
