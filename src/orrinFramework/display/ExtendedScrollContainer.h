#pragma once
// The UI kit's scroll container with two additions the leaderboards need: extra scroll range
// before the start and after the end of the content on each axis (so the first or last row can
// be pulled clear of a header or footer that overlaps the list), and an optional cap on how far
// one throw may travel. All values are stage units.
#include <cstdint>
#include <memory>

#include "platform/ui/ScrollContainer.h"

namespace orrinFramework::display {

class ExtendedScrollContainer : public platform::ui::ScrollContainer {
public:
    static std::shared_ptr<ExtendedScrollContainer> create(double width = 0, double height = 0);

    // The longest distance one throw may travel on each axis; 0 or less: no cap.
    std::int32_t speedMax = 0;
    // Extra range before the content's start (min) and after its end (max). Changes apply the
    // next time the container computes its range (invalidateScrollRange() forces that).
    double minScrollPositionOffsetX = 0;
    double maxScrollPositionOffsetX = 0;
    double minScrollPositionOffsetY = 0;
    double maxScrollPositionOffsetY = 0;

protected:
    void throwTo(double targetHorizontalScrollPosition, double targetVerticalScrollPosition,
                 double duration) override;
    void refreshMinAndMaxScrollPositions() override;
};

}  // namespace orrinFramework::display
