/*
 * Puts a line of text on an optional parent and chains two alpha tweens on the juggler: a fade in
 * whose end starts an endless pulse, which destroy has to stop.
 */
#include "project/specialEvents/xmasGift/complete/TapToContinueElement.h"

#include "orrinFramework/motion/MainJuggler.h"
#include "platform/display/Sprite.h"
#include "platform/display/TextField.h"
#include "project/util/TextUtil.h"

namespace project::specialEvents::xmasGift::complete {

using orrinFramework::motion::MainJuggler;

void TapToContinueElement::build(
    const std::shared_ptr<platform::display::DisplayObjectContainer>& parent, double x, double y) {
    if (parent)
        parent->addChild(content);
    content->setPosition(adapt(x), adapt(y));
    content->setTouchable(false);
    if (auto text = util::TextUtil::createTxt(0, 0, getText("tap_to_continue"),
                                              util::TextUtil::ZA_DOD_MAIN, 72, "center"))
        content->addChild(text);
    content->setAlpha(0);
    // Weak, so a fade that ends after the element is gone or disposed starts no pulse.
    const std::weak_ptr<TapToContinueElement> weak =
        std::static_pointer_cast<TapToContinueElement>(shared_from_this());
    MainJuggler::get().tween(content, FADE_IN, {{"alpha", SHOWN_ALPHA}}, {.onComplete = [weak] {
                                 auto self = weak.lock();
                                 if (!self || self->isDisposed)
                                     return;
                                 // Starts from the 0.7 left by the fade; a repeat count of 0 means
                                 // endless, and one dip and return takes 1.6 seconds.
                                 MainJuggler::get().tween(self->content, PULSE_TIME,
                                                          {{"alpha", DIM_ALPHA}},
                                                          {.repeatCount = 0, .reverse = true});
                             }});
}

void TapToContinueElement::destroy() {
    if (isDisposed)
        return;
    // The pulse never ends by itself, so it is removed here, before the base class tears down.
    if (content)
        MainJuggler::get().removeTweens(content);
    QuickView::destroy();
}

}  // namespace project::specialEvents::xmasGift::complete
