/*
 * Carries a display object along a bent path and reports its arrival once. startFlight() works out
 * the time from distance and speed, then runs two tweens on content: position for the whole flight
 * and scale for its first part. The end of the position tween calls land(), which hands the
 * element itself to the listeners.
 */
#include "project/specialEvents/xmasGift/complete/FlyingElement.h"

#include <cmath>

#include "RandomUtil.h"
#include "platform/display/Sprite.h"
#include "platform/tween/PropertyTweener.h"
#include "platform/tween/ThroughPointsCurve.h"

namespace project::specialEvents::xmasGift::complete {

using platform::tween::PropertyTweener;
using platform::tween::ThroughPointsCurve;

namespace {
constexpr double START_SCALE = 0.3;
// The share of the flight spent growing: in a 1 s flight the scale goes from 0.3 to 1 within the
// first 0.3 s.
constexpr double GROW_PART = 0.3;
}  // namespace

FlyingElement::FlyingElement(platform::display::Point start, platform::display::Point end,
                             std::shared_ptr<platform::display::DisplayObject> object)
    : _start(start), _end(end), _mid(start), _object(std::move(object)) {}

FlyingElement::~FlyingElement() = default;

void FlyingElement::startFlight() {
    createContent();
    content->setTouchable(false);
    content->setPosition(_start.x, _start.y);
    if (_object)
        content->addChild(_object);
    prepareSpeed();
    const double d = std::hypot(_end.x - _start.x, _end.y - _start.y);
    const double speed = adaptSize(SPEED);
    // With 300 across and 400 down, d is 500, and an adapted speed of 1000 gives 0.5 s. A speed of
    // zero or less gives a time of 0 instead of a division by zero.
    _time = speed > 0 ? d / speed : 0;
    const int r = RandomUtil::generateRandom(-JITTER_RANGE, JITTER_RANGE + 1);
    // The midpoint shifts only sideways, in proportion to the distance, so short and long flights
    // bend alike. An r of 0 leaves it on the straight line.
    _mid = {(_start.x + _end.x) / 2 + JITTER * r * d, (_start.y + _end.y) / 2};
    _curve = std::make_shared<ThroughPointsCurve>(
        std::vector<ThroughPointsCurve::Point>{
            {_start.x, _start.y}, {_mid.x, _mid.y}, {_end.x, _end.y}},
        CURVINESS);
    startScaleMotion(_time);
    const std::weak_ptr<FlyingElement> weak =
        std::static_pointer_cast<FlyingElement>(shared_from_this());
    PropertyTweener::shared().tweenThroughPoints(
        content, _time, _curve, {.ease = "linear", .onComplete = [weak] {
                                     if (auto self = weak.lock(); self && !self->isDisposed)
                                         self->land();
                                 }});
}

void FlyingElement::startScaleMotion(double flightTime) {
    content->setScale(START_SCALE);
    PropertyTweener::shared().tween(content, flightTime * GROW_PART,
                                    {{"scaleX", 1}, {"scaleY", 1}});
}

void FlyingElement::land() {
    if (_landed)
        return;
    // Set before the dispatch, because a listener may destroy the element from inside it, as
    // EventCompleteDialog does.
    _landed = true;
    // The cast fixes the type stored in the std::any, since std::any_cast needs an exact match
    // even when the element is of a derived class.
    onEndPosEvent->dispatch(std::any(std::static_pointer_cast<FlyingElement>(shared_from_this())));
}

void FlyingElement::destroy() {
    if (isDisposed)
        return;
    // Removing the tweens also drops the pending completion, so an element destroyed in flight
    // does not report a landing.
    if (content)
        PropertyTweener::shared().removeTweens(content);
    onEndPosEvent->destroy();
    _object.reset();
    View::destroy();
}

}  // namespace project::specialEvents::xmasGift::complete
