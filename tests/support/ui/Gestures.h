#pragma once
// Finger gestures on a stage, one touch event per frame, for tests of scrolling lists and of
// buttons inside them. Every function advances the stage by whole frames of 1/60 s.
#include "platform/display/Stage.h"

namespace support::ui {

constexpr double GESTURE_FRAME = 1.0 / 60.0;

// Down and up at one point, a frame apart.
void tap(platform::display::Stage& stage, double x, double y);
// Down at (fromX, fromY), `steps` even moves to (toX, toY), then `restFrames` frames without
// movement (more than 6 make the release throw nothing), then up where the finger is.
void drag(platform::display::Stage& stage, double fromX, double fromY, double toX, double toY,
          int steps, int restFrames = 0);
// Runs `n` frames.
void frames(platform::display::Stage& stage, int n);

}  // namespace support::ui
