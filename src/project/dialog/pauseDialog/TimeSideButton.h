#pragma once
// The pause window's countdown-side button: it names the side a tap moves the countdown to
// ("left side" while it stands on the right), flips the stored side, and has the in-level menu
// and the board follow. Each tap replaces the button; sideChangedEvent follows every build.
#include <memory>

#include "orrinFramework/util/EventSender.h"
#include "platform/display/Point.h"
#include "project/abstract/Controller.h"

namespace platform::display {
class DisplayObjectContainer;
}
namespace project::buttons {
class LargeButton;
}

namespace project::dialog::pauseDialog {

class TimeSideButton : public abstract::Controller {
public:
    static constexpr int WIDTH = 388;
    static constexpr double SCALE = 0.8;

    // Builds the button on the container, centred on the point (design units).
    static std::shared_ptr<TimeSideButton> create(
        const std::shared_ptr<platform::display::DisplayObjectContainer>& parent,
        platform::display::Point point);
    TimeSideButton(const std::shared_ptr<platform::display::DisplayObjectContainer>& parent,
                   platform::display::Point point)
        : _parent(parent), _point(point) {}

    std::shared_ptr<buttons::LargeButton> btn;
    const std::shared_ptr<orrinFramework::util::EventSender> sideChangedEvent =
        orrinFramework::util::EventSender::create(this);

    void destroy() override;

protected:
    void defineSide();
    void onHintTouched();

private:
    std::weak_ptr<platform::display::DisplayObjectContainer> _parent;
    platform::display::Point _point;
};

}  // namespace project::dialog::pauseDialog
