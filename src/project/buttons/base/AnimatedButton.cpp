/*
 * Replaces a button's press tint with a three-stage scale tween. A press or release reaches the
 * two touch overrides, which pass it to the tinting base class or, when colouring is off, call
 * animateButton() and later reset the scale. Subclasses pick a tween helper there; both helpers
 * queue their stages at once on the shared juggler, ordered by delays, and take the primary scale
 * as the resting size.
 */
#include "project/buttons/base/AnimatedButton.h"

#include "orrinFramework/motion/MainJuggler.h"
#include "orrinFramework/util/DeviceAdapt.h"
#include "platform/tween/Juggler.h"

namespace project::buttons::base {

using orrinFramework::util::DeviceAdapt;

namespace {
constexpr double CYCLE = 0.33;
// The shares add up to 1: the stages last 0.0825, 0.1485 and 0.099 s, so the last one starts at
// 0.231 s and ends at 0.33 s.
constexpr double T1 = CYCLE * 0.25, T2 = CYCLE * 0.45, T3 = CYCLE * 0.30;
}  // namespace

AnimatedButton::AnimatedButton(std::string backTextureName, std::string innerTextureName, Pos pos,
                               Action touchFunction, Atlas atlas, bool needColored)
    : TouchButton(std::move(backTextureName), std::move(innerTextureName), pos,
                  std::move(touchFunction), std::move(atlas), true),
      _needColored(needColored) {}

void AnimatedButton::onButtonTouch() {
    if (_needColored)
        TouchButton::onButtonTouch();
    else
        animateButton();
}

void AnimatedButton::onButtonUnTouch() {
    if (_needColored)
        TouchButton::onButtonUnTouch();
    else
        setScale(primaryScaleX);
}

// The x and y targets are absolute, so the object must rest at (0, 0) in its parent; one placed
// elsewhere would end at the origin.
void AnimatedButton::animButtonBack(
    const std::shared_ptr<platform::display::DisplayObject>& object) const {
    if (!object)
        return;
    auto& j = orrinFramework::motion::MainJuggler::get();
    const double sx = primaryScaleX, sy = primaryScaleY;
    const double m2 = DeviceAdapt::adaptSize(-2);
    j.tween(object, T1,
            {{"scaleX", sx * 0.887},
             {"scaleY", sy * 0.887},
             {"x", DeviceAdapt::adaptSize(11)},
             {"y", DeviceAdapt::adaptSize(12)}});
    j.tween(object, T2, {{"scaleX", sx * 1.02}, {"scaleY", sy * 1.02}, {"x", m2}, {"y", m2}},
            {.delay = T1});
    j.tween(object, T3, {{"scaleX", sx}, {"scaleY", sy}, {"x", 0}, {"y", 0}}, {.delay = T1 + T2});
}

// Position is left alone, so this suits an object resting anywhere, such as a whole button already
// placed in its parent.
void AnimatedButton::animScaleOnly(
    const std::shared_ptr<platform::display::DisplayObject>& object) const {
    if (!object)
        return;
    auto& j = orrinFramework::motion::MainJuggler::get();
    const double sx = primaryScaleX, sy = primaryScaleY;
    j.tween(object, T1, {{"scaleX", sx * 0.887}, {"scaleY", sy * 0.887}});
    j.tween(object, T2, {{"scaleX", sx * 1.02}, {"scaleY", sy * 1.02}}, {.delay = T1});
    j.tween(object, T3, {{"scaleX", sx}, {"scaleY", sy}}, {.delay = T1 + T2});
}

}  // namespace project::buttons::base
