/*
 * Builds a shop item's icon and, for one particular icon name, a circle turned behind it by a
 * tween. createInButtonContent() makes the circle without attaching it; additionAct() then places
 * it, adds it and starts the tween, so it has to run after the content exists.
 */
#include "project/buttons/ShopButton.h"

#include <numbers>

#include "orrinFramework/motion/MainJuggler.h"
#include "orrinFramework/util/DeviceAdapt.h"
#include "platform/display/Image.h"
#include "platform/tween/Juggler.h"
#include "project/util/ImageUtil.h"

namespace project::buttons {

using orrinFramework::util::DeviceAdapt;

ShopButton::ShopButton(std::int32_t n, std::string backTextureName, std::string innerTextureName,
                       Pos pos, Action touchFunction)
    : TouchButton(std::move(backTextureName), std::move(innerTextureName), pos,
                  std::move(touchFunction)),
      num(n) {}

void ShopButton::createInButtonContent() {
    if (_innerTextureName.empty())
        return;
    if (_innerTextureName == SUPER_PROPOSAL_ICON) {
        _superCircle = util::ImageUtil::createImage(_atlas, "superCircle", 0, 0, 1.7, 1.7);
        _superCircle->alignPivot();
    }
    _icon = util::ImageUtil::createImage(_atlas, _innerTextureName);
    registerPart(_icon);
    _icon->alignPivot();
    _icon->setX(width() / 2);
    _icon->setY(height() / 2 + DeviceAdapt::adaptSize(4));
    const double maxHeight = DeviceAdapt::adaptSize(MAX_ICON_HEIGHT);
    // Only taller icons are changed. With a limit of 96, an icon 192 high gets a vertical scale of
    // 0.5, and copying that to the horizontal scale keeps its proportions.
    if (_icon->height() > maxHeight) {
        _icon->setHeight(maxHeight);
        _icon->setScaleX(_icon->scaleY());
    }
    addChild(_icon);
}

void ShopButton::additionAct() {
    if (!_superCircle)
        return;
    // The button's own space: its pivot may already sit at its centre.
    const auto b = getBounds(this);
    _superCircle->setPosition(b.x + b.width / 2, b.y + b.height / 2);
    // Index 1 keeps the circle above the first child and below the icon added earlier.
    addChildAt(_superCircle, std::min(1, numChildren()));
    // Starting from 0, the tween ends on a full turn, so a repeat shows no jump.
    _superCircle->setRotation(0);
    orrinFramework::motion::MainJuggler::get().tween(
        _superCircle, CIRCLE_TURN_TIME, {{"rotation", 2 * std::numbers::pi}}, {.repeatCount = 0});
}

void ShopButton::destroy() {
    if (isDestroyed())
        return;
    // The tween is removed before the circle is freed, so the juggler does not go on driving it.
    if (_superCircle)
        orrinFramework::motion::MainJuggler::get().removeTweens(_superCircle.get());
    freeImgOC(_superCircle);
    _superCircle.reset();
    _icon.reset();
    TouchButton::destroy();
}

}  // namespace project::buttons
