/*
 * Replaces the growing scale motion of the base flight: a 2 second flight shrinks the key during
 * its first second and keeps half size thereafter.
 */
#include "project/specialEvents/xmasGift/complete/KeyFlyingElement.h"

#include "platform/display/Sprite.h"
#include "platform/tween/PropertyTweener.h"

namespace project::specialEvents::xmasGift::complete {

void KeyFlyingElement::startScaleMotion(double flightTime) {
    content->setScale(1);
    platform::tween::PropertyTweener::shared().tween(
        content, flightTime / 2, {{"scaleX", 0.5}, {"scaleY", 0.5}}, {.ease = "easeIn"});
}

}  // namespace project::specialEvents::xmasGift::complete
