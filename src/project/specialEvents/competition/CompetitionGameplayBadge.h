#pragma once
// The competition's counter at the side of the level screen: it slides in on a new target,
// counts up step by step (each step runs up and pops), slides out once the turn has ended and
// the counting is done, and on a won level flies to the middle of the screen before the complete
// dialog opens. Everything runs on the main animation clock.
//
// States: off screen -> sliding in (new target) -> shown (first counting step) -> sliding out
// (animateOut when idle) -> off screen. animateOnComplete ends all of them.
#include <functional>
#include <memory>
#include <string>

#include "project/location/QuickView.h"

namespace platform::display {
class DisplayObject;
class Sprite;
class TextField;
}  // namespace platform::display

namespace project::specialEvents::competition {

class CompetitionGameplayBadge : public location::QuickView {
public:
    static constexpr double time_animation_in_out = 0.2;
    static constexpr int state_hided = 0;
    static constexpr int state_anim_in = 1;
    static constexpr int state_visible = 2;
    static constexpr int state_anim_out = 3;
    static constexpr int text_width = 130;

    // Seconds of one counting step's run-up, of the pop's rise and fall, of the wait between the
    // end of the slide-in and the first count, and of the slide-in's delay.
    static constexpr double COUNT_STEP_TIME = 0.28;
    static constexpr double POP_UP_TIME = 0.1;
    static constexpr double POP_DOWN_TIME = 0.2;
    static constexpr double POP_SCALE = 1.3;
    static constexpr double SLIDE_IN_DELAY = 0.2;
    static constexpr double COUNT_AFTER_SLIDE_IN = 0.3;
    static constexpr double OUT_DELAY = 0.3;
    // Design units: how far inside the screen edge it stands, and its height.
    static constexpr int EDGE_INSET = 180;
    static constexpr int Y_POS = 270;

    // isEventStillHappening: whether the level's iteration still runs (no slide-in otherwise);
    // isTimeRight: the level's time bar, and so the badge, stands on the right.
    static std::shared_ptr<CompetitionGameplayBadge> create(
        std::function<bool()> isEventStillHappening, bool isTimeRight);
    CompetitionGameplayBadge(std::function<bool()> isEventStillHappening, bool isTimeRight);

    // The picture of the tile kind to collect.
    void setTile(const std::string& tileName);
    void setScoreWithoutAnimation(int score);
    // A new target, counted in steps of scoreStep when the distance is a whole number of them.
    void setScore(int scoreTo, int scoreStep);
    // Slides out after delay seconds once idle; the callback runs when it is off screen, or at
    // once when it is still sliding in or counting (the slide-out then waits).
    void animateOut(std::function<void()> callback = nullptr, double delay = OUT_DELAY);
    // The level-won flourish: dims the screen, flies the badge to the centre, then both leave;
    // onComplete runs 2.3 s after the badge arrived.
    void animateOnComplete(std::function<void()> onComplete);
    void setStateChangeCallback(std::function<void(int)> callback);
    // Forgets the level's check, e.g. when the level's controller goes first.
    void setEventCheck(std::function<bool()> check) { _isEventStillHappening = std::move(check); }
    // Off screen: beyond the stage edge on the time bar's side.
    double defaultXPos() const;
    double shownXPos() const;
    void destroy() override;

    int state() const { return _state; }
    int shownCount() const { return _shownCount; }
    int targetCount() const { return _targetCount; }
    int step() const { return _step; }
    bool isCounting() const { return _isCounting; }
    bool isOutWaiting() const { return _outWaiting; }
    bool isFlourishStarted() const { return _flourishStarted; }
    const std::shared_ptr<platform::display::TextField>& countText() const { return _countText; }
    const std::shared_ptr<platform::display::Sprite>& textHolder() const { return _textHolder; }
    const DisplayPtr& tileImage() const { return _tileImage; }
    const DisplayPtr& dimming() const { return _dimming; }

private:
    class RunningCount;
    void build();
    void setState(int state);
    void slideIn();
    void countStep();
    void onPopEnded();
    void showCount(int value);
    void stopTweens();

    std::function<bool()> _isEventStillHappening;
    bool _isTimeRight;
    int _shownCount = 0;
    int _targetCount = 0;
    int _step = 0;
    bool _isCounting = false;
    bool _outWaiting = false;
    bool _flourishStarted = false;
    bool _destroyed = false;
    int _state = state_hided;
    std::function<void(int)> _stateChanged;
    std::shared_ptr<RunningCount> _runningCount;
    std::shared_ptr<platform::display::Sprite> _textHolder;
    std::shared_ptr<platform::display::TextField> _countText;
    DisplayPtr _tileImage;
    DisplayPtr _dimming;
};

}  // namespace project::specialEvents::competition
