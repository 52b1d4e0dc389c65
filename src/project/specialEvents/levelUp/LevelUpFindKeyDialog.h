#pragma once
// The chest has hidden on the map: find the key before its countdown ends. At the end of its
// exit the dialog decides through the controller: key time left puts the key on the map (6),
// none makes it lost (18, the key-gone dialog first in the map's queue). With no key time at all
// it builds nothing and decides at once. Either way the removal follows 1.2 s later.
#include <memory>

#include "project/specialEvents/levelUp/LevelUpBaseDialog.h"

namespace project::buttons {
class LargeButton;
}
namespace project::specialEvents::general {
class TimerElement;
}

namespace project::specialEvents::levelUp {

class LevelUpFindKeyDialog : public LevelUpBaseDialog {
public:
    static constexpr int WIDTH = 1536;
    static constexpr int HEIGHT = 1450;
    static constexpr int TIMER_MAX_WIDTH = 200;
    static constexpr double TIMER_FONT_SIZE = 80;
    static constexpr std::uint32_t TIMER_COLOR = 0xD14931;

    void destroy() override;

    double timeForKeyEnd() const { return _timeForKeyEnd; }
    const std::shared_ptr<general::TimerElement>& timer() const { return _timer; }
    const std::shared_ptr<buttons::LargeButton>& button() const { return _button; }
    const std::shared_ptr<platform::display::Sprite>& keyHolder() const { return _keyHolder; }

protected:
    void onResourcesLoaded() override;
    void tweenDialog() override;
    void tweenPanelOut() override;
    void onRemove() override;

private:
    void onTimerEnd();

    double _timeForKeyEnd = 0;
    std::shared_ptr<general::TimerElement> _timer;
    std::shared_ptr<platform::display::Sprite> _keyHolder;
    std::shared_ptr<platform::display::TextField> _text1;
    std::shared_ptr<platform::display::TextField> _text2;
    std::shared_ptr<buttons::LargeButton> _button;
    std::shared_ptr<zentrope::display::Movie> _glow;
    std::shared_ptr<zentrope::display::Movie> _chest;
    std::shared_ptr<platform::display::DisplayObject> _timeBar;
    std::shared_ptr<zentrope::display::Movie> _key;
    bool _decided = false;
};

}  // namespace project::specialEvents::levelUp
