#pragma once
// The golden pot's how-to-play overlay: a full-screen dark layer with the pot's title, what it
// does and its three steps. The caller adds `content` on top of the dialog layer; it fades in,
// and a tap anywhere raises onClosingStart, fades it out in 0.4 s and destroys it.
#include <memory>
#include <vector>

#include "orrinFramework/util/EventSender.h"
#include "project/abstract/View.h"

namespace platform::display {
class Image;
class TextField;
}  // namespace platform::display
namespace project::buttons {
class TouchButton;
}

namespace project::specialEvents::pot {

class PotTutorial : public project::abstract::View {
public:
    static constexpr double FADE_TIME = 0.4;

    static std::shared_ptr<PotTutorial> create();
    ~PotTutorial() override;

    // Raised once (no argument) when a tap starts the closing.
    const std::shared_ptr<orrinFramework::util::EventSender> onClosingStart =
        orrinFramework::util::EventSender::create();

    bool isClosing() const { return _closing; }
    const std::shared_ptr<buttons::TouchButton>& closeArea() const { return _closeArea; }
    const std::vector<std::shared_ptr<platform::display::TextField>>& texts() const {
        return _texts;
    }
    // Ends it at once: no fade, no event.
    void destroy() override;

private:
    void build();
    void onTapped();

    std::shared_ptr<platform::display::Image> _back;
    std::shared_ptr<buttons::TouchButton> _closeArea;
    std::vector<std::shared_ptr<platform::display::TextField>> _texts;
    bool _closing = false;
};

}  // namespace project::specialEvents::pot
