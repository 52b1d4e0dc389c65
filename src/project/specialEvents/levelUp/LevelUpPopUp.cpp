/*
 * Shows a message on a plate that unfolds, stays a while, folds again and destroys itself. The
 * calls go in order: setMessage() and, if wanted, switchUpsideDown(), then create(), then
 * appearanceStart(). After that the tweens drive it: the end of the opening calls fold(), and the
 * end of the folding calls destroy().
 */
#include "project/specialEvents/levelUp/LevelUpPopUp.h"

#include <stdexcept>

#include "orrinFramework/display/SmartTextField.h"
#include "orrinFramework/motion/MainJuggler.h"
#include "platform/display/Sprite.h"
#include "platform/tween/Transitions.h"
#include "project/util/TextUtil.h"

namespace project::specialEvents::levelUp {

using orrinFramework::motion::MainJuggler;
using platform::tween::Transitions;

LevelUpPopUp& LevelUpPopUp::setMessage(std::string text) {
    _message = std::move(text);
    return *this;
}

LevelUpPopUp& LevelUpPopUp::switchUpsideDown() {
    _upsideDown = !_upsideDown;
    return *this;
}

// The message is checked first, so an empty one throws even on a pop-up already built or disposed.
// A second call with a message changes nothing.
void LevelUpPopUp::create() {
    if (_message.empty())
        throw std::logic_error(NO_MESSAGE_ERROR);
    if (_body || isDisposed)
        return;
    _body = platform::display::Sprite::create();
    _body->setTouchable(false);
    content->addChild(_body);
    addForDisposal(_body);
    if (auto plate = createGraphics(BACKGROUND)) {
        // Mirrored, the plate hangs above its own top edge, its tail pointing up.
        if (_upsideDown)
            plate->setScaleY(-1);
        _body->addChild(plate);
    }
    auto text = util::TextUtil::newTextWithWordWrap(_message, TEXT_SIZE, TEXT_WIDTH, TEXT_HEIGHT,
                                                    TEXT_COLOR, "center");
    if (text) {
        text->alignPivot();
        text->setPosition(adapt(TEXT_X), adapt(_upsideDown ? TEXT_Y_UPSIDE_DOWN : TEXT_Y));
        _body->addChild(text);
    }
    // The opening edge: the bottom, or the top when upside down, at the horizontal centre.
    const auto bounds = _body->getBounds(_body.get());
    // Measured in the body's own space once plate and text are in. With bounds x of -100 and a
    // width of 200 the pivot x is 0, and scaling then opens the body from that edge.
    _body->setPivotX(bounds.x + bounds.width / 2);
    _body->setPivotY(_upsideDown ? bounds.y : bounds.y + bounds.height);
    _body->setY(adapt(START_Y));
    _body->setScaleX(FOLDED_SCALE_X);
    _body->setScaleY(FOLDED_SCALE_Y);
}

void LevelUpPopUp::appearanceStart() {
    if (!_body || isDisposed)
        return;
    const auto weak = weakSelf<LevelUpPopUp>();
    // A repeated start drops the running tween, including a fold still waiting out its delay, so
    // two never pull at the same scales.
    MainJuggler::get().removeTweens(_body);
    MainJuggler::get().tween(
        _body, TURN_TIME, {{"scaleX", 1.0}, {"scaleY", 1.0}},
        {.transition = std::string(Transitions::EASE_OUT), .onComplete = [weak] {
             if (auto self = weak.lock(); self && !self->isDisposed)
                 self->fold();
         }});
}

void LevelUpPopUp::fold() {
    const auto weak = weakSelf<LevelUpPopUp>();
    // The delay holds the open pop-up still, so its whole life is STAY_TIME plus twice TURN_TIME.
    MainJuggler::get().tween(
        _body, TURN_TIME, {{"scaleX", FOLDED_SCALE_X}, {"scaleY", FOLDED_SCALE_Y}},
        {.transition = std::string(Transitions::EASE_IN), .delay = STAY_TIME, .onComplete = [weak] {
             if (auto self = weak.lock(); self && !self->isDisposed)
                 self->destroy();
         }});
}

void LevelUpPopUp::destroy() {
    if (isDisposed)
        return;
    // The shared juggler would otherwise go on animating the body after the pop-up is gone.
    if (_body)
        MainJuggler::get().removeTweens(_body);
    _body.reset();
    LevelUpAbstractView::destroy();
}

}  // namespace project::specialEvents::levelUp
