#pragma once
// The device clock of headless runs: time moves by exactly 1/60 s per frame, so a scripted run
// gives the same result on any machine. The date starts at a fixed moment (--date chooses
// another), never at the real date: a headless run reads no wall clock.
#include <cstdint>

#include "platform/core/Clock.h"

namespace platform::app {

class FrameClock final : public core::Clock {
public:
    static constexpr double FRAME_SECONDS = 1.0 / 60.0;
    // 2026-01-01T12:00:00Z.
    static constexpr std::int64_t DEFAULT_START_MS = 1'767'268'800'000;

    explicit FrameClock(std::int64_t startMs);
    std::int64_t nowMs() const override;
    double realSeconds() const override;

    void advanceFrames(std::int64_t frames = 1) { _frames += frames; }
    // The date moves on by ms at once; realSeconds (the frames' time) does not.
    void jumpMs(std::int64_t ms) { _startMs += ms; }
    std::int64_t frames() const { return _frames; }

private:
    std::int64_t _startMs;
    std::int64_t _frames = 0;
};

}  // namespace platform::app
