#pragma once
// The hammer's swing onto a struck cell: the timeline effect "hammerStrikeAnimation" (53 frames)
// on the level clock, and the strike 0.6 s after the start, between the last squash and the
// swing back: two sounds, a burst of 18 trace particles and strikeEvent. Everything runs on the
// level clock and the engine, so a pause holds the swing where it is.
#include <memory>

#include "orrinFramework/util/EventSender.h"
#include "platform/display/Point.h"
#include "project/abstract/View.h"

namespace project::app::customAnimation {
class TimelineClip;
}

namespace project::location::menu {

class HammerAnimation : public abstract::View {
public:
    static constexpr double STRIKE_TIME = 0.6;
    // The clip's length, frames at 60 per second.
    static constexpr int FRAMES = 53;
    static constexpr int PARTS = 18;

    explicit HammerAnimation(platform::display::Point point);
    ~HammerAnimation() override;
    // point: the cell's centre in the tile layer. Starts the swing.
    static std::shared_ptr<HammerAnimation> create(platform::display::Point point);

    // Raised once, without an argument, at the moment of impact.
    std::shared_ptr<orrinFramework::util::EventSender> strikeEvent;
    bool hasStruck() const { return _struck; }
    void destroy() override;

private:
    void build();
    void onStrike();
    void onClipEnd();

    platform::display::Point _point;
    std::shared_ptr<app::customAnimation::TimelineClip> _clip;
    std::shared_ptr<abstract::DCObject> _strikeCall;
    bool _struck = false;
};

}  // namespace project::location::menu
