#pragma once
// The level map's vertical scroller: the elastic scroll container with extra room beyond its
// content on each side (the map needs room above the scenery, where the later levels lie) and
// a cap on how far one flick may carry the view, so a fast fling never jumps thousands of levels
// in one glide. Offsets are stage units. The content is measured from its children's origins
// (never past 0) to their far edges, so pictures far above a child's origin (the later levels)
// do not widen the range: the map's offset above the content reaches them.
#include <cstdint>
#include <memory>

#include "platform/ui/ScrollContainer.h"

namespace project::screen::levelPack {

class LevelPackScroller : public platform::ui::ScrollContainer {
public:
    static std::shared_ptr<LevelPackScroller> create(double width = 0, double height = 0);

    double minScrollPositionOffsetX = 0;
    double maxScrollPositionOffsetX = 0;
    double minScrollPositionOffsetY = 0;
    double maxScrollPositionOffsetY = 0;

    // The longest vertical glide of one throw: 4000 design units in stage units.
    static std::int32_t maxSpeed();
    // The container's own maximum height (the map sets it; layout does not read it here).
    double maxHeight = 0;

protected:
    void throwTo(double targetHorizontalScrollPosition, double targetVerticalScrollPosition,
                 double duration) override;
    void refreshMinAndMaxScrollPositions() override;
};

}  // namespace project::screen::levelPack
