/*
 * Shows a movable content sprite through a fixed view and turns finger movement into scrolling.
 * Touches pass through beginTouch, moveTouch and endTouch; a release becomes a throw, and a
 * position left outside the range is brought back by finishAxis, either at once or with a snap
 * animation. Each axis has its own drag flag and animation, stepped on enter-frame events.
 * Position changes all end in setScroll, while validate keeps the scroll range in step with
 * content and view. Both axes share one scrolling state, so start and complete events frame the
 * whole movement, from first drag to last snap.
 */
#include "platform/ui/ScrollContainer.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>

#include "platform/display/EnterFrameEvent.h"
#include "platform/display/Event.h"
#include "platform/display/Matrix.h"

namespace platform::ui {

using display::DisplayObject;
using display::Event;
using display::Point;
using display::Rectangle;
using display::Touch;
using display::TouchEvent;
using display::TouchPhase;

namespace {

// Means "not set" for an explicit page size and "leave this axis alone" for a throw target.
constexpr double NaN = std::numeric_limits<double>::quiet_NaN();
// Below this speed (stage units per millisecond) a release is no throw.
constexpr double MINIMUM_VELOCITY = 0.02;
// Only the finger's last movements count for the speed of a throw.
constexpr double VELOCITY_WINDOW = 0.1;
// Once this many samples are held, moveTouch drops the oldest, so frequent touch events may cover
// less than the window.
constexpr std::size_t MAX_SAMPLES = 8;

// Starts fast and slows down, like a throw losing speed: halfway through the time 1 - 0.5^4 =
// 0.9375 of the distance is covered.
double throwEase(double r) {
    double inv = 1.0 - r;
    return 1.0 - inv * inv * inv * inv;
}

// A gentler slowing for the way back to an edge: 0.875 of the distance at half time.
double snapEase(double r) {
    double inv = r - 1.0;
    return inv * inv * inv + 1.0;
}

}  // namespace

ScrollContainer::ScrollContainer() : _explicitPageWidth(NaN), _explicitPageHeight(NaN) {
    _content = display::Sprite::create();
    addChild(_content);
    addEventListener(Event::TOUCH, this, &ScrollContainer::onTouch);
    addEventListener(Event::ENTER_FRAME, this, &ScrollContainer::onEnterFrame);
    addEventListener(Event::REMOVED_FROM_STAGE, this, &ScrollContainer::onRemovedFromStage);
    // These two listen on the content, not on the container, since it is the content's children
    // that change the scroll range.
    _content->addEventListener(Event::ADDED, this, &ScrollContainer::onContentChanged);
    _content->addEventListener(Event::REMOVED, this, &ScrollContainer::onContentChanged);
    updateClip();
}

ScrollContainer::~ScrollContainer() = default;

std::shared_ptr<ScrollContainer> ScrollContainer::create(double width, double height) {
    auto c = std::make_shared<ScrollContainer>();
    c->setSize(width, height);
    return c;
}

// 1. View and content ------------------------------------------------------------------------

void ScrollContainer::setSize(double width, double height) {
    _viewWidth = std::max(0.0, width);
    _viewHeight = std::max(0.0, height);
    updateClip();
    // Forces a recalculation even if the visible size and content compare equal to the last ones.
    _rangeDirty = true;
    validate();
}

void ScrollContainer::setViewPortOffsets(double left, double right, double top, double bottom) {
    _leftOffset = left;
    _rightOffset = right;
    _topOffset = top;
    _bottomOffset = bottom;
    updateClip();
    // The content's position includes the left and top offsets. It must be moved here because
    // setScroll does nothing while the scroll position stays the same.
    placeContent();
    _rangeDirty = true;
    validate();
}

void ScrollContainer::setLeftViewPortOffset(double v) {
    setViewPortOffsets(v, _rightOffset, _topOffset, _bottomOffset);
}
void ScrollContainer::setRightViewPortOffset(double v) {
    setViewPortOffsets(_leftOffset, v, _topOffset, _bottomOffset);
}
void ScrollContainer::setTopViewPortOffset(double v) {
    setViewPortOffsets(_leftOffset, _rightOffset, v, _bottomOffset);
}
void ScrollContainer::setBottomViewPortOffset(double v) {
    setViewPortOffsets(_leftOffset, _rightOffset, _topOffset, v);
}

double ScrollContainer::visibleWidth() const {
    return std::max(0.0, _viewWidth - _leftOffset - _rightOffset);
}

double ScrollContainer::visibleHeight() const {
    return std::max(0.0, _viewHeight - _topOffset - _bottomOffset);
}

void ScrollContainer::setClipContent(bool value) {
    _clipContent = value;
    updateClip();
}

void ScrollContainer::updateClip() {
    if (_clipContent)
        setClipRect(Rectangle{_leftOffset, _topOffset, visibleWidth(), visibleHeight()});
    else
        setClipRect(std::nullopt);
}

Rectangle ScrollContainer::contentBounds() const {
    if (_content->numChildren() == 0)
        return {};
    // Measured in the content's own space, so scrolling does not change the result. The origin is
    // always included: a child reaching from 20 to 120 gives bounds from 0 to 120, which keeps the
    // gap before it.
    Rectangle b = _content->getBounds(_content.get());
    return Rectangle::fromEdges(std::min(0.0, b.left()), std::min(0.0, b.top()),
                                std::max(0.0, b.right()), std::max(0.0, b.bottom()));
}

// 2. Scroll range ----------------------------------------------------------------------------

void ScrollContainer::setPageWidth(double v) {
    // NaN returns to pages as wide as the visible area.
    _explicitPageWidth = v;
    _rangeDirty = true;
    validate();
}

void ScrollContainer::setPageHeight(double v) {
    _explicitPageHeight = v;
    _rangeDirty = true;
    validate();
}

// Measures the content on each call but recomputes the range only when the bounds, the visible
// size or the dirty flag say so. Callers that change something the comparison cannot see must set
// _rangeDirty first.
void ScrollContainer::validate() {
    if (isDisposed())
        return;
    Rectangle bounds = contentBounds();
    double vw = visibleWidth(), vh = visibleHeight();
    if (!_rangeDirty && _lastContentBounds && *_lastContentBounds == bounds &&
        vw == _lastVisibleWidth && vh == _lastVisibleHeight)
        return;
    // Flag and remembered values are stored before computeRange, because that may dispatch SCROLL
    // and a listener may lead back into validate, for instance through scrollToPosition.
    _rangeDirty = false;
    _lastContentBounds = bounds;
    _lastVisibleWidth = vw;
    _lastVisibleHeight = vh;
    computeRange();
}

void ScrollContainer::computeRange() {
    refreshMinAndMaxScrollPositions();
    // At rest the content stays inside the new range; a moving one finds its way there itself.
    if (!_isScrolling && _touchId < 0) {
        // The inner max keeps the upper bound from falling below the lower one, which std::clamp
        // does not allow.
        setScroll(std::clamp(_horizontalScrollPosition, _minHorizontalScrollPosition,
                             std::max(_minHorizontalScrollPosition, _maxHorizontalScrollPosition)),
                  std::clamp(_verticalScrollPosition, _minVerticalScrollPosition,
                             std::max(_minVerticalScrollPosition, _maxVerticalScrollPosition)));
    }
}

void ScrollContainer::refreshMinAndMaxScrollPositions() {
    double vw = visibleWidth(), vh = visibleHeight();
    _actualPageWidth = std::isnan(_explicitPageWidth) ? vw : _explicitPageWidth;
    _actualPageHeight = std::isnan(_explicitPageHeight) ? vh : _explicitPageHeight;
    Rectangle c = contentBounds();
    // The range runs from the content's near edge to where its far edge meets the view's. Content
    // from 0 to 1000 in a view of 300 gives 0 to 700; content of 200 gives 0 to 0, so it cannot
    // scroll. Content from -100 to 500 gives -100 to 200. Infinite sizes are handled apart and
    // give an endless range.
    _minHorizontalScrollPosition = c.x;
    _maxHorizontalScrollPosition = std::isinf(c.width) ? std::numeric_limits<double>::infinity()
                                                       : std::max(c.x, c.x + c.width - vw);
    _minVerticalScrollPosition = c.y;
    _maxVerticalScrollPosition = std::isinf(c.height) ? std::numeric_limits<double>::infinity()
                                                      : std::max(c.y, c.y + c.height - vh);
}

// 3. Scroll position and animation -----------------------------------------------------------

void ScrollContainer::setHorizontalScrollPosition(double v) {
    // NaN is unequal to everything, so it would pass setScroll's test for a change and be used to
    // place the content.
    if (std::isnan(v))
        return;
    setScroll(v, _verticalScrollPosition);
}

void ScrollContainer::setVerticalScrollPosition(double v) {
    if (std::isnan(v))
        return;
    setScroll(_horizontalScrollPosition, v);
}

// Takes both axes at once, so a diagonal move sends a single SCROLL event. It does not clamp:
// drags and throws go past the edges on purpose, and their callers limit the position. The fields
// and the content are updated before the event, so listeners see the new state.
void ScrollContainer::setScroll(double h, double v) {
    if (h == _horizontalScrollPosition && v == _verticalScrollPosition)
        return;
    _horizontalScrollPosition = h;
    _verticalScrollPosition = v;
    placeContent();
    dispatchEventWith(ScrollEvents::SCROLL);
}

// Scrolling forward moves the content back: a left offset of 10 and a scroll position of 30 put it
// at x = -20.
void ScrollContainer::placeContent() {
    _content->setPosition(_leftOffset - _horizontalScrollPosition,
                          _topOffset - _verticalScrollPosition);
}

void ScrollContainer::scrollToPosition(double horizontal, double vertical, double duration) {
    // The range has to be current, since an axis that ends out of range is brought back by
    // finishAxis.
    validate();
    _animH.active = _animV.active = false;
    throwTo(horizontal, vertical, duration);
    completeScrollingIfIdle();
}

// Moves each axis whose target is not NaN. Without a duration it jumps; with one it starts an
// animation; an axis already at its target only gets finishAxis, which may still snap it back.
// Targets are not clamped here.
void ScrollContainer::throwTo(double targetH, double targetV, double duration) {
    if (!std::isnan(targetH)) {
        if (duration <= 0) {
            _animH.active = false;
            setHorizontalScrollPosition(targetH);
        } else if (targetH != _horizontalScrollPosition) {
            startAnimation(_animH, _horizontalScrollPosition, targetH, duration, false);
        } else {
            finishAxis(true);
        }
    }
    if (!std::isnan(targetV)) {
        if (duration <= 0) {
            _animV.active = false;
            setVerticalScrollPosition(targetV);
        } else if (targetV != _verticalScrollPosition) {
            startAnimation(_animV, _verticalScrollPosition, targetV, duration, false);
        } else {
            finishAxis(false);
        }
    }
}

void ScrollContainer::startAnimation(AxisAnimation& a, double from, double to, double duration,
                                     bool snap) {
    // Active before the start event goes out, so a listener that calls stopScrolling really stops
    // it.
    a = AxisAnimation{true, snap, from, to, duration, 0};
    beginScrolling();
}

// Leaves the content where it stands, without snapping it to an edge. The drag and animation flags
// have to be cleared first, otherwise completeScrollingIfIdle would see a movement still going on
// and send no event.
void ScrollContainer::stopScrolling() {
    _animH.active = _animV.active = false;
    _dragH = _dragV = false;
    _touchId = -1;
    _samples.clear();
    completeScrollingIfIdle();
}

void ScrollContainer::advanceTime(double seconds) {
    if (seconds <= 0)
        return;
    stepAnimation(true, _animH, seconds);
    stepAnimation(false, _animV, seconds);
}

void ScrollContainer::stepAnimation(bool horizontal, AxisAnimation& a, double seconds) {
    if (!a.active)
        return;
    a.elapsed += seconds;
    double r = a.duration <= 0 ? 1.0 : std::min(1.0, a.elapsed / a.duration);
    double eased = a.snap ? snapEase(r) : throwEase(r);
    double pos = a.from + (a.to - a.from) * eased;
    // Lands exactly on the target, which the sum above can miss by a rounding error. finishAxis
    // compares positions for equality.
    if (r >= 1.0)
        pos = a.to;
    if (horizontal)
        setScroll(pos, _verticalScrollPosition);
    else
        setScroll(_horizontalScrollPosition, pos);
    // setScroll has just run listeners, and one of them may have stopped this animation.
    if (r < 1.0 || !a.active)
        return;
    // Cleared before finishAxis, which may reuse this same animation for the snap back. In that
    // case the check for idleness below finds it active, and SCROLL_COMPLETE waits until the snap
    // has ended. A snap itself skips finishAxis, as its target was in range when it began.
    a.active = false;
    if (!a.snap)
        finishAxis(horizontal);
    completeScrollingIfIdle();
}

// Brings one axis back into its range if it lies outside. With a maximum of 700 and a position of
// 720, it animates to 700, or jumps there when elastic edges or the snap duration are off. Inside
// the range it does nothing.
void ScrollContainer::finishAxis(bool horizontal) {
    double pos = horizontal ? _horizontalScrollPosition : _verticalScrollPosition;
    double min = horizontal ? _minHorizontalScrollPosition : _minVerticalScrollPosition;
    double max = horizontal ? _maxHorizontalScrollPosition : _maxVerticalScrollPosition;
    max = std::max(min, max);
    double target = std::clamp(pos, min, max);
    if (target == pos)
        return;
    if (!_hasElasticEdges || _elasticSnapDuration <= 0) {
        if (horizontal)
            setScroll(target, _verticalScrollPosition);
        else
            setScroll(_horizontalScrollPosition, target);
        return;
    }
    startAnimation(horizontal ? _animH : _animV, pos, target, _elasticSnapDuration, true);
}

void ScrollContainer::beginScrolling() {
    if (_isScrolling)
        return;
    // Set before the event, so a listener that starts another movement does not cause a second
    // SCROLL_START.
    _isScrolling = true;
    dispatchEventWith(ScrollEvents::SCROLL_START);
}

void ScrollContainer::completeScrollingIfIdle() {
    // One axis may still be moving when the other ends, so both are checked. Callers can therefore
    // call this after any step.
    if (!_isScrolling || _dragH || _dragV || _animH.active || _animV.active)
        return;
    // Cleared before the event, so a listener that scrolls on from here begins a new movement with
    // its own SCROLL_START.
    _isScrolling = false;
    dispatchEventWith(ScrollEvents::SCROLL_COMPLETE);
}

void ScrollContainer::setHorizontalScrollPolicy(ScrollPolicy p) {
    _horizontalPolicy = p;
}

void ScrollContainer::setVerticalScrollPolicy(ScrollPolicy p) {
    _verticalPolicy = p;
}

// Asked when a drag is about to begin; scrollToPosition works whatever the policy. On allows
// dragging even when the content fits, which with elastic edges lets it be pulled and spring back.
// Auto needs a range of more than one position.
bool ScrollContainer::canScrollHorizontally() const {
    switch (_horizontalPolicy) {
        case ScrollPolicy::Off:
            return false;
        case ScrollPolicy::On:
            return true;
        case ScrollPolicy::Auto:
            break;
    }
    return _maxHorizontalScrollPosition > _minHorizontalScrollPosition;
}

bool ScrollContainer::canScrollVertically() const {
    switch (_verticalPolicy) {
        case ScrollPolicy::Off:
            return false;
        case ScrollPolicy::On:
            return true;
        case ScrollPolicy::Auto:
            break;
    }
    return _maxVerticalScrollPosition > _minVerticalScrollPosition;
}

// 4. Touch behaviour -------------------------------------------------------------------------

void ScrollContainer::setElasticity(double v) {
    // 0 holds the content at the edge, 1 lets it follow the finger in full.
    _elasticity = std::clamp(v, 0.0, 1.0);
}

void ScrollContainer::setThrowElasticity(double v) {
    _throwElasticity = std::clamp(v, 0.0, 1.0);
}

void ScrollContainer::setDecelerationRate(double v) {
    // Outside (0, 1) a throw would never slow down or would run backwards.
    _decelerationRate = std::clamp(v, 0.5, 0.9999);
}

// Weakens the part of a position that lies beyond an edge. With a range of 0 to 700 and an
// elasticity of 0.5, a finger position of 800 shows as 700 + 100 * 0.5 = 750. Without elastic
// edges the result stops at 700.
double ScrollContainer::elastic(double position, double min, double max) const {
    max = std::max(min, max);
    if (position < min)
        return _hasElasticEdges ? min + (position - min) * _elasticity : min;
    if (position > max)
        return _hasElasticEdges ? max + (position - max) * _elasticity : max;
    return position;
}

void ScrollContainer::onTouch(TouchEvent& event) {
    if (isDisposed())
        return;
    // One finger is followed at a time: while _touchId is set, touches with another id are
    // ignored, and a new one is taken up only after release or a stop.
    if (_touchId < 0) {
        if (const Touch* t = event.getTouch(this, TouchPhase::Began))
            beginTouch(*t);
        return;
    }
    for (const Touch& t : event.touches()) {
        if (t.id() != _touchId)
            continue;
        if (t.phase() == TouchPhase::Moved)
            moveTouch(t);
        else if (t.phase() == TouchPhase::Ended)
            endTouch(t);
        return;
    }
}

void ScrollContainer::beginTouch(const Touch& touch) {
    // Runs before _touchId is set, because computeRange pulls the position into the range only
    // while no finger is down.
    validate();
    // Remembered before the next line clears them: they decide whether this touch is already a
    // drag.
    bool catchH = _animH.active, catchV = _animV.active;
    _animH.active = _animV.active = false;
    _touchId = touch.id();
    _touchStart = touch.getLocation(this);
    _startH = _horizontalScrollPosition;
    _startV = _verticalScrollPosition;
    _samples.clear();
    _samples.push_back({touch.timestamp(), _touchStart.x, _touchStart.y});
    // A finger on a moving list catches it: the touch is a drag from the start.
    _dragH = catchH;
    _dragV = catchV;
    if (catchH || catchV)
        cancelTaps(touch);
    // After a catch a drag flag is set, so nothing is sent and the scrolling that was under way
    // simply goes on.
    completeScrollingIfIdle();
}

void ScrollContainer::moveTouch(const Touch& touch) {
    Point p = touch.getLocation(this);
    // Lets startDrag run once per touch, even if the second axis passes its threshold later than
    // the first.
    bool wasDragging = isDragging();
    if (!_dragH && canScrollHorizontally() &&
        std::abs(p.x - _touchStart.x) >= _minimumDragDistance) {
        _dragH = true;
        _touchStart.x = p.x;  // the content follows from here, without a jump
        _startH = _horizontalScrollPosition;
    }
    if (!_dragV && canScrollVertically() && std::abs(p.y - _touchStart.y) >= _minimumDragDistance) {
        _dragV = true;
        _touchStart.y = p.y;
        _startV = _verticalScrollPosition;
    }
    if (!wasDragging && isDragging())
        startDrag(touch);
    // Worked out from the start of the drag and not from the previous position, so the weakening
    // past an edge is not applied again with each event. With _startH 50 and a finger going from
    // 88 to 80, the raw position is 58.
    double h = _dragH ? elastic(_startH - (p.x - _touchStart.x), _minHorizontalScrollPosition,
                                _maxHorizontalScrollPosition)
                      : _horizontalScrollPosition;
    double v = _dragV ? elastic(_startV - (p.y - _touchStart.y), _minVerticalScrollPosition,
                                _maxVerticalScrollPosition)
                      : _verticalScrollPosition;
    setScroll(h, v);
    _samples.push_back({touch.timestamp(), p.x, p.y});
    if (_samples.size() > MAX_SAMPLES)
        _samples.erase(_samples.begin());
}

void ScrollContainer::startDrag(const Touch& touch) {
    cancelTaps(touch);
    beginScrolling();
}

// Tells the objects between the touched one and this container that the touch has become a scroll.
// A touch whose target does not lie inside this container is left alone.
void ScrollContainer::cancelTaps(const Touch& touch) {
    std::vector<std::shared_ptr<DisplayObject>> chain;
    bool inside = false;
    for (DisplayObject* o = touch.target().get(); o != nullptr; o = o->parent()) {
        if (o == this) {
            inside = true;
            break;
        }
        // The chain holds shared pointers and is complete before the first event, since a listener
        // may remove or release objects further up.
        if (auto s = o->self())
            chain.push_back(std::move(s));
    }
    if (!inside)
        return;
    for (auto& o : chain) {
        Event e{std::string(ScrollEvents::TOUCH_CANCEL)};
        o->dispatchEvent(e);
    }
}

// Average speed in units per second over the samples within the window before the last one. With
// samples at 0, 0.10 and 0.15 seconds and x at 100, 80 and 40, the first is too old, so x gives
// (40 - 80) / 0.05 = -800.
Point ScrollContainer::velocity(double now) const {
    if (_samples.size() < 2)
        return {};
    const Sample& last = _samples.back();
    // A finger that rested before letting go throws nothing.
    if (now - last.time > VELOCITY_WINDOW)
        return {};
    const Sample* first = &last;
    for (auto it = _samples.rbegin(); it != _samples.rend(); ++it) {
        if (last.time - it->time > VELOCITY_WINDOW)
            break;
        first = &*it;
    }
    double dt = last.time - first->time;
    // Also the result after a rest during a drag: endTouch has just added the release as a sample,
    // and no earlier one lies within the window.
    if (dt <= 0)
        return {};
    return {(last.x - first->x) / dt, (last.y - first->y) / dt};
}

void ScrollContainer::endTouch(const Touch& touch) {
    if (isDragging()) {
        // The release point counts as the finger's last movement.
        moveTouch(touch);
    }
    Point v = velocity(touch.timestamp());
    // The flags are kept aside and cleared along with the touch before anything is thrown, so the
    // axes count as released when completeScrollingIfIdle looks at them.
    bool wasH = _dragH, wasV = _dragV;
    _dragH = _dragV = false;
    _touchId = -1;
    _samples.clear();
    if (wasH)
        throwAxis(true, v.x / 1000.0);
    else
        finishAxis(true);
    // An axis that was not dragged still needs finishAxis, because the range may have changed
    // while the finger was down and computeRange does not clamp then.
    if (wasV)
        throwAxis(false, v.y / 1000.0);
    else
        finishAxis(false);
    completeScrollingIfIdle();
}

// Treats the throw as a speed that is multiplied by _decelerationRate every millisecond until it
// falls to MINIMUM_VELOCITY, and derives time and distance from that. With a rate of 0.998 and a
// speed of 1, the duration is ln(0.02) / ln(0.998), about 1954 ms, and the distance 0.98 / 0.002,
// about 490 units.
void ScrollContainer::throwAxis(bool horizontal, double pixelsPerMs) {
    double speed = std::abs(pixelsPerMs);
    if (speed <= MINIMUM_VELOCITY) {
        finishAxis(horizontal);
        return;
    }
    double logRate = std::log(_decelerationRate);  // negative
    double duration = std::log(MINIMUM_VELOCITY / speed) / logRate / 1000.0;
    // The content moves with the finger, so the scroll position moves against it.
    double distance = -std::copysign((speed - MINIMUM_VELOCITY) / -logRate, pixelsPerMs);
    double pos = horizontal ? _horizontalScrollPosition : _verticalScrollPosition;
    double min = horizontal ? _minHorizontalScrollPosition : _minVerticalScrollPosition;
    double max =
        std::max(min, horizontal ? _maxHorizontalScrollPosition : _maxVerticalScrollPosition);
    double target = pos + distance;
    // Only a share k of the way past an edge is kept. With a maximum of 700, a target of 1090 and
    // k = 0.1 the throw ends at 739, and finishAxis then snaps it back. The outer min and max stop
    // a position already further out from being thrown backwards; it stays and snaps from there.
    double k = _hasElasticEdges ? _throwElasticity : 0.0;
    if (target < min)
        target = std::min(pos, min - (min - target) * k);
    if (target > max)
        target = std::max(pos, max + (target - max) * k);
    if (horizontal)
        throwTo(target, NaN, duration);
    else
        throwTo(NaN, target, duration);
}

// The view's rectangle, whatever the size of the content and however far it is scrolled.
display::Rectangle ScrollContainer::getBounds(const DisplayObject* targetSpace) const {
    return getTransformationMatrix(targetSpace)
        .transformRect(Rectangle{0, 0, _viewWidth, _viewHeight});
}

DisplayObject* ScrollContainer::hitTest(const Point& localPoint) {
    if (!visible() || !touchable() || isDisposed())
        return nullptr;
    bool inView = Rectangle{0, 0, _viewWidth, _viewHeight}.contains(localPoint);
    if (!inView)
        return _clipContent ? nullptr : DisplayObjectContainer::hitTest(localPoint);
    // A touch on a moving list stops it; it must not tap what happens to pass under the finger.
    if (_animH.active || _animV.active)
        return this;
    if (DisplayObject* hit = DisplayObjectContainer::hitTest(localPoint))
        return hit;
    // Empty space in the view counts as this container, so a drag can begin between or below the
    // children.
    return this;
}

// With these two names a Tween can animate the scroll position. Such writes send SCROLL through
// setScroll, but no start or complete event.
bool ScrollContainer::getTweenProperty(std::string_view name, double& out) const {
    if (name == "horizontalScrollPosition") {
        out = _horizontalScrollPosition;
        return true;
    }
    if (name == "verticalScrollPosition") {
        out = _verticalScrollPosition;
        return true;
    }
    return DisplayObjectContainer::getTweenProperty(name, out);
}

bool ScrollContainer::setTweenProperty(std::string_view name, double value) {
    if (name == "horizontalScrollPosition") {
        setHorizontalScrollPosition(value);
        return true;
    }
    if (name == "verticalScrollPosition") {
        setVerticalScrollPosition(value);
        return true;
    }
    return DisplayObjectContainer::setTweenProperty(name, value);
}

void ScrollContainer::onEnterFrame(Event& event) {
    if (isDisposed())
        return;
    // Comes before the animation step, so a throw that ends in this frame is checked against the
    // current range. Measuring each frame also catches children that change size without being
    // added or removed.
    if (_measureEachFrame || _rangeDirty)
        validate();
    if (auto* frame = dynamic_cast<display::EnterFrameEvent*>(&event))
        advanceTime(frame->passedTime());
}

void ScrollContainer::onContentChanged(Event&) {
    _rangeDirty = true;
    validate();
}

void ScrollContainer::onRemovedFromStage(Event&) {
    // The finger's later events go nowhere; do not wait for them.
    if (_touchId >= 0)
        stopScrolling();
}

void ScrollContainer::dispose() {
    if (isDisposed())
        return;
    // Cleared directly instead of through stopScrolling, so no SCROLL_COMPLETE goes out while the
    // object is being disposed.
    _animH.active = _animV.active = false;
    _dragH = _dragV = false;
    _touchId = -1;
    DisplayObjectContainer::dispose();
}

}  // namespace platform::ui
