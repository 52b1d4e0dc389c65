#pragma once
// The window over a paused level: the music and sound switches, the hint delay, the side of the
// countdown, and the three ways on: back to the level map, the same level afresh, or back to
// the level. The level screen pauses the level before it opens and resumes it when it has gone.
//
// The menu, retry and resume buttons act once between them: the first tap of any of them wins.
#include <memory>

#include "project/dialog/Dialog.h"

namespace project::buttons {
class SoundsIndicators;
class TouchButton;
}  // namespace project::buttons

namespace project::dialog::pauseDialog {

class HintButton;
class TimeSideButton;

class PauseDialog : public Dialog {
public:
    static constexpr int WIDTH = 858;
    static constexpr int HEIGHT = 1066;

    // The switches, the hint and side buttons stop being heard and go, then the base closing.
    void startDestroy() override;
    void destroy() override;

    const std::shared_ptr<buttons::SoundsIndicators>& soundsIndicators() const { return _sounds; }
    const std::shared_ptr<HintButton>& hintButton() const { return _hintButton; }
    const std::shared_ptr<TimeSideButton>& sideButton() const { return _sideButton; }
    const std::shared_ptr<buttons::TouchButton>& menuButton() const { return _menuBtn; }
    const std::shared_ptr<buttons::TouchButton>& retryButton() const { return _retryBtn; }
    const std::shared_ptr<buttons::TouchButton>& resumeButton() const { return _resumeBtn; }
    // Shown while the player is connected neither to Facebook nor to Apple sign-in.
    const std::shared_ptr<buttons::FacebookButton>& connectButton() const { return _fbConnectBtn; }

protected:
    void build() override;

private:
    void addLabel(const char* id, double x, double y);
    void onMenuTouched();
    void onRetryTouched();
    void onResumeTouched();
    // The normal exit opens the map at this level; the event exit at the last done one.
    void exitToMap(bool atThisLevel);
    // A rebuilt switch or button: the click and a pulse of its own.
    void onRebuilt(const std::shared_ptr<platform::display::DisplayObject>& button);
    void onSoundChanged();
    void onMusicChanged();
    void onHintChanged();
    void onSideChanged();
    void stopListening();

    std::shared_ptr<buttons::SoundsIndicators> _sounds;
    std::shared_ptr<HintButton> _hintButton;
    std::shared_ptr<TimeSideButton> _sideButton;
    std::shared_ptr<buttons::TouchButton> _menuBtn;
    std::shared_ptr<buttons::TouchButton> _retryBtn;
    std::shared_ptr<buttons::TouchButton> _resumeBtn;
    bool _pressed = false;
};

}  // namespace project::dialog::pauseDialog
