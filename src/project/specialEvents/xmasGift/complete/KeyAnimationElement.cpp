/*
 * Places a looping key movie that ignores touches, and on startHideKey fades it to nothing over
 * 0.3 seconds, the end of the fade destroying the element.
 */
#include "project/specialEvents/xmasGift/complete/KeyAnimationElement.h"

#include "orrinFramework/motion/MainJuggler.h"
#include "platform/display/Sprite.h"
#include "zentrope/display/LibraryZentrope.h"

namespace project::specialEvents::xmasGift::complete {

void KeyAnimationElement::build(
    const std::shared_ptr<platform::display::DisplayObjectContainer>& parent, double x, double y) {
    if (parent)
        parent->addChild(content);
    content->setPosition(adapt(x), adapt(y));
    content->setTouchable(false);
    if (const auto lib = libraryDefault(); lib && lib->containsAnimation(MOVIE))
        drawAni(MOVIE, true);
}

void KeyAnimationElement::startHideKey() {
    if (_hiding || isDisposed)
        return;
    // Set before the tween starts, so a repeated call cannot start a second fade.
    _hiding = true;
    // The tween's callback holds a weak reference, so it does not keep the element alive;
    // shared_from_this needs a shared_ptr owner.
    const std::weak_ptr<KeyAnimationElement> weak =
        std::static_pointer_cast<KeyAnimationElement>(shared_from_this());
    orrinFramework::motion::MainJuggler::get().tween(content, HIDE_TIME, {{"alpha", 0}},
                                                     {.onComplete = [weak] {
                                                         if (auto self = weak.lock())
                                                             self->destroy();
                                                     }});
}

}  // namespace project::specialEvents::xmasGift::complete
