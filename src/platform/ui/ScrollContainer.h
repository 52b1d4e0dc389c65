#pragma once
// A clipping container whose content is scrolled by touch, with inertial throws and elastic
// edges (a phone UI kit's scroll container).
//
// Sections: 1. view and content  2. scroll range (overridable)  3. scroll position and
//           animation  4. touch behaviour  5. hooks for subclasses
//
// - Content goes into content(); the container places it at (leftViewPortOffset -
//   horizontalScrollPosition, topViewPortOffset - verticalScrollPosition) and clips it to the
//   visible area (the view size less the four viewport offsets).
// - The scroll range is computed by refreshMinAndMaxScrollPositions() whenever the view size,
//   the content (children added or removed, bounds changed, checked once a frame) or the
//   viewport offsets change; a subclass replaces it to widen or narrow the range.
// - A finger that moves more than minimumDragDistance along a scrolling axis becomes a drag: the
//   touched objects get ScrollEvents::TOUCH_CANCEL, the content follows the finger (past the
//   edges by `elasticity` of the distance), and the release throws the content on with the
//   finger's speed through throwTo(h, v, duration), one axis per call, NaN for the other axis.
// - Out of range at rest, the content springs back to the nearest edge in elasticSnapDuration.
// - Animations run on the frames the stage sends (enterFrame), or on advanceTime() calls.
// - Width and height are the view size in the container's own units (scale not applied);
//   bounds and hit tests cover the whole view, so empty parts of it can be dragged too.
#include <memory>
#include <optional>
#include <vector>

#include "platform/display/DisplayObjectContainer.h"
#include "platform/display/Point.h"
#include "platform/display/Rectangle.h"
#include "platform/display/Sprite.h"
#include "platform/display/TouchEvent.h"
#include "platform/ui/ScrollEvents.h"
#include "platform/ui/ScrollPolicy.h"

namespace platform::display {
class EnterFrameEvent;
}

namespace platform::ui {

class ScrollContainer : public display::DisplayObjectContainer {
public:
    ScrollContainer();
    ~ScrollContainer() override;
    static std::shared_ptr<ScrollContainer> create(double width = 0, double height = 0);

    // 1. View and content --------------------------------------------------------------------
    const std::shared_ptr<display::Sprite>& content() const { return _content; }
    void setSize(double width, double height);
    double width() const override { return _viewWidth; }
    void setWidth(double value) override { setSize(value, _viewHeight); }
    double height() const override { return _viewHeight; }
    void setHeight(double value) override { setSize(_viewWidth, value); }
    double leftViewPortOffset() const { return _leftOffset; }
    double rightViewPortOffset() const { return _rightOffset; }
    double topViewPortOffset() const { return _topOffset; }
    double bottomViewPortOffset() const { return _bottomOffset; }
    void setViewPortOffsets(double left, double right, double top, double bottom);
    void setLeftViewPortOffset(double v);
    void setRightViewPortOffset(double v);
    void setTopViewPortOffset(double v);
    void setBottomViewPortOffset(double v);
    // The view less its offsets.
    double visibleWidth() const;
    double visibleHeight() const;
    bool clipContent() const { return _clipContent; }
    void setClipContent(bool value);
    // The content's extent in its own space, from min(0, left) to max(0, right) (and likewise
    // vertically): the rectangle the range is computed from.
    display::Rectangle contentBounds() const;

    // 2. Scroll range ------------------------------------------------------------------------
    double minHorizontalScrollPosition() const { return _minHorizontalScrollPosition; }
    double maxHorizontalScrollPosition() const { return _maxHorizontalScrollPosition; }
    double minVerticalScrollPosition() const { return _minVerticalScrollPosition; }
    double maxVerticalScrollPosition() const { return _maxVerticalScrollPosition; }
    // NaN while unset: the page is then the visible size.
    double pageWidth() const { return _explicitPageWidth; }
    void setPageWidth(double v);
    double pageHeight() const { return _explicitPageHeight; }
    void setPageHeight(double v);
    double actualPageWidth() const { return _actualPageWidth; }
    double actualPageHeight() const { return _actualPageHeight; }
    // Computes the range now when the size, the offsets or the content changed since the last
    // computation (the container calls it on every change it sees and once a frame).
    void validate();
    // Makes the next validate() compute the range whatever changed.
    void invalidateScrollRange() { _rangeDirty = true; }
    // Whether every frame checks the content's bounds for changes (true). A very large content
    // may switch it off and call invalidateScrollRange() when it changes size; children added
    // or removed are noticed either way.
    bool measureContentEachFrame() const { return _measureEachFrame; }
    void setMeasureContentEachFrame(bool v) { _measureEachFrame = v; }

    // 3. Scroll position and animation -------------------------------------------------------
    double horizontalScrollPosition() const { return _horizontalScrollPosition; }
    void setHorizontalScrollPosition(double v);
    double verticalScrollPosition() const { return _verticalScrollPosition; }
    void setVerticalScrollPosition(double v);
    // Scrolls to the position (NaN keeps an axis) over `duration` seconds; 0 jumps. Runs
    // through throwTo, so a subclass's throw rules apply.
    void scrollToPosition(double horizontal, double vertical, double duration = 0);
    // Ends every animation and drag where the content stands now.
    void stopScrolling();
    // A drag, a throw or a spring-back is under way.
    bool isScrolling() const { return _isScrolling; }
    bool isDragging() const { return _dragH || _dragV; }
    // Moves the animations on (the enterFrame handler calls it with the frame time).
    void advanceTime(double seconds);

    ScrollPolicy horizontalScrollPolicy() const { return _horizontalPolicy; }
    void setHorizontalScrollPolicy(ScrollPolicy p);
    ScrollPolicy verticalScrollPolicy() const { return _verticalPolicy; }
    void setVerticalScrollPolicy(ScrollPolicy p);
    // Whether an axis scrolls now (policy and range).
    bool canScrollHorizontally() const;
    bool canScrollVertically() const;

    // 4. Touch behaviour ---------------------------------------------------------------------
    bool hasElasticEdges() const { return _hasElasticEdges; }
    void setHasElasticEdges(bool v) { _hasElasticEdges = v; }
    // Share of the finger's movement past an edge that the content follows (0..1).
    double elasticity() const { return _elasticity; }
    void setElasticity(double v);
    // Share of a throw's distance past an edge that the content travels before springing back.
    double throwElasticity() const { return _throwElasticity; }
    void setThrowElasticity(double v);
    double elasticSnapDuration() const { return _elasticSnapDuration; }
    void setElasticSnapDuration(double v) { _elasticSnapDuration = v; }
    // Stage units a finger must move along a scrolling axis before the touch is a drag.
    double minimumDragDistance() const { return _minimumDragDistance; }
    void setMinimumDragDistance(double v) { _minimumDragDistance = v; }
    // Per-millisecond speed kept by a throw (the closer to 1, the longer it glides).
    double decelerationRate() const { return _decelerationRate; }
    void setDecelerationRate(double v);

    display::Rectangle getBounds(const display::DisplayObject* targetSpace) const override;
    display::DisplayObject* hitTest(const display::Point& localPoint) override;
    bool getTweenProperty(std::string_view name, double& out) const override;
    bool setTweenProperty(std::string_view name, double value) override;
    void dispose() override;

protected:
    // 5. Hooks for subclasses ----------------------------------------------------------------
    // Animates to the targets (NaN: that axis does not move) in `duration` seconds with the
    // throw's easing; out of range at the end, the content springs back. Drags end in calls
    // with one axis each; scrollToPosition passes both.
    virtual void throwTo(double targetHorizontalScrollPosition, double targetVerticalScrollPosition,
                         double duration);
    // Sets the four limits and the actual page sizes from the view, the offsets, the explicit
    // page sizes and the content.
    virtual void refreshMinAndMaxScrollPositions();

    double _minHorizontalScrollPosition = 0;
    double _maxHorizontalScrollPosition = 0;
    double _minVerticalScrollPosition = 0;
    double _maxVerticalScrollPosition = 0;
    double _explicitPageWidth;
    double _explicitPageHeight;
    double _actualPageWidth = 0;
    double _actualPageHeight = 0;

private:
    struct AxisAnimation {
        bool active = false;
        bool snap = false;  // a spring back to the edge
        double from = 0, to = 0, duration = 0, elapsed = 0;
    };
    struct Sample {
        double time;
        double x, y;
    };

    void onTouch(display::TouchEvent& event);
    void onEnterFrame(display::Event& event);
    void onContentChanged(display::Event& event);
    void onRemovedFromStage(display::Event& event);
    void beginTouch(const display::Touch& touch);
    void moveTouch(const display::Touch& touch);
    void endTouch(const display::Touch& touch);
    void startDrag(const display::Touch& touch);
    void cancelTaps(const display::Touch& touch);
    void throwAxis(bool horizontal, double pixelsPerMs);
    void finishAxis(bool horizontal);
    void startAnimation(AxisAnimation& a, double from, double to, double duration, bool snap);
    void stepAnimation(bool horizontal, AxisAnimation& a, double seconds);
    void setScroll(double h, double v);
    void placeContent();
    void computeRange();
    void updateClip();
    void beginScrolling();
    void completeScrollingIfIdle();
    double elastic(double position, double min, double max) const;
    display::Point velocity(double now) const;

    std::shared_ptr<display::Sprite> _content;
    double _viewWidth = 0, _viewHeight = 0;
    double _leftOffset = 0, _rightOffset = 0, _topOffset = 0, _bottomOffset = 0;
    bool _clipContent = true;
    double _horizontalScrollPosition = 0, _verticalScrollPosition = 0;
    ScrollPolicy _horizontalPolicy = ScrollPolicy::Auto;
    ScrollPolicy _verticalPolicy = ScrollPolicy::Auto;
    bool _hasElasticEdges = true;
    double _elasticity = 0.33;
    double _throwElasticity = 0.05;
    double _elasticSnapDuration = 0.5;
    double _minimumDragDistance = 8;
    double _decelerationRate = 0.998;

    bool _rangeDirty = true;
    bool _measureEachFrame = true;
    std::optional<display::Rectangle> _lastContentBounds;
    double _lastVisibleWidth = -1, _lastVisibleHeight = -1;

    int _touchId = -1;
    display::Point _touchStart;
    double _startH = 0, _startV = 0;
    bool _dragH = false, _dragV = false;
    std::vector<Sample> _samples;
    bool _isScrolling = false;
    AxisAnimation _animH, _animV;
};

}  // namespace platform::ui
