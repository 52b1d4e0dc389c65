#pragma once
// The pair of round switches for sound effects and music, on a dialog's panel. A tap flips the
// manager's mute flag, stores it in the save store and draws that switch again in its new look:
//   sound on "circleBtn" + "soundOn", off "greyCircleBtn" + "soundOff"; music likewise with
//   "musicOn" / "musicOff".
// soundChangedEvent / musicChangedEvent are raised (no argument) after every draw of that
// switch, the first draws at creation included.
#include <memory>

#include "orrinFramework/util/EventSender.h"
#include "platform/display/Point.h"
#include "project/abstract/Controller.h"

namespace platform::display {
class DisplayObjectContainer;
}

namespace project::buttons {

class TouchButton;

class SoundsIndicators : public abstract::Controller {
public:
    // Points in design units (the switches' top-left corners); with `adaptForDevice` the x
    // positions are stretched with the stage width.
    static std::shared_ptr<SoundsIndicators> create(
        const std::shared_ptr<platform::display::DisplayObjectContainer>& parent,
        platform::display::Point soundPoint, platform::display::Point musicPoint,
        bool adaptForDevice = false);
    SoundsIndicators(const std::shared_ptr<platform::display::DisplayObjectContainer>& parent,
                     platform::display::Point soundPoint, platform::display::Point musicPoint,
                     bool adaptForDevice);
    ~SoundsIndicators() override;

    void destroy() override;

    std::shared_ptr<TouchButton> soundBtn;
    std::shared_ptr<TouchButton> musicBtn;
    std::shared_ptr<orrinFramework::util::EventSender> soundChangedEvent;
    std::shared_ptr<orrinFramework::util::EventSender> musicChangedEvent;

private:
    void drawSoundBtn();
    void drawMusicBtn();
    void onSoundTouched();
    void onMusicTouched();
    std::shared_ptr<TouchButton> drawButton(const std::shared_ptr<TouchButton>& old, bool muted,
                                            const char* onIcon, const char* offIcon,
                                            platform::display::Point point,
                                            void (SoundsIndicators::*onTap)());

    std::weak_ptr<platform::display::DisplayObjectContainer> _parent;
    platform::display::Point _soundPoint;
    platform::display::Point _musicPoint;
    bool _adaptForDevice;
};

}  // namespace project::buttons
