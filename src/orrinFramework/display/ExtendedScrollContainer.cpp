#include "orrinFramework/display/ExtendedScrollContainer.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace orrinFramework::display {

namespace {

// A target further than `cap` from the current position is pulled in to `cap` in its direction.
double capTarget(double current, double target, double cap) {
    if (std::isnan(target) || cap <= 0)
        return target;
    if (target - current > cap)
        return current + cap;
    if (current - target > cap)
        return current - cap;
    return target;
}

// The largest position of one axis: the content's end less the visible size plus the extra
// range, never below the smallest position; an endless content scrolls without end. The
// content's view port is never smaller than the visible area (as in the UI kit's layout view
// port), so a list shorter than the view still scrolls by its extra range.
double maxPosition(double origin, double extent, double visible, double offset, double min) {
    if (std::isinf(extent))
        return std::numeric_limits<double>::infinity();
    double max = origin + std::max(extent, visible) - visible + offset;
    return max < min ? min : max;
}

}  // namespace

std::shared_ptr<ExtendedScrollContainer> ExtendedScrollContainer::create(double width,
                                                                         double height) {
    auto c = std::make_shared<ExtendedScrollContainer>();
    c->setSize(width, height);
    return c;
}

void ExtendedScrollContainer::throwTo(double targetH, double targetV, double duration) {
    double cap = static_cast<double>(speedMax);
    ScrollContainer::throwTo(capTarget(horizontalScrollPosition(), targetH, cap),
                             capTarget(verticalScrollPosition(), targetV, cap), duration);
}

void ExtendedScrollContainer::refreshMinAndMaxScrollPositions() {
    double vw = visibleWidth(), vh = visibleHeight();
    _actualPageWidth = std::isnan(_explicitPageWidth) ? vw : _explicitPageWidth;
    _actualPageHeight = std::isnan(_explicitPageHeight) ? vh : _explicitPageHeight;
    if (content()->numChildren() == 0) {
        _minHorizontalScrollPosition = _maxHorizontalScrollPosition = 0;
        _minVerticalScrollPosition = _maxVerticalScrollPosition = 0;
        return;
    }
    platform::display::Rectangle c = contentBounds();
    _minHorizontalScrollPosition = c.x - minScrollPositionOffsetX;
    _maxHorizontalScrollPosition =
        maxPosition(c.x, c.width, vw, maxScrollPositionOffsetX, _minHorizontalScrollPosition);
    _minVerticalScrollPosition = c.y - minScrollPositionOffsetY;
    _maxVerticalScrollPosition =
        maxPosition(c.y, c.height, vh, maxScrollPositionOffsetY, _minVerticalScrollPosition);
}

}  // namespace orrinFramework::display
