/*
 * Pops a win text in and then lets it pulse, by chaining scale tweens on the juggler: each
 * completion starts the next, up to a pulse that runs without end. build starts the chain and
 * needs a shared_ptr owner; destroy breaks it.
 */
#include "project/specialEvents/xmasGift/complete/WinAnimationElement.h"

#include "orrinFramework/motion/MainJuggler.h"
#include "platform/display/Sprite.h"
#include "project/util/TextFieldWithShadow.h"
#include "project/util/TextUtil.h"

namespace project::specialEvents::xmasGift::complete {

using orrinFramework::motion::MainJuggler;

void WinAnimationElement::build(
    const std::shared_ptr<platform::display::DisplayObjectContainer>& parent, double x, double y) {
    if (parent)
        parent->addChild(content);
    content->setPosition(adapt(x), adapt(y));
    content->setTouchable(false);
    auto text = util::TextUtil::createTextWithShadow(0, 0, getText("congrats_eventlevel_win"),
                                                     util::TextUtil::ZA_DOD_MAIN, 120, "center");
    if (text) {
        // Centres the text vertically on the content's origin, so scaling grows it evenly up and
        // down; a height of 120 gives y = -60.
        text->setY(-text->height() / 2);
        content->addChild(text);
    }
    content->setScale(START_SCALE);
    const std::weak_ptr<WinAnimationElement> weak =
        std::static_pointer_cast<WinAnimationElement>(shared_from_this());
    MainJuggler::get().tween(
        content, 0.2, {{"scaleX", POP_SCALE}, {"scaleY", POP_SCALE}}, {.onComplete = [weak] {
            // Weak at both steps, so a step ending after the element is gone or disposed does not
            // start the next.
            auto self = weak.lock();
            if (!self || self->isDisposed)
                return;
            MainJuggler::get().tween(self->content, 0.3, {{"scaleX", 1}, {"scaleY", 1}},
                                     {.onComplete = [weak] {
                                         if (auto s = weak.lock(); s && !s->isDisposed)
                                             s->pulse();
                                     }});
        }});
}

// Runs once the scale has settled at 1, since the tween swings between its starting value and
// 1.07.
void WinAnimationElement::pulse() {
    MainJuggler::get().tween(content, PULSE_TIME,
                             {{"scaleX", PULSE_SCALE}, {"scaleY", PULSE_SCALE}},
                             {.repeatCount = 0, .reverse = true});
}

void WinAnimationElement::destroy() {
    if (isDisposed)
        return;
    // Removes whichever tween of the chain is running, before the base class tears down.
    if (content)
        MainJuggler::get().removeTweens(content);
    QuickView::destroy();
}

}  // namespace project::specialEvents::xmasGift::complete
