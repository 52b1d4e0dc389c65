#include "platform/app/FrameClock.h"

namespace platform::app {

FrameClock::FrameClock(std::int64_t startMs) : _startMs(startMs) {}

// Whole milliseconds from the frame count, so no rounding error accumulates over a long run.
std::int64_t FrameClock::nowMs() const {
    return _startMs + (_frames * 1000) / 60;
}

double FrameClock::realSeconds() const {
    return static_cast<double>(_frames) / 60.0;
}

}  // namespace platform::app
