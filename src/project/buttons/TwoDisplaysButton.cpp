/*
 * Makes a button from two ready display objects and gives it one of two kinds of press feedback.
 * With colouring, touches go to the base class and its tint; without it, a press starts three
 * chained tweens on each object. Both objects become children, so the base destroy() disposes them
 * too.
 */
#include "project/buttons/TwoDisplaysButton.h"

#include "orrinFramework/motion/MainJuggler.h"
#include "orrinFramework/util/DeviceAdapt.h"
#include "platform/tween/Juggler.h"

namespace project::buttons {

using orrinFramework::util::DeviceAdapt;

namespace {

// One squash cycle: 25 % down, 45 % up past the rest, 30 % back.
constexpr double CYCLE = 0.33;
// The steps last 0.0825, 0.1485 and 0.099 s, so they start at 0, 0.0825 and 0.231 s.
constexpr double T1 = CYCLE * 0.25, T2 = CYCLE * 0.45, T3 = CYCLE * 0.30;

}  // namespace

TwoDisplaysButton::TwoDisplaysButton(DisplayPtr backMesh, DisplayPtr frontDisplay, Pos pos,
                                     Action touchFunction, Atlas atlas, std::uint32_t,
                                     bool needColored)
    : TouchButton("", "", pos, std::move(touchFunction), std::move(atlas)),
      _backDisplay(std::move(backMesh)),
      _frontDisplay(std::move(frontDisplay)),
      _needColored(needColored) {
    if (_frontDisplay) {
        // Kept from before any squash, so that repeated presses return to the same scale instead
        // of drifting.
        _primaryScaleX = _frontDisplay->scaleX();
        _primaryScaleY = _frontDisplay->scaleY();
    }
}

void TwoDisplaysButton::createButtonBack() {
    if (!_backDisplay)
        return;
    _backImage = _backDisplay;
    // A back that is no mesh is not registered, but is still shown.
    registerPart(_backDisplay);
    addChild(_backDisplay);
}

void TwoDisplaysButton::createInButtonContent() {
    if (_frontDisplay)
        addChild(_frontDisplay);
}

void TwoDisplaysButton::onButtonTouch() {
    if (_needColored) {
        TouchButton::onButtonTouch();
        return;
    }
    // Read at press time, so a back given to setBackDisplay() is the one squashed.
    animButtonBack(_backDisplay);
    animButtonIcon(_frontDisplay);
}

void TwoDisplaysButton::onButtonUnTouch() {
    if (_needColored) {
        TouchButton::onButtonUnTouch();
        return;
    }
    setScale(1);
}

void TwoDisplaysButton::animButtonBack(const DisplayPtr& object) {
    if (!object)
        return;
    auto& j = orrinFramework::motion::MainJuggler::get();
    const double a11 = DeviceAdapt::adaptSize(11), a12 = DeviceAdapt::adaptSize(12);
    const double m2 = DeviceAdapt::adaptSize(-2);
    // The shift offsets the shrinking of a back scaled from its top-left corner: one 195 wide
    // loses about 22, so moving it by 11 keeps it centred.
    j.tween(object, T1, {{"scaleX", 0.887}, {"scaleY", 0.887}, {"x", a11}, {"y", a12}});
    j.tween(object, T2, {{"scaleX", 1.02}, {"scaleY", 1.02}, {"x", m2}, {"y", m2}}, {.delay = T1});
    j.tween(object, T3, {{"scaleX", 1}, {"scaleY", 1}, {"x", 0}, {"y", 0}}, {.delay = T1 + T2});
}

void TwoDisplaysButton::animButtonIcon(const DisplayPtr& object) const {
    if (!object)
        return;
    auto& j = orrinFramework::motion::MainJuggler::get();
    const double sx = _primaryScaleX, sy = _primaryScaleY;
    // The change is added, not multiplied: an icon at scale 1 goes to 0.843, 1.157 and 1, while
    // one at 0.5 goes to 0.343, 0.657 and 0.5.
    j.tween(object, T1, {{"scaleX", sx - 0.157}, {"scaleY", sy - 0.157}});
    j.tween(object, T2, {{"scaleX", sx + 0.157}, {"scaleY", sy + 0.157}}, {.delay = T1});
    j.tween(object, T3, {{"scaleX", sx}, {"scaleY", sy}}, {.delay = T1 + T2});
}

}  // namespace project::buttons
