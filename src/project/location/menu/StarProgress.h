#pragma once
// The level countdown: frames left, the stars still held, the time-out, the time refill and the
// bar that shows them in the in-level menu.
//
// Sections:
//   1. the times of the level (three-star, two-star, full)
//   2. counting state read by the board, the boosters and the result calculators
//   3. the refill ("recast") and its overlay
//   4. step(): freeze, refill, count, time-out, the star tests, the ten-second badge
//   5. the bar's drawing (fill lengths as numbers, so they can be checked without a screen)
//
// Level time is engine steps, so a paused level (whose engine does not step) loses no time.
// The bar lies along its own x axis from its lower end; its content is turned by -90 degrees so
// that this axis runs up the screen.
#include <cstdint>
#include <functional>
#include <memory>

#include "platform/display/Rectangle.h"
#include "project/abstract/View.h"

namespace platform::display {
class Image;
class Sprite;
class TextField;
class DisplayObjectContainer;
}  // namespace platform::display

namespace project::location::menu {

class ITimeEffect;

class StarProgress : public abstract::View {
public:
    // Star places along the bar, design units from its lower end.
    static constexpr double positions[3] = {180, 452, 856};
    // Frames left below which the ten-second badge shows.
    static constexpr std::int32_t BADGE_FRAMES = 600;

    // Reads the level's three-star time from the save store (the test-play record when one is
    // held) and listens to the level's pre-completed event. Draws nothing.
    StarProgress();
    ~StarProgress() override;
    // The countdown with its bar, made inside the menu's right panel when the level has a menu.
    static std::shared_ptr<StarProgress> create();

    // 1. Times, frames ---------------------------------------------------------------------------
    std::int32_t treeStarScore() const { return _treeStarScore; }
    std::int32_t twoStarScore() const { return _twoStarScore; }
    std::int32_t oneStarScore() const { return _oneStarScore; }

    // 2. State -----------------------------------------------------------------------------------
    // Frames left; -1 once the time has run out.
    std::int32_t index = 0;
    std::int32_t starCount = 3;
    // The countdown runs only while set.
    bool isActive = true;
    bool timeIsOut = false;
    bool _isRecastingProcess = false;
    bool isTimeRefillingProcessRunning() const { return _isRecastingProcess; }

    // Called as a star goes out (its number 1 to 3) or comes back, after the bar has shown it.
    std::function<void(int)> onStarOff;
    std::function<void(int)> onStarOn;
    // Called in each counting step while tip 13 is due (the tip sets its saved flag as it
    // opens); the tutorial tips connect it. Unset: no tip.
    std::function<void()> showTip13;

    // 3. Refill ----------------------------------------------------------------------------------
    // To the full time, under the plain overlay. Ignored while an overlay is present.
    void recastTime();
    // To F × value (value clamped to [0, 1], fraction cut), under the reward overlay. Ignored
    // while an overlay is present.
    void recastTimePercent(double value);
    bool hasTimeEffect() const { return _timeEffect != nullptr; }
    // The frozen state around a refill's overlay.
    bool isFrozen() const { return _withoutTime; }
    std::int32_t recastTarget() const { return _recastMaxValue; }
    std::int32_t recastStep() const { return _recastIndex; }
    // round(2F / 808 design units in screen units), at least 1 so a short level's refill ends.
    static std::int32_t recastStepFor(std::int32_t full, double unit);

    // 4. Steps -----------------------------------------------------------------------------------
    void step() override;
    void destroy() override;

    // 5. Drawing ---------------------------------------------------------------------------------
    // The fill as design lengths along the bar: left end, middle, right end and where the right
    // end starts. `inset` is the bottom inset in design units.
    struct Fill {
        double left = 0;
        double middle = 0;
        double right = 0;
        double rightX = 0;
    };
    static Fill fillFor(std::int32_t index, std::int32_t full, double inset = 0);
    // The bar's column in stage units: its left and right edges and its lower end.
    struct Column {
        double left = 0;
        double right = 0;
        double bottom = 0;
    };
    Column column() const;
    bool isBadgeShown() const;
    const std::shared_ptr<platform::display::Sprite>& badge() const { return _badge; }
    // The badge's text, "" before it was first needed.
    std::string badgeText() const;
    // The star picture now shown for star k (1 to 3), grey or not; null without art.
    bool isStarGrey(int star) const;

protected:
    // The six star tests, in their order, each against starCount as it stands.
    void updateStars();
    // Redraws the fill from index.
    void redraw();

    std::int32_t _treeStarScore = 0;
    std::int32_t _twoStarScore = 0;
    std::int32_t _oneStarScore = 0;
    bool _withoutTime = false;
    std::int32_t _recastMaxValue = 0;
    std::int32_t _recastIndex = 1;

private:
    void build();
    void onPreCompleted();
    void countDown();
    void timeOut();
    void startRecast(std::int32_t target, bool reward);
    void onEffectAppeared();
    void onEffectDisappeared();
    void endRecast();
    void starOff(int star);
    void starOn(int star);
    void placeStar(int star, bool grey);
    void updateBadge();
    void showBadge();
    void centreBadgeText();
    void hideBadge();

    double _cap = 0;
    double _inset = 0;
    std::shared_ptr<ITimeEffect> _timeEffect;
    std::shared_ptr<abstract::Controller> _timeEffectElement;
    std::shared_ptr<platform::display::Image> _fillLeft;
    std::shared_ptr<platform::display::Image> _fillMiddle;
    std::shared_ptr<platform::display::Image> _fillRight;
    std::shared_ptr<platform::display::Image> _stars[3];
    bool _grey[3] = {false, false, false};
    std::shared_ptr<platform::display::Sprite> _badge;
    std::shared_ptr<platform::display::TextField> _badgeText;
    bool _badgeShown = false;
};

}  // namespace project::location::menu
