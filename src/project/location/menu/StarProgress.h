#pragma once
// The level countdown: frames left, the stars still held, the time-out and the time refill.
//
// Sections:
//   1. the times of the level (three-star, two-star, full)
//   2. counting state read by the board, the boosters and the result calculators
//   3. step(): freeze, refill, count, time-out, the star tests
//
// Level time is engine steps, so a paused level (whose engine does not step) loses no time.
#include <cstdint>
#include <functional>
#include <memory>

#include "project/abstract/View.h"

namespace project::location::menu {

class StarProgress : public abstract::View {
public:
    // Star places along the bar, design units from its lower end.
    static constexpr double positions[3] = {180, 452, 856};

    // Reads the level's three-star time from the save store (the test-play record when one is
    // held) and listens to the level's pre-completed event.
    StarProgress();
    ~StarProgress() override;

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

    // Called as a star goes out (its number 1 to 3) or comes back; the display hangs on these.
    std::function<void(int)> onStarOff;
    std::function<void(int)> onStarOn;

    // 3. Steps -----------------------------------------------------------------------------------
    void step() override;
    void destroy() override;

protected:
    // The six star tests, in their order, each against starCount as it stands.
    void updateStars();
    // Redraws the fill; nothing without a display.
    virtual void redraw() {}

    std::int32_t _treeStarScore = 0;
    std::int32_t _twoStarScore = 0;
    std::int32_t _oneStarScore = 0;
    bool _withoutTime = false;
    std::int32_t _recastMaxValue = 0;
    std::int32_t _recastIndex = 1;

private:
    void onPreCompleted();
    void countDown();
};

}  // namespace project::location::menu
