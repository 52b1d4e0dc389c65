/*
 * Builds a booster button in layers: the back, then a picture fitted to a height limit, then a
 * badge if the booster is available. Availability is fixed at construction and decides both the
 * picture's name and the badge.
 */
#include "project/buttons/BonusButton.h"

#include "orrinFramework/util/DeviceAdapt.h"
#include "platform/display/Image.h"
#include "platform/display/TextureAtlas.h"
#include "project/util/ImageUtil.h"
#include "zentrope/display/StaticMovie.h"

namespace project::buttons {

using orrinFramework::util::DeviceAdapt;

BonusButton::BonusButton(std::string iconStr, Pos pos, bool isAvailable, Action touchFunction)
    : TouchButton("", "", pos, std::move(touchFunction)),
      _iconStr(std::move(iconStr)),
      _isAvailable(isAvailable) {}

void BonusButton::createButtonBack() {
    _backImage = util::ImageUtil::createImage(_atlas, "bonusBack", 0, 0, 1, 1, 0, true);
    registerPart(_backImage);
    addChild(_backImage);
}

void BonusButton::createInButtonContent() {
    const std::string name = _isAvailable ? _iconStr : LOCKED_ICON;
    // The atlas picture first; a static movie of the game library stands in for it.
    if (_atlas && _atlas->hasRegion(name))
        _bonus = util::ImageUtil::createImage(_atlas, name, 0, 0, 1, 1, 0, false);
    else
        _bonus = util::ImageUtil::createStaticMovie(name, nullptr, std::nullopt, true);
    const double limit = DeviceAdapt::adaptSize(MAX_IMAGE_SIZE);
    // Small pictures grow by 8 and the result is then capped, so the order matters: with a limit
    // of 140, a height of 120 becomes 128, while 136 becomes 144 and is cut to 140. Copying scaleY
    // to scaleX keeps the proportions.
    if (_bonus->height() < limit) {
        _bonus->setHeight(_bonus->height() + DeviceAdapt::adaptSize(8));
        _bonus->setScaleX(_bonus->scaleY());
    }
    if (_bonus->height() > limit) {
        _bonus->setHeight(limit);
        _bonus->setScaleX(_bonus->scaleY());
    }
    _bonus->alignPivot();
    _bonus->setPosition(DeviceAdapt::adaptSize(80), DeviceAdapt::adaptSize(80));
    registerPart(_bonus);
    addChild(_bonus);
    // Added last so that the badge lies over the picture.
    if (_isAvailable) {
        auto badge = util::ImageUtil::createImage(_atlas, "bonusBack2", 100, -6, 1, 1, 0, true);
        registerPart(badge);
        addChild(badge);
    }
}

}  // namespace project::buttons
