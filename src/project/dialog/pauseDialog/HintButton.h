#pragma once
// The pause window's hint-delay button: it steps through 3, 5 and 8 seconds and off, stores the
// choice in the save store and tells the hint manager. Each tap replaces the button by a new one
// (bright with the delay, grey with "off"); hintChangedEvent follows every build.
#include <array>
#include <cstdint>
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

class HintButton : public abstract::Controller {
public:
    // Seconds before a hint shows; -1 switches hints off.
    static constexpr std::array<std::int32_t, 4> HINT_TIMES = {3, 5, 8, -1};
    static constexpr int WIDTH = 388;
    static constexpr double SCALE = 0.8;

    // Builds the button on the container, centred on the point (design units).
    static std::shared_ptr<HintButton> create(
        const std::shared_ptr<platform::display::DisplayObjectContainer>& parent,
        platform::display::Point point);
    HintButton(const std::shared_ptr<platform::display::DisplayObjectContainer>& parent,
               platform::display::Point point);

    std::shared_ptr<buttons::LargeButton> hintBtn;
    const std::shared_ptr<orrinFramework::util::EventSender> hintChangedEvent =
        orrinFramework::util::EventSender::create(this);

    std::int32_t hintIndex() const { return _hintIndex; }
    // The end of the list starts it again.
    void setHintIndex(std::int32_t value) {
        _hintIndex = value >= static_cast<std::int32_t>(HINT_TIMES.size()) ? 0 : value;
    }
    void destroy() override;

protected:
    void defineHint();
    void onHintTouched();

private:
    std::weak_ptr<platform::display::DisplayObjectContainer> _parent;
    platform::display::Point _point;
    std::int32_t _hintIndex = 0;
};

}  // namespace project::dialog::pauseDialog
