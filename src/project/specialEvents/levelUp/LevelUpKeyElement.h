#pragma once
// The level-up key on the level path, with the countdown of its search time while time is left:
// it grows in when the search begins, shrinks away when the player reaches it, and vanishes with
// its own effect when the time runs out.
#include <memory>

#include "project/specialEvents/levelUp/LevelUpAbstractView.h"

namespace zentrope::display {
class Movie;
}
namespace project::specialEvents::general {
class TimerElement;
}

namespace project::specialEvents::levelUp {

class LevelUpKeyElement : public LevelUpAbstractView {
public:
    static constexpr const char* KEY = "key_animation2";
    static constexpr const char* DISAPPEAR = "key_disappear";
    static constexpr const char* TIME_LINE = "key_time_line_orange_txt2";
    static constexpr double LONG_PHONE_SCALE = 1.2;
    static constexpr double TURN_TIME = 0.6;
    static constexpr double PARTS_SCALE = 0.6;
    static constexpr int TIMER_MAX_WIDTH = 138;
    static constexpr double TIMER_FONT_SIZE = 43;
    static constexpr std::uint32_t TIMER_COLOR = 0xD14931;

    LevelUpKeyElement() = default;

    // Builds the key (and its countdown while the search has time left) and follows the event's
    // state from the current one on.
    void create();
    // Grows from nothing to its full size, then the key stands on the map.
    void startOpenAnimation();
    void destroy() override;

    double contentScale() const;
    // None when the search had no time left at create().
    const std::shared_ptr<general::TimerElement>& timer() const { return _timer; }
    const std::shared_ptr<zentrope::display::Movie>& keyMovie() const { return _key; }
    const std::shared_ptr<zentrope::display::Movie>& disappearMovie() const { return _disappear; }
    // The key has begun to go (found or lost) and no longer follows the state.
    bool isLeaving() const { return _leaving; }

private:
    void onEventStateChanged() override;
    void onTimerExpired();
    void startHideAnimation(bool lost);

    std::shared_ptr<general::TimerElement> _timer;
    std::shared_ptr<zentrope::display::Movie> _key;
    std::shared_ptr<zentrope::display::Movie> _disappear;
    bool _leaving = false;
    bool _built = false;
    int _appliedState = -2;
};

}  // namespace project::specialEvents::levelUp
