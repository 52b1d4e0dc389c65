#pragma once
// The end of a won gift quest level. Opening records the win (play statistics and cloud victory
// row, then the slot won with the level score and one key more), then shows the celebration:
// the key, the statistics plate, the figure, the win text and the tap line. The first tap hides
// the key, 0.15 s later flies it towards the keys counter, and 1.2 s after the take-off changes
// to the level map. The landing sets the saved key count again, so the counter catches up.
//
// Without a current event or a last played slot nothing is recorded: the quest-level flag is
// cleared and the level map opens at once.
//
// Sections: making, the first tap, the flight, teardown.
#include <memory>

#include "platform/display/Point.h"
#include "project/specialEvents/xmasGift/BaseSantaEventDialog.h"

namespace project::location {
class WinDataCalculator;
}
namespace project::buttons {
class TouchButton;
}
namespace project::abstract {
class DCObject;
}
namespace project::specialEvents::xmasGift::data {
class SantaEventData;
}

namespace project::specialEvents::xmasGift::complete {

class FlyingElement;
class KeyAnimationElement;
class SantaAnimationElement;
class TapToContinueElement;
class TextContaiterElement;
class WinAnimationElement;

class EventCompleteDialog : public BaseSantaEventDialog {
public:
    static constexpr int HEIGHT = 1274;
    static constexpr double TAKE_OFF_DELAY = 0.15;
    static constexpr double MAP_DELAY = 1.2;
    // Where the key leaves the panel (design units from the panel's origin).
    static constexpr platform::display::Point KEY_START{-36, -330};
    // The keys counter's place on the stage and the flight's end beside it (design units).
    static constexpr platform::display::Point COUNTER_POS{100, 80};
    static constexpr platform::display::Point COUNTER_LANDING{50, 50};
    static constexpr double KEY_SCALE = 2.85;
    static constexpr double KEY_ROTATION_DEGREES = -112;
    static constexpr double PANEL_MARGIN = 100;

    EventCompleteDialog();
    ~EventCompleteDialog() override;

    // The first tap's handler (later calls do nothing).
    void onTapped();

    bool tapped() const { return _tapped; }
    // The win was recorded (a current event and a last played slot were there).
    bool recorded() const { return _recorded; }
    const std::shared_ptr<data::SantaEventData>& currentEvent() const { return _currentEvent; }
    const std::shared_ptr<location::WinDataCalculator>& statsCalculator() const {
        return _statsCalculator;
    }
    const std::shared_ptr<KeyAnimationElement>& keyElement() const { return _keyElem; }
    const std::shared_ptr<TextContaiterElement>& textContainer() const { return _textContainer; }
    const std::shared_ptr<FlyingElement>& flyingKey() const { return _flyingKey; }
    const std::shared_ptr<buttons::TouchButton>& tapArea() const { return _tapArea; }
    int screenChanges() const { return _screenChanges; }
    void destroy() override;

protected:
    void build() override;

private:
    void leaveWithoutRecording();
    void placePanel();
    void takeOff();
    void onKeyLanded();
    void goToMap();

    std::shared_ptr<data::SantaEventData> _currentEvent;
    std::shared_ptr<location::WinDataCalculator> _statsCalculator;
    std::shared_ptr<SantaAnimationElement> _santa;
    std::shared_ptr<WinAnimationElement> _winText;
    std::shared_ptr<KeyAnimationElement> _keyElem;
    std::shared_ptr<TapToContinueElement> _tapToContinue;
    std::shared_ptr<TextContaiterElement> _textContainer;
    std::shared_ptr<FlyingElement> _flyingKey;
    std::shared_ptr<buttons::TouchButton> _tapArea;
    std::shared_ptr<project::abstract::DCObject> _takeOffCall;
    std::shared_ptr<project::abstract::DCObject> _mapCall;
    bool _tapped = false;
    bool _recorded = false;
    int _screenChanges = 0;
};

}  // namespace project::specialEvents::xmasGift::complete
