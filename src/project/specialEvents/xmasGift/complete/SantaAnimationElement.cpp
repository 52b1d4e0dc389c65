/*
 * Places a looping celebration movie that ignores touches on an optional parent.
 */
#include "project/specialEvents/xmasGift/complete/SantaAnimationElement.h"

#include "platform/display/Sprite.h"
#include "zentrope/display/LibraryZentrope.h"

namespace project::specialEvents::xmasGift::complete {

void SantaAnimationElement::build(
    const std::shared_ptr<platform::display::DisplayObjectContainer>& parent, double x, double y) {
    if (parent)
        parent->addChild(content);
    content->setPosition(adapt(x), adapt(y));
    content->setTouchable(false);
    // When the library lacks the movie, the element stays empty and unscaled; the enlargement
    // applies just to a drawn movie.
    if (const auto lib = libraryDefault(); lib && lib->containsAnimation(MOVIE)) {
        drawAni(MOVIE, true);
        content->setScale(SCALE);
    }
}

}  // namespace project::specialEvents::xmasGift::complete
