/*
 * Turns a tap or a drag into touch events injected into a stage, advancing at least one frame
 * after each event.
 */
#include "support/ui/Gestures.h"

namespace support::ui {

using platform::display::TouchPhase;

void frames(platform::display::Stage& stage, int n) {
    for (int i = 0; i < n; ++i)
        stage.advanceFrame(GESTURE_FRAME);
}

void tap(platform::display::Stage& stage, double x, double y) {
    stage.injectTouch(TouchPhase::Began, x, y);
    frames(stage, 1);
    stage.injectTouch(TouchPhase::Ended, x, y);
    frames(stage, 1);
}

void drag(platform::display::Stage& stage, double fromX, double fromY, double toX, double toY,
          int steps, int restFrames) {
    stage.injectTouch(TouchPhase::Began, fromX, fromY);
    frames(stage, 1);
    // Counting from 1 to steps ends the moves on the target: 0 to 100 in 4 steps goes to 25, 50,
    // 75 and 100. With steps at 0 the loop body, and its division, is skipped.
    for (int i = 1; i <= steps; ++i) {
        double r = static_cast<double>(i) / steps;
        stage.injectTouch(TouchPhase::Moved, fromX + (toX - fromX) * r, fromY + (toY - fromY) * r);
        frames(stage, 1);
    }
    frames(stage, restFrames);
    stage.injectTouch(TouchPhase::Ended, toX, toY);
    frames(stage, 1);
}

}  // namespace support::ui
