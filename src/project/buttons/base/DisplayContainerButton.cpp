/*
 * Wraps a ready-made display object as the button's back, with no textures and colouring off, so a
 * press goes to animateButton(). The flag _isCentered decides both the pivot and which object is
 * animated.
 */
#include "project/buttons/base/DisplayContainerButton.h"

namespace project::buttons::base {

DisplayContainerButton::DisplayContainerButton(
    std::shared_ptr<platform::display::DisplayObject> backContainer, Pos pos, Action touchFunction,
    bool isCentered)
    : AnimatedButton("", "", pos, std::move(touchFunction), nullptr, false),
      _backDisplay(std::move(backContainer)),
      _isCentered(isCentered) {}

void DisplayContainerButton::build() {
    AnimatedButton::build();
    // The pivot comes from the bounds of the children, so the base build must have added them
    // first.
    if (_isCentered)
        alignPivot();
}

void DisplayContainerButton::createButtonBack() {
    // Not registered: nothing of the wrapped picture is ever tinted.
    if (_backDisplay)
        addChild(_backDisplay);
}

// A centred button may have a position of its own, which the tween to (0, 0) would lose, so only
// its scale is animated.
void DisplayContainerButton::animateButton() {
    if (_isCentered)
        animButtonCentered(self());
    else
        animButtonBack(_backDisplay);
}

}  // namespace project::buttons::base
