/*
 * Limits one vertical throw and works out how far the level map can scroll. The base container
 * asks for both through its overrides: throwTo shortens the target before passing it on, and
 * refreshMinAndMaxScrollPositions measures the children and adds the four public offsets. Those
 * offsets are read at each refresh, so a new value counts only from the next one.
 */
#include "project/screen/levelPack/LevelPackScroller.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "orrinFramework/util/DeviceAdapt.h"

namespace project::screen::levelPack {

std::shared_ptr<LevelPackScroller> LevelPackScroller::create(double width, double height) {
    auto s = std::make_shared<LevelPackScroller>();
    s->setSize(width, height);
    return s;
}

std::int32_t LevelPackScroller::maxSpeed() {
    return static_cast<std::int32_t>(orrinFramework::util::DeviceAdapt::adaptSize(4000));
}

// The cap limits distance, not time: the duration passes through unchanged, so a shortened throw
// glides more slowly. With a cap of 4000, a throw from 1000 to 9000 ends at 5000. A NaN target is
// passed on untouched, and a cap of 0 means no limit.
void LevelPackScroller::throwTo(double targetH, double targetV, double duration) {
    const double cap = maxSpeed();
    if (cap > 0 && !std::isnan(targetV)) {
        const double current = verticalScrollPosition();
        if (targetV - current > cap)
            targetV = current + cap;
        else if (current - targetV > cap)
            targetV = current - cap;
    }
    ScrollContainer::throwTo(targetH, targetV, duration);
}

void LevelPackScroller::refreshMinAndMaxScrollPositions() {
    const double innerWidth = visibleWidth();
    const double innerHeight = visibleHeight();
    _actualPageWidth = std::isnan(_explicitPageWidth) ? innerWidth : _explicitPageWidth;
    _actualPageHeight = std::isnan(_explicitPageHeight) ? innerHeight : _explicitPageHeight;
    // An empty content gets a range of 0 to 0, with the offsets left out.
    if (content()->numChildren() == 0) {
        _minHorizontalScrollPosition = _maxHorizontalScrollPosition = 0;
        _minVerticalScrollPosition = _maxVerticalScrollPosition = 0;
        return;
    }
    // The content is measured as the UI kit's layout view port measures its children: from
    // their origins (never past 0) to their far edges. The map's content holds pictures far
    // above its own origin (the later levels); they must not widen the range beyond the
    // offsets the map gives.
    double left = 0, top = 0, right = 0, bottom = 0;
    const auto& inner = content();
    for (int i = 0; i < inner->numChildren(); ++i) {
        const auto child = inner->getChildAt(i);
        const auto r = child->getBounds(inner.get());
        left = std::min(left, child->x());
        top = std::min(top, child->y());
        right = std::max(right, r.x + r.width);
        bottom = std::max(bottom, r.y + r.height);
    }
    const platform::display::Rectangle c{left, top, right - left, bottom - top};
    const auto axis = [](double origin, double extent, double inner, double minOffset,
                         double maxOffset, double& min, double& max) {
        // The minOffset in min cancels out in max. Origin 0, extent 3000, view 1000 and offsets
        // 500 and 200 give -500 to 2200.
        min = origin - minOffset;
        max = std::isinf(extent) ? std::numeric_limits<double>::infinity()
                                 : min + extent - inner + minOffset + maxOffset;
        // Content shorter than the view would turn the range round, so it collapses to min.
        if (max < min)
            max = min;
    };
    axis(c.x, c.width, innerWidth, minScrollPositionOffsetX, maxScrollPositionOffsetX,
         _minHorizontalScrollPosition, _maxHorizontalScrollPosition);
    axis(c.y, c.height, innerHeight, minScrollPositionOffsetY, maxScrollPositionOffsetY,
         _minVerticalScrollPosition, _maxVerticalScrollPosition);
}

}  // namespace project::screen::levelPack
