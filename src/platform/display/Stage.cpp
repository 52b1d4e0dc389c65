/*
 * Drives one frame of the display tree: the clock advances, queued touches become events, then the
 * frame event is broadcast. injectTouch merely fills _queue, processTouches drains it, and _touch
 * lives from a touch's begin to its end. The target is found once, at the begin, so later moves
 * reach the same object wherever the pointer has gone.
 */
#include "platform/display/Stage.h"

#include "platform/display/EnterFrameEvent.h"
#include "platform/display/TouchEvent.h"

namespace platform::display {

Stage::Stage(double stageWidth, double stageHeight, std::uint32_t color)
    : _stageWidth(stageWidth),
      _stageHeight(stageHeight),
      _color(color),
      _viewport{0, 0, stageWidth, stageHeight} {}

void Stage::setStageSize(double w, double h) {
    if (w == _stageWidth && h == _stageHeight)
        return;
    // Both sides are stored before the event, so its listeners read the new size.
    _stageWidth = w;
    _stageHeight = h;
    dispatchEventWith(Event::RESIZE);
}

void Stage::injectTouch(TouchPhase phase, double stageX, double stageY) {
    _queue.push_back({phase, stageX, stageY});
}

void Stage::processTouches() {
    // Events queued by listeners of these touches wait for the next frame.
    auto queue = std::move(_queue);
    // A moved-from vector has unspecified content, so it is emptied explicitly before listeners
    // can add to it.
    _queue.clear();
    for (auto& q : queue) {
        if (q.phase == TouchPhase::Began) {
            if (_touch)
                continue;  // one touch at a time
            DisplayObject* hit = hitTest({q.x, q.y});
            // Where nothing is hit no touch starts, so the moves and the end that follow are
            // skipped as well.
            std::shared_ptr<DisplayObject> target = hit ? hit->self() : nullptr;
            if (!target)
                continue;
            _touch = std::make_unique<Touch>(++_nextTouchId, TouchPhase::Began, q.x, q.y,
                                             std::move(target));
            // The constructor is given no time, so moveTo repeats the position to pass _time.
            _touch->moveTo(TouchPhase::Began, q.x, q.y, _time);
        } else {
            if (!_touch)
                continue;  // a move or an end without a began (after resetTouches)
            _touch->moveTo(q.phase, q.x, q.y, _time);
        }
        dispatchTouch();
    }
}

void Stage::dispatchTouch() {
    if (!_touch)
        return;
    // Listeners get a copy, since one of them may call resetTouches and free _touch. An ended
    // touch is released before its event, so isTouching() is already false while listeners run.
    Touch snapshot = *_touch;
    if (snapshot.phase() == TouchPhase::Ended)
        _touch.reset();
    auto target = snapshot.target();
    if (!target || target->isDisposed())
        return;
    TouchEvent event({snapshot});
    target->dispatchEvent(event);
}

void Stage::resetTouches() {
    _queue.clear();
    _touch.reset();
}

void Stage::cancelTouches() {
    // Emptied before the event goes out, so a touch that a listener injects during it is kept.
    _queue.clear();
    if (!_touch)
        return;
    _touch->moveTo(TouchPhase::Ended, _touch->globalX(), _touch->globalY(), _time);
    dispatchTouch();
}

void Stage::advanceFrame(double dt) {
    ++_frameCount;
    // Advanced before the touches, so they carry a time that includes this frame's dt.
    _time += dt;
    processTouches();
    EnterFrameEvent event(dt);
    broadcastEvent(event);
}

DisplayObject* Stage::hitTest(const Point& p) {
    if (!visible() || !touchable())
        return nullptr;
    if (p.x < 0 || p.x > _stageWidth || p.y < 0 || p.y > _stageHeight)
        return nullptr;
    DisplayObject* hit = DisplayObjectContainer::hitTest(p);
    return hit ? hit : this;
}

Rectangle Stage::getBounds(const DisplayObject* targetSpace) const {
    return getTransformationMatrix(targetSpace).transformRect({0, 0, _stageWidth, _stageHeight});
}

}  // namespace platform::display
